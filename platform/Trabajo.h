// Work too big for the window's own thread: opening a file, a run, a save.
// It runs on a thread of its own and the command waits for it as for a
// call, while the window goes on answering: it paints, answers the window
// manager and lets the indicator blink. It takes no input meanwhile: a key
// or a click waits until the work is done. Work that lasts makes itself
// seen: after about 0.3 s the status bar says what is being done and how
// far it has gone, with a wait cursor, and work that may be given up (a
// read that does not come back) offers "Cancelar" in a modal window after
// about a second.
#pragma once

#include <QString>

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tarvex::plataforma {

class TPanel;

// Thrown inside the work by TProgreso::avanzar once the user has cancelled.
class ECancelado : public std::exception {
public:
    const char* what() const noexcept override { return "Cancelado"; }
};

// What the work tells of how far it has gone, and hears of a cancel.
class TProgreso {
public:
    // How much there is to do, in any unit (bytes, say); 0 when unknown.
    void ponerTotal(std::size_t total) noexcept { total_ = total; }
    // How much is done; throws ECancelado once the user has cancelled.
    void avanzar(std::size_t hecho) {
        hecho_ = hecho;
        if (cancelado_) {
            throw ECancelado();
        }
    }
    void cancelar() noexcept { cancelado_ = true; }
    // Per thousand of the total, or nothing when the total is unknown.
    std::optional<int> milesimas() const noexcept;

private:
    std::atomic<std::size_t> total_{0};
    std::atomic<std::size_t> hecho_{0};
    std::atomic<bool> cancelado_{false};
};

enum class TCancelable { No, Si };

// Whether some work is being waited for now: commands are refused then,
// by this throwing a message.
bool trabajando() noexcept;
void rechazarSiTrabajando();

// Runs `trabajo` on a thread of its own and returns once it has ended, as a
// call to it would, or throws what it threw. `que` says in the status bar
// `barra` what it is doing. Returns false when the user cancelled, which
// only cancelable work offers; then the work, which may be stuck in a read
// that never returns, is left to end on its own, and so must hold
// everything that it uses. Throws when other work is being waited for.
bool esperarTrabajo(TPanel& barra, const QString& que, TCancelable cancelable,
                    std::function<void(TProgreso&)> trabajo);

// The same for work with a result: nothing when the user cancelled.
template <typename F>
auto enSegundoPlano(TPanel& barra, const QString& que, TCancelable cancelable, F trabajo)
    -> std::optional<std::invoke_result_t<F&, TProgreso&>> {
    using TResultado = std::invoke_result_t<F&, TProgreso&>;
    auto resultado = std::make_shared<std::optional<TResultado>>();
    const bool hecho =
        esperarTrabajo(barra, que, cancelable,
                       [resultado, trabajo = std::move(trabajo)](TProgreso& progreso) mutable {
                           resultado->emplace(trabajo(progreso));
                       });
    if (!hecho) {
        return std::nullopt;
    }
    return std::move(*resultado);
}

} // namespace tarvex::plataforma
