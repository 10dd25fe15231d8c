// The memo's byte text under edits: the same bytes and the same lines as a
// plain string edited the same way.
#include "core/TextoEnBytes.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvex {
namespace {

using core::TTextoEnBytes;

// Lines of `texto` the slow way: starts, and ends before CR LF or LF.
void comprobarLineas(const TTextoEnBytes& t, const std::string& texto) {
    std::vector<std::size_t> inicios{0};
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\n') {
            inicios.push_back(i + 1);
        }
    }
    ASSERT_EQ(t.lineas(), inicios.size());
    for (std::size_t l = 0; l < inicios.size(); ++l) {
        EXPECT_EQ(t.inicioDeLinea(l), inicios[l]) << "line " << l;
        std::size_t fin = l + 1 < inicios.size() ? inicios[l + 1] - 1 : texto.size();
        if (l + 1 < inicios.size() && fin > inicios[l] && texto[fin - 1] == '\r') {
            --fin;
        }
        EXPECT_EQ(t.finDeLinea(l), fin) << "line " << l;
    }
    for (std::size_t p = 0; p <= texto.size(); ++p) {
        const auto linea = static_cast<std::size_t>(
            std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
        ASSERT_EQ(t.lineaDe(p), linea) << "byte " << p;
    }
}

TEST(ByteText, EditsGiveTheBytesAndLinesOfAPlainString) {
    std::mt19937 rng(11);
    for (int ronda = 0; ronda < 40; ++ronda) {
        std::string referencia = ronda % 2 == 0 ? "" : "una\r\ndos\r\n\r\ntres";
        TTextoEnBytes t(referencia);
        for (int paso = 0; paso < 60; ++paso) {
            // The end itself is a valid place, so some insertions append and some deletions start
            // with nothing to remove.
            const std::size_t donde = rng() % (referencia.size() + 1);
            if (rng() % 3 != 0) {
                std::string nuevo(rng() % 12, '\0');
                for (char& c : nuevo) {
                    // Half of the choices matter to lines or encoding: CR, LF and a byte above
                    // 127. An insertion may also split a CR LF pair or join one.
                    c = "ab\r\n\xF1 "[rng() % 6];
                }
                t.insertar(donde, nuevo);
                referencia.insert(donde, nuevo);
            } else {
                const std::size_t largo = rng() % 10;
                // Up to 9 bytes may reach past the end; std::string clips the count there, so the
                // text under test must do so as well.
                t.borrar(donde, largo);
                referencia.erase(donde, largo);
            }
            ASSERT_EQ(t.size(), referencia.size());
            ASSERT_EQ(t.extraer(0, t.size()), referencia);
            comprobarLineas(t, referencia);
        }
        EXPECT_EQ(t.todo(), referencia);
        comprobarLineas(t, referencia); // after the gap has moved to the end
    }
}

TEST(ByteText, ReadsAcrossTheGapAndClampsAtTheEnds) {
    TTextoEnBytes t(std::string("0123456789"));
    // The text is now "01234ab56789", 12 bytes, so six bytes from 3 take in both sides of the
    // insertion.
    t.insertar(5, "ab");
    EXPECT_EQ(t.extraer(3, 6), "34ab56");
    EXPECT_EQ(t.extraer(10, 50), "89");
    EXPECT_EQ(t.extraer(99, 1), "");
    EXPECT_EQ(t[5], 'a');
    EXPECT_EQ(t[7], '5');
    t.borrar(10, 99);
    EXPECT_EQ(t.todo(), "01234ab567");
    t.insertar(99, "\r\n");
    EXPECT_EQ(t.lineas(), 2U);
    EXPECT_EQ(t.finDeLinea(0), 10U);
    EXPECT_EQ(t.inicioDeLinea(1), 12U);
}

} // namespace
} // namespace tarvex
