// Wiping what a key leaves in memory. The key and everything made from it
// are the run's secret: their memory is overwritten before it is freed, so
// that nothing of them lingers in a freed block or a core file.
#pragma once

#include <cstddef>
#include <string>

namespace tarvex::cipher {

// Overwrites `largo` bytes at `memoria`, in a way the compiler cannot drop.
inline void borrarMemoria(void* memoria, std::size_t largo) noexcept {
    auto* bytes = static_cast<volatile unsigned char*>(memoria);
    for (std::size_t i = 0; i < largo; ++i) {
        bytes[i] = 0;
    }
}

// All that `texto` holds, up to its capacity.
inline void borrarMemoria(std::string& texto) noexcept {
    borrarMemoria(texto.data(), texto.capacity());
}

} // namespace tarvex::cipher
