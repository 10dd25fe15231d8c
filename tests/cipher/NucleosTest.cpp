// Every kernel set this processor runs against the plain meaning of what a
// kernel does, and against the portable set.
#include "cipher/Nucleos.h"
#include "cipher/Traductor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using cipher::detail::TNucleos;

// Gives a shift of -9 to 9 as a byte to be added modulo 256: raising is 0 to 9, lowering is 256
// minus the amount, so -3 is 253. The value 256 itself becomes 0 in the cast.
std::uint8_t deltaAlAzar(std::mt19937& rng) {
    return static_cast<std::uint8_t>(rng() % 2 == 0 ? rng() % 10 : 256 - rng() % 10);
}

TEST(CipherKernels, EverySetShiftsALineAsThePortableOneDoes) {
    const auto juegos = cipher::detail::nucleosDisponibles();
    // The portable set must come first: its results are the expected values below, and subspan(1)
    // leaves it out of the comparison. Where no other set is available, the inner loop has nothing
    // to check.
    ASSERT_EQ(std::string(juegos[0].nombre), "portable");
    std::mt19937 rng(7);
    for (int ronda = 0; ronda < 400; ++ronda) {
        const std::size_t largo = rng() % 300;
        std::vector<std::uint8_t> entrada(largo);
        std::vector<std::uint8_t> delta(largo);
        for (std::size_t i = 0; i < largo; ++i) {
            // Many 0 and 255 inputs so that quitados hit every lane.
            const unsigned tirada = rng() % 8;
            entrada[i] = tirada == 0 ? 0 : tirada == 1 ? 255 : static_cast<std::uint8_t>(rng());
            delta[i] = deltaAlAzar(rng);
        }
        std::vector<std::uint8_t> esperado(largo);
        std::size_t perdidosEsperados = 0;
        // desplazar returns how many bytes it wrote, which is less than largo when results of 0
        // are left out; resize cuts the unused tail so that the vectors compare by content.
        esperado.resize(juegos[0].desplazar(entrada.data(), largo, delta.data(), esperado.data(),
                                            &perdidosEsperados));
        for (const TNucleos& n : juegos.subspan(1)) {
            std::vector<std::uint8_t> salida(largo);
            std::size_t perdidos = 0;
            salida.resize(
                n.desplazar(entrada.data(), largo, delta.data(), salida.data(), &perdidos));
            ASSERT_EQ(salida, esperado) << n.nombre << " round " << ronda;
            ASSERT_EQ(perdidos, perdidosEsperados) << n.nombre << " round " << ronda;
        }
    }
}

// What a break kernel must give for the bytes it took, byte by byte, and
// how many of them are perdidos.
std::vector<std::uint8_t> conSaltos(const std::uint8_t* entrada, std::size_t largo,
                                    const std::uint8_t* delta, bool crLf, std::size_t& perdidos) {
    std::vector<std::uint8_t> salida;
    perdidos = 0;
    // Counts the characters that took a delta. Breaks take none, so fase falls behind i by one for
    // each break byte: with crLf false, the input a LF b and deltas 1 and 2 give b CR LF d.
    std::size_t fase = 0;
    for (std::size_t i = 0; i < largo; ++i) {
        const std::uint8_t c = entrada[i];
        if (c == '\r' || c == '\n') {
            if (c == '\n' && !crLf) {
                salida.push_back('\r');
            }
            salida.push_back(c);
        } else {
            const auto r = cipher::seDesplaza(c) ? static_cast<std::uint8_t>(c + delta[fase]) : c;
            perdidos += cipher::seDesplaza(c) && cipher::esPerdido(r) ? 1 : 0;
            // A result of 0 is kept here, so a kernel that skipped one instead of stopping before
            // it would fail the comparison.
            salida.push_back(r);
            ++fase;
        }
    }
    return salida;
}

class CipherBreakKernels : public ::testing::TestWithParam<bool> {};

TEST_P(CipherBreakKernels, EverySetTranslatesWhatItTakesAndStopsOnlyWhereItMust) {
    const bool crLf = GetParam();
    const std::string salto = crLf ? "\r\n" : "\n";
    std::mt19937 rng(11);
    for (int ronda = 0; ronda < 600; ++ronda) {
        // Lines of every length around a group's, now and then a byte that
        // makes a kernel stop: another break, or one that is quitado or
        // perdido.
        const bool limpio = ronda % 3 == 0;
        std::string texto;
        const std::size_t largo = rng() % 600;
        while (texto.size() < largo) {
            const std::size_t linea = rng() % 4 == 0 ? rng() % 3 : rng() % 90;
            for (std::size_t k = 0; k < linea; ++k) {
                const unsigned tirada = rng() % 400;
                const bool raro = !limpio && tirada < 3;
                // Ordinary bytes are 33 to 122, so even a clean round can lose characters: ! with
                // delta 247 becomes 24.
                texto.push_back(raro ? "\r\n\xFF"[tirada] : static_cast<char>('!' + rng() % 90));
            }
            texto += salto;
        }
        texto.resize(largo);
        const auto* entrada = reinterpret_cast<const std::uint8_t*>(texto.data());
        std::vector<std::uint8_t> delta(cipher::detail::kAdelantoDelta + largo);
        std::generate(delta.begin(), delta.end(), [&] { return deltaAlAzar(rng); });
        // fases starts kAdelantoDelta elements into the buffer, so a kernel can read that many
        // deltas before it without leaving the vector.
        const std::uint8_t* fases = delta.data() + cipher::detail::kAdelantoDelta;
        const bool pararEnPerdido = rng() % 2 == 0;

        for (const TNucleos& n : cipher::detail::nucleosDisponibles()) {
            const cipher::detail::TSaltos nucleo = crLf ? n.crLf : n.lf;
            // A lone LF grows to two bytes, so the output can reach twice the input; the other 64
            // bytes are spare room past that.
            std::vector<std::uint8_t> salida(2 * largo + 64);
            const cipher::detail::TTramo tramo =
                nucleo(entrada, largo, fases, salida.data(), pararEnPerdido);
            salida.resize(tramo.escritos);
            std::size_t perdidos = 0;
            ASSERT_EQ(salida, conSaltos(entrada, tramo.leidos, fases, crLf, perdidos))
                << n.nombre << " round " << ronda;
            ASSERT_EQ(tramo.perdidos, perdidos) << n.nombre << " round " << ronda;
            ASSERT_EQ(tramo.saltos, static_cast<std::size_t>(std::count(
                                        entrada, entrada + tramo.leidos, std::uint8_t{'\n'})));
            // Progress can be demanded only when nothing but the end of the text may stop the
            // kernel. With a group of 16, say, a text of 100 bytes must be taken up to 84 at
            // least, since 84+16+1 is above 100.
            if (limpio && !pararEnPerdido) {
                // Only the last, partial group and a CR whose LF is in it
                // remain.
                EXPECT_GT(tramo.leidos + n.grupo + 1, largo) << n.nombre << " round " << ronda;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cipher, CipherBreakKernels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "CrLf" : "Lf";
                         });

TEST(CipherKernels, EverySetFindsTheFirstBreak) {
    std::mt19937 rng(3);
    for (int ronda = 0; ronda < 300; ++ronda) {
        std::string texto(rng() % 200, 'a');
        // Places up to two breaks, so some texts have none and some have a second one that must
        // not be reported. The empty check avoids a remainder by zero.
        for (int k = 0; k < 2 && !texto.empty(); ++k) {
            if (rng() % 2 == 0) {
                texto[rng() % texto.size()] = "\r\n"[rng() % 2];
            }
        }
        // find_first_of gives npos when there is no break; min turns that into the size, which is
        // what buscarSalto must return then.
        const std::size_t esperado = std::min(texto.find_first_of("\r\n"), texto.size());
        for (const TNucleos& n : cipher::detail::nucleosDisponibles()) {
            EXPECT_EQ(
                n.buscarSalto(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()),
                esperado)
                << n.nombre << " round " << ronda;
        }
    }
}

} // namespace
} // namespace tarvex
