// The plain meaning of a line translation, one TraducirCaracter at a time,
// which the whole-line path must match exactly.
#pragma once

#include "Traductor.h"

#include <string>
#include <string_view>

namespace tarvex::test {

inline void traducirPorCaracter(TTraductor& t, std::string_view linea, std::string& salida) {
    for (const char c : linea) {
        const std::uint8_t r = t.TraducirCaracter(static_cast<std::uint8_t>(c));
        if (r != 0) {
            salida.push_back(static_cast<char>(r));
        }
    }
}

} // namespace tarvex::test
