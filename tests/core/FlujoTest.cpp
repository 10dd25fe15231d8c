// The streaming translation: the same bytes as the whole text in one call,
// however the text is cut, and nothing from a byte 0 on.
#include "core/Flujo.h"
#include "core/TextoPlano.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarvex {
namespace {

// Feeds `texto` to a TFlujo in slices of `trozo` bytes and gathers what it emits; `corte` and
// `informe` are outputs. `trozo` must be above 0, or the loop would not end on a text with bytes
// in it.
std::string porTrozos(std::string_view texto, std::size_t trozo, std::size_t pieza,
                      cipher::TPosicion& corte, cipher::TInforme& informe) {
    cipher::TTraductor t;
    t.Iniciar("4721", cipher::TModo::moSuma);
    std::string salida;
    core::TFlujo flujo(
        t, [&](std::string_view b) { salida.append(b); }, core::TFlujo::TSaltos::CrLf, pieza);
    for (std::size_t i = 0; i < texto.size(); i += trozo) {
        flujo.agregar(texto.substr(i, trozo));
    }
    // An empty text reaches only this call. The cut and the report are read after it, so they
    // cover the whole text.
    flujo.terminar();
    corte = flujo.corte();
    informe = t.informe();
    return salida;
}

TEST(Stream, AnyChunksGiveWhatTheWholeMemoTextGives) {
    std::mt19937 rng(5);
    for (int ronda = 0; ronda < 200; ++ronda) {
        std::string texto(rng() % 3000, '\0');
        for (char& c : texto) {
            // About one byte in 16 is a CR or LF, so line breaks often fall at the edge of a
            // slice; the rest are 1 to 255, which leaves byte 0 to the step below.
            const unsigned tirada = rng() % 16;
            c = tirada == 0 ? "\r\n"[rng() % 2] : static_cast<char>(1 + rng() % 255);
        }
        if (ronda % 4 == 0 && !texto.empty()) {
            texto[rng() % texto.size()] = '\0';
        }
        cipher::TTraductor t;
        t.Iniciar("4721", cipher::TModo::moSuma);
        std::string esperado;
        t.traducirTexto(core::textoDeMemo(texto), esperado);

        cipher::TPosicion corte;
        cipher::TInforme informe;
        const std::string salida =
            porTrozos(texto, 1 + rng() % 200, 64 + rng() % 100, corte, informe);
        ASSERT_EQ(salida, esperado) << "round " << ronda;
        ASSERT_EQ(corte, core::corteEnCero(texto)) << "round " << ronda;
        ASSERT_EQ(informe.primerPerdido, t.informe().primerPerdido) << "round " << ronda;
        ASSERT_EQ(informe.perdidos, t.informe().perdidos) << "round " << ronda;
    }
}

TEST(Stream, NothingAfterAByte0IsTranslated) {
    cipher::TPosicion corte;
    cipher::TInforme informe;
    // The length 11 is given because the literal holds a byte 0. Slices of 4 put that byte second
    // in the second slice, with more bytes behind it.
    const std::string texto("ab\ncd\0!!!\n\xFF", 11);
    // The expected bytes fit the key's digits added and subtracted in turn: a+4 is e, b-7 is [,
    // c+2 is e, d-1 is c. The last line gains a CR LF it did not have.
    EXPECT_EQ(porTrozos(texto, 4, 64, corte, informe), "e[\r\nec\r\n");
    EXPECT_EQ(corte, (cipher::TPosicion{2, 3}));
    EXPECT_TRUE(informe.vuelve());
    EXPECT_EQ(informe.traducidos, 4U);
}

} // namespace
} // namespace tarvex
