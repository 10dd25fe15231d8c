// The plain meaning of a line translation, one TraducirCaracter at a time,
// which the whole-line path must match exactly.
#pragma once

#include "Traductor.h"

#include <random>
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

// A key of 1 to `maximo` random decimal digits.
inline std::string claveDeDigitos(std::mt19937& rng, unsigned maximo) {
    std::string clave(1 + rng() % maximo, '0');
    for (char& c : clave) {
        c = static_cast<char>('0' + rng() % 10);
    }
    return clave;
}

} // namespace tarvex::test
