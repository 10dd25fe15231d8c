// What a TManejadores keeps of the signals it has put handlers in for,
// for both systems' files (SenalesPosix.cpp, SenalesWindows.cpp), each with
// its own record of a signal's handling (`TAccion`). At most four, kept in
// place: taking them out frees and allocates nothing, in a handler too.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace tarvex::core::detail {

template <typename TAccion> class TSenalesGuardadas {
public:
    // Throws unless there is room for one more.
    void comprobarSitio() const {
        if (cuantas_ == kMaximo) {
            throw std::logic_error("TManejadores holds four signals at most");
        }
    }
    void guardar(int senal, const TAccion& antes) {
        comprobarSitio();
        senales_[cuantas_] = senal;
        acciones_[cuantas_] = antes;
        ++cuantas_;
    }
    bool vacia() const noexcept { return cuantas_ == 0; }
    // `hacer(senal, antes)` for each, then forgets them all.
    template <typename F> void devolver(F hacer) {
        for (std::size_t i = 0; i < cuantas_; ++i) {
            hacer(senales_[i], acciones_[i]);
        }
        cuantas_ = 0;
    }
    // Each signal kept, for `hacer(senal)`.
    template <typename F> void paraCada(F hacer) const {
        for (std::size_t i = 0; i < cuantas_; ++i) {
            hacer(senales_[i]);
        }
    }

private:
    static constexpr std::size_t kMaximo = 4;
    std::array<int, kMaximo> senales_{};
    std::array<TAccion, kMaximo> acciones_{};
    std::size_t cuantas_ = 0;
};

} // namespace tarvex::core::detail
