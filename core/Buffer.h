// A large buffer for the streaming translation, placed within its memory
// page on purpose. The kernels read one buffer and write another at nearly
// the same offsets; when both begin at the same place in a page, as any two
// large allocations do, each store looks to the processor as if it might
// feed a later load (4K aliasing) and the translation runs some 10 % slower.
// So input buffers begin at a page and output buffers half a page in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarvex::core {

class TBuffer {
public:
    static constexpr std::size_t kPagina = 4096;
    static constexpr std::size_t kParaLeer = 0;
    static constexpr std::size_t kParaEscribir = kPagina / 2;

    // `largo` bytes beginning `desde` bytes into a page.
    TBuffer(std::size_t largo, std::size_t desde)
        : memoria_(std::make_unique<char[]>(largo + kPagina)), largo_(largo) {
        const auto direccion = reinterpret_cast<std::uintptr_t>(memoria_.get());
        inicio_ = memoria_.get() + ((desde - direccion) & (kPagina - 1));
    }

    char* data() noexcept { return inicio_; }
    std::size_t size() const noexcept { return largo_; }

private:
    std::unique_ptr<char[]> memoria_;
    char* inicio_ = nullptr;
    std::size_t largo_;
};

} // namespace tarvex::core
