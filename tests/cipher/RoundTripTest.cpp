#include "Referencia.h"
#include "Traductor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using Lineas = std::vector<std::string>;

// One translator serves all the lines, so key position and mode carry over from each line to the
// next, while a new string per line keeps the results apart.
Lineas traducir(const Lineas& lineas, const std::string& clave, TModo modo) {
    TTraductor t;
    t.Iniciar(clave, modo);
    Lineas salida;
    for (const std::string& linea : lineas) {
        salida.emplace_back();
        t.TraducirLinea(linea, salida.back());
    }
    return salida;
}

// True when no character is lost on the way: every shifted result is 33 or
// more and no result at all is 0.
bool todoVuelve(const Lineas& lineas, const std::string& clave, TModo modo) {
    TTraductor t;
    t.Iniciar(clave, modo);
    for (const std::string& linea : lineas) {
        for (const char ch : linea) {
            const auto c = static_cast<std::uint8_t>(ch);
            const std::uint8_t r = t.TraducirCaracter(c);
            // A character under 33 passes unchanged both ways, so only a 0 is lost among those. A
            // shifted result under 33 is lost because the way back will not shift it again.
            if (r == 0 || (c >= 33 && r < 33)) {
                return false;
            }
        }
    }
    return true;
}

Lineas textoAlAzar(std::mt19937& rng) {
    static const std::string palabras[] = {"El",     "niño",  "comió", "¿qué?", "año", "¡Olé!",
                                           "camión", "árbol", "!!",    "\"x\"", "ÿþ",  "\t"};
    // About one text in four is raw bytes, which can include 0, CR and LF inside a line; the rest
    // are words, where !! is low enough to be lost.
    const bool soloBytes = rng() % 4 == 0;
    Lineas lineas(rng() % 6);
    for (std::string& linea : lineas) {
        const std::size_t n = rng() % 30;
        for (std::size_t i = 0; i < n; ++i) {
            if (soloBytes) {
                linea.push_back(static_cast<char>(rng() % 256));
            } else {
                linea += palabras[rng() % std::size(palabras)];
                linea += ' ';
            }
        }
    }
    return lineas;
}

TEST(CipherRoundTrip, OtherModeRestoresTextExactlyWhenNothingWasLost) {
    int restaurados = 0;
    int perdidos = 0;
    for (unsigned semilla = 1; semilla <= 2000; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = test::claveDeDigitos(rng, 9);
        const TModo modo = rng() % 2 == 0 ? TModo::moResta : TModo::moSuma;
        const Lineas texto = textoAlAzar(rng);

        const Lineas vuelta = traducir(traducir(texto, clave, modo), clave, otroModo(modo));
        const bool esperado = todoVuelve(texto, clave, modo);
        ASSERT_EQ(vuelta == texto, esperado) << "seed " << semilla;
        (esperado ? restaurados : perdidos) += 1;
    }
    // The seeds are fixed and the sequence of mt19937 is standard, so the counts repeat; the
    // bounds show that neither outcome was missing.
    EXPECT_GT(restaurados, 200);
    EXPECT_GT(perdidos, 200);
}

TEST(CipherRoundTrip, LoweredBelow33StaysLost) {
    // "!" lowered by 9 is 24, which the way back passes unchanged.
    const Lineas ida = traducir({"!"}, "9", TModo::moResta);
    EXPECT_EQ(ida, Lineas{std::string(1, '\x18')});
    EXPECT_EQ(traducir(ida, "9", TModo::moSuma), ida);
}

TEST(CipherRoundTrip, DroppedZeroPutsTheWayBackOutOfStep) {
    // 255 raised by 1 vanishes; the way back then starts each later
    // character one key position and one flip early.
    const Lineas texto = {"\xFF"
                          "AB"};
    // 255+1 is 0 and is left out, A-2 is ? and B+1 is C. On the way back ? meets digit 1 and C
    // meets digit 2, so ?-1 is > and C+2 is E.
    const Lineas ida = traducir(texto, "12", TModo::moSuma);
    EXPECT_EQ(ida, Lineas{"?C"});
    EXPECT_EQ(traducir(ida, "12", TModo::moResta), Lineas{">E"});
}

} // namespace
} // namespace tarvex

namespace tarvex {
namespace {

// primero is a zero-based index counted across the lines, with npos for no loss. In the second
// case a and b are 0 and 1, so the 255 on the next line is 2; key 19 has wrapped to its digit 1
// and the mode is raising again.
TEST(CipherLossReport, CountsAndPlacesWhatWillNotComeBack) {
    const struct {
        const char* clave;
        TModo modo;
        std::vector<std::string> lineas;
        std::size_t perdidos;
        std::size_t primero;
    } casos[] = {
        {"9", TModo::moResta, {"!"}, 1, 0},
        {"19", TModo::moSuma, {"ab", "\xFF"}, 1, 2},          // 255 + 1 wraps to 0
        {"1", TModo::moSuma, {"a\xFF"}, 0, TTraductor::npos}, // 255 lowered by 1
        {"12", TModo::moSuma, {"\xFF\xFF"}, 1, 0},
        {"5", TModo::moResta, {"Hola", "", "mundo"}, 0, TTraductor::npos},
        {"9", TModo::moResta, {std::string(5000, 'x') + "!"}, 1, 5000},
    };
    for (const auto& caso : casos) {
        TTraductor t;
        t.Iniciar(caso.clave, caso.modo);
        std::string salida;
        for (const std::string& linea : caso.lineas) {
            t.TraducirLinea(linea, salida);
        }
        EXPECT_EQ(t.Perdidos(), caso.perdidos) << caso.clave << " " << caso.lineas[0].substr(0, 9);
        EXPECT_EQ(t.PrimerPerdido(), caso.primero) << caso.clave;
    }
}

TEST(CipherLossReport, NoLossExactlyWhenTheTextComesBack) {
    for (unsigned semilla = 1; semilla <= 500; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = test::claveDeDigitos(rng, 9);
        Lineas texto = textoAlAzar(rng);
        for (std::string& linea : texto) {
            std::replace(linea.begin(), linea.end(), '\0', ' '); // only shifted results count
        }
        TTraductor t;
        t.Iniciar(clave, TModo::moSuma);
        std::string salida;
        for (const std::string& linea : texto) {
            t.TraducirLinea(linea, salida);
        }
        ASSERT_EQ(t.Perdidos() == 0, todoVuelve(texto, clave, TModo::moSuma)) << semilla;
    }
}

} // namespace
} // namespace tarvex
