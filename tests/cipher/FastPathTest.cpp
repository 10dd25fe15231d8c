/*
 * Checks the translator's bulk paths against slower ones on the same random keys and texts, and
 * requires equal results. Whole runs go through `traducir`, which gathers output, error text and
 * the translator's counters in a `Resultado`, so a run stopped by a bad key character can be
 * compared too. The kernel tests work one level lower: the first kernel listed sets the expected
 * bytes and the others must repeat them. For the kernels that also handle line breaks, `conSaltos`
 * recomputes that first result byte by byte. The generators draw from fixed seeds, so a failing
 * case comes back on the next run.
 */
#include "Referencia.h"
#include "ShiftKernel.h"
#include "Traductor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

struct Resultado {
    std::string salida;
    // Empty when the run reached its end, otherwise the exception's message, so two runs must also
    // agree on whether they failed.
    std::optional<std::string> error;
    std::size_t posicion;
    TModo modo;
    std::size_t traducidos;
    std::size_t perdidos;
    std::size_t primerPerdido;

    // Memberwise, so a field added here takes part in the comparisons at once and must be filled
    // in by every path that builds a result.
    bool operator==(const Resultado&) const = default;
};

// A key of 1 to 70 characters, or one time in eight up to 9000. A third of the keys may hold
// characters that are not digits, about one in fifty, so a short key of that kind often has none.
std::string claveAlAzar(std::mt19937& rng) {
    // The engine's sequence is fixed by the standard but the distributions' is not: one seed can
    // give different keys under different standard libraries.
    std::uniform_int_distribution<int> corta(1, 70);
    std::uniform_int_distribution<int> larga(1, 9000);
    const int n = rng() % 8 == 0 ? larga(rng) : corta(rng);
    const bool conIntrusos = rng() % 3 == 0;
    std::string clave;
    for (int i = 0; i < n; ++i) {
        const bool intruso = conIntrusos && rng() % 50 == 0;
        clave.push_back(intruso ? "x -$"[rng() % 4] : static_cast<char>('0' + rng() % 10));
    }
    return clave;
}

// Mostly text-like bytes; lines of control codes and blanks let a bad key
// character be passed over without failing.
std::string lineaAlAzar(std::mt19937& rng) {
    // One line in five may reach 19999 bytes, the others stay under 130; an empty line is possible
    // in both cases.
    const std::size_t largo = rng() % 5 == 0 ? rng() % 20000 : rng() % 130;
    // Drawn once per line, so a line is of one kind throughout: raw bytes, only codes 0 to 32, or,
    // half of the time, letters with some blanks.
    const int tipo = static_cast<int>(rng() % 4);
    std::string linea(largo, '\0');
    for (char& c : linea) {
        switch (tipo) {
        case 0:
            c = static_cast<char>(rng() % 256);
            break;
        case 1:
            c = static_cast<char>(rng() % 33);
            break;
        default:
            c = static_cast<char>(rng() % 10 == 0 ? ' ' : 'a' + rng() % 26);
            break;
        }
    }
    return linea;
}

// Where the run stands once it is over, into `r`.
void anotarEstado(const TTraductor& t, Resultado& r) {
    r.posicion = t.PosicionClave();
    r.modo = t.ModoActual();
    r.traducidos = t.Traducidos();
    r.perdidos = t.Perdidos();
    r.primerPerdido = t.PrimerPerdido();
}

// Runs `traducirLinea` over the lines with one translator, so the key position carries over from
// line to line. The callable has to append to the string it gets, since the output of all lines
// gathers there with "\n" after each.
template <typename Traducir>
Resultado traducir(const std::string& clave, TModo modo, const std::vector<std::string>& lineas,
                   Traducir traducirLinea) {
    // Declared outside the try block because its counters are read after a failure as well. The
    // output written before the exception stays in `r` and is compared too.
    TTraductor t;
    t.Iniciar(clave, modo);
    Resultado r;
    try {
        for (const std::string& linea : lineas) {
            traducirLinea(t, linea, r.salida);
            r.salida.push_back('\n');
        }
    } catch (const EClaveNoNumerica& e) {
        r.error = e.what();
    }
    anotarEstado(t, r);
    return r;
}

// Each seed fixes key, mode and lines, and both paths get the same ones. In a failing run the fast
// path must stop with the same message, partial output, key position and counts as the reference.
TEST(CipherFastPath, MatchesPerCharacterPathOnRandomRuns) {
    int fallidas = 0;
    for (unsigned semilla = 1; semilla <= 400; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = claveAlAzar(rng);
        const TModo modo = rng() % 2 == 0 ? TModo::moResta : TModo::moSuma;
        std::vector<std::string> lineas(1 + rng() % 12);
        for (std::string& linea : lineas) {
            linea = lineaAlAzar(rng);
        }
        const Resultado rapido =
            traducir(clave, modo, lineas, [](TTraductor& t, const std::string& l, std::string& s) {
                t.TraducirLinea(l, s);
            });
        const Resultado referencia = traducir(clave, modo, lineas, test::traducirPorCaracter);
        ASSERT_EQ(rapido, referencia) << "seed " << semilla;
        fallidas += referencia.error ? 1 : 0;
    }
    // Both the failing and the clean runs must have been exercised.
    EXPECT_GT(fallidas, 20);
    EXPECT_LT(fallidas, 380);
}

// Feeding a text in pieces must give what one call gives, so the translator has to keep its place
// in the key between calls, wherever the cut falls.
TEST(CipherFastPath, LineSplitsDoNotChangeTheTranslatedCharacters) {
    for (unsigned semilla = 1; semilla <= 100; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = test::claveDeDigitos(rng, 40);
        const std::string texto = lineaAlAzar(rng) + lineaAlAzar(rng);
        TTraductor entero;
        entero.Iniciar(clave, TModo::moSuma);
        std::string deUnaVez;
        entero.TraducirLinea(texto, deUnaVez);

        TTraductor partido;
        partido.Iniciar(clave, TModo::moSuma);
        std::string aTrozos;
        for (std::size_t i = 0; i < texto.size();) {
            // A piece may be empty, and then the loop just draws again. With 12000 bytes and draws
            // of 4999, 0, 4999 and 3000, the last piece is cut to the 2002 bytes left.
            const std::size_t largo = std::min<std::size_t>(rng() % 5000, texto.size() - i);
            partido.TraducirLinea(std::string_view(texto).substr(i, largo), aTrozos);
            i += largo;
        }
        ASSERT_EQ(aTrozos, deUnaVez) << "seed " << semilla;
    }
}

// All rounds share one generator, so a round's data depend on the rounds before it: to repeat
// round 200, run from the start.
TEST(CipherFastPath, EveryKernelMatchesThePortableOne) {
    const auto kernels = detail::availableShiftKernels();
    ASSERT_FALSE(kernels.empty());
    std::mt19937 rng(7);
    for (int ronda = 0; ronda < 300; ++ronda) {
        const std::size_t largo = rng() % 300;
        std::vector<std::uint8_t> entrada(largo);
        std::vector<std::uint8_t> delta(largo);
        for (std::size_t i = 0; i < largo; ++i) {
            // Many 0 and 255 inputs so that dropped results hit every lane.
            const unsigned tirada = rng() % 8;
            entrada[i] = tirada == 0 ? 0 : tirada == 1 ? 255 : static_cast<std::uint8_t>(rng());
            // A shift of 0 to 9 up or down, as a byte. Down 3 is 256 - 3 = 253, and 65 + 253 = 318
            // wraps to 62; 256 - 0 wraps to 0.
            delta[i] = static_cast<std::uint8_t>(rng() % 2 == 0 ? rng() % 10 : 256 - rng() % 10);
        }
        std::vector<std::uint8_t> esperado(largo);
        std::size_t perdidosEsperados = 0;
        // The kernel returns how many bytes it wrote, which can be fewer than it read. Cutting the
        // buffer to that count makes the later comparison cover the length as well.
        esperado.resize(kernels[0].run(entrada.data(), largo, delta.data(), esperado.data(),
                                       &perdidosEsperados));
        // Where only the first kernel is available this loop has no turns, and the test compares
        // nothing.
        for (const detail::NamedKernel& k : kernels.subspan(1)) {
            std::vector<std::uint8_t> salida(largo);
            std::size_t perdidos = 0;
            salida.resize(k.run(entrada.data(), largo, delta.data(), salida.data(), &perdidos));
            ASSERT_EQ(salida, esperado) << k.name << " round " << ronda;
            ASSERT_EQ(perdidos, perdidosEsperados) << k.name << " round " << ronda;
        }
    }
}

} // namespace
} // namespace tarvex

namespace tarvex {
namespace {

// One kind of line break and the member function that translates many lines ending in it.
struct Saltos {
    const char* nombre;
    const char* salto;     // what ends every line
    const char* ajenos[2]; // breaks of another kind, where the call must stop
    std::size_t (TTraductor::*traducirLineas)(std::string_view, char*, TTraductor::TAvance&);
};

// GoogleTest finds this through the namespace of `Saltos`, so it must stay beside the type.
// Without it, parameters would be printed as raw bytes, pointers included.
void PrintTo(const Saltos& s, std::ostream* os) {
    *os << s.nombre;
}

class CipherManyLines : public ::testing::TestWithParam<Saltos> {};

// Builds one text out of the lines, translates it in a single call and compares that with the same
// lines given one at a time. The expected counts follow from where the text was cut or
// interrupted.
TEST_P(CipherManyLines, AtOnceEqualLineByLineUpToTheFirstOtherBreak) {
    const Saltos& s = GetParam();
    for (unsigned semilla = 1; semilla <= 300; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = claveAlAzar(rng);
        const TModo modo = rng() % 2 == 0 ? TModo::moResta : TModo::moSuma;
        std::vector<std::string> lineas(rng() % 20);
        // Sometimes a break of another kind after one of the lines: the call
        // stops right before it, as if the text ended there.
        const std::size_t conAjeno =
            rng() % 3 == 0 && !lineas.empty() ? rng() % lineas.size() : std::string::npos;
        std::string texto;
        std::size_t ajeno = std::string::npos;
        for (std::size_t n = 0; n < lineas.size(); ++n) {
            std::string& linea = lineas[n];
            linea = lineaAlAzar(rng);
            // A break inside a line would split it for the bulk call but not for the line-by-line
            // run. The blanks go into `linea` itself, so both runs see them.
            std::replace(linea.begin(), linea.end(), '\r', ' ');
            std::replace(linea.begin(), linea.end(), '\n', ' ');
            texto += linea;
            if (n == conAjeno) {
                // The offset just before the foreign break, where the call must stop. Later lines
                // are still appended, so there is text after it that must stay unread.
                ajeno = texto.size();
                texto += s.ajenos[rng() % 2];
            } else {
                texto += s.salto;
            }
        }
        const bool sinUltimoSalto = ajeno == std::string::npos && rng() % 2 == 0 && !texto.empty();
        if (sinUltimoSalto) {
            texto.resize(texto.size() - std::string_view(s.salto).size());
        }
        const bool cortado = ajeno != std::string::npos || sinUltimoSalto;
        if (ajeno != std::string::npos) {
            // Only the lines up to the foreign break count for the line-by-line run. With five
            // lines and the break after the third, `conAjeno` is 2 and three lines stay.
            lineas.resize(conAjeno + 1);
        }

        const Resultado porLineas = traducir(
            clave, modo, lineas, [](TTraductor& t, const std::string& l, std::string& salida) {
                t.TraducirLinea(l, salida);
            });
        TTraductor t;
        t.Iniciar(clave, modo);
        // A text of nothing but "\n" doubles, since each one comes out as "\r\n"; twice the input
        // is therefore room enough.
        std::string deUnaVez(2 * texto.size(), '\0');
        Resultado r;
        try {
            TTraductor::TAvance avance;
            deUnaVez.resize((t.*s.traducirLineas)(texto, deUnaVez.data(), avance));
            EXPECT_EQ(avance.leidos, ajeno == std::string::npos ? texto.size() : ajeno) << semilla;
            // A text that was cut or interrupted has one break fewer than lines: three lines kept,
            // two breaks passed.
            EXPECT_EQ(avance.saltos, lineas.size() - (cortado ? 1 : 0)) << semilla;
        } catch (const EClaveNoNumerica& e) {
            r.error = e.what();
        }
        anotarEstado(t, r);
        // After an exception there is no count of bytes written, so then only the message and the
        // counters are compared.
        r.salida = porLineas.salida; // compared on its own below
        if (!r.error) {
            // The line-by-line result has "\n" after every line.
            std::string conCrLf;
            for (const char c : porLineas.salida) {
                conCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            // `traducir` ends the last line with "\n" too, although the text had no such break
            // there; its two converted bytes go. A cut text has at least one line, so they exist.
            if (cortado) {
                conCrLf.resize(conCrLf.size() - 2);
            }
            // A plain truth check keeps a failure from printing both texts, which can run to many
            // thousands of bytes.
            ASSERT_TRUE(deUnaVez == conCrLf) << semilla;
        }
        ASSERT_EQ(r, porLineas) << semilla;
    }
}

// The foreign breaks for "\n" include "\r\n": there the call must stop before the "\r" and not
// take the "\n" after it as its own.
INSTANTIATE_TEST_SUITE_P(
    Cipher, CipherManyLines,
    ::testing::Values(Saltos{"CrLf", "\r\n", {"\n", "\r"}, &TTraductor::TraducirLineasCrLf},
                      Saltos{"Lf", "\n", {"\r", "\r\n"}, &TTraductor::TraducirLineasLf}),
    [](const ::testing::TestParamInfo<Saltos>& info) { return info.param.nombre; });

// What a break kernel must give for the `read` bytes it took, byte by byte,
// and how many of them are lost.
std::vector<std::uint8_t> conSaltos(const std::uint8_t* entrada, std::size_t largo,
                                    const std::uint8_t* delta, detail::Breaks tipo,
                                    std::size_t& perdidos) {
    std::vector<std::uint8_t> salida;
    perdidos = 0;
    // Index of the next shift. Breaks do not use one up, but control codes and blanks do: with
    // shifts 1 and 2, "A\nB" under `lf` gives "B\r\nD".
    std::size_t fase = 0;
    for (std::size_t i = 0; i < largo; ++i) {
        const std::uint8_t c = entrada[i];
        if (c == '\r' || c == '\n') {
            if (c == '\n' && tipo == detail::Breaks::lf) {
                salida.push_back('\r');
            }
            salida.push_back(c);
        } else {
            const auto r = c >= 33 ? static_cast<std::uint8_t>(c + delta[fase]) : c;
            // A visible character is lost when its shift takes it below 33: '!' is 33, and 33 +
            // 255 wraps to 32. Bytes already below 33 pass unchanged and do not count.
            perdidos += c >= 33 && r < 33 ? 1 : 0;
            salida.push_back(r);
            ++fase;
        }
    }
    return salida;
}

class CipherBreakKernels : public ::testing::TestWithParam<detail::Breaks> {};

// `conSaltos` checks what the first kernel wrote for the bytes it took, but not where it stopped.
// The other kernels must then agree with it on the stopping point, the counts and the output.
TEST_P(CipherBreakKernels, EveryKernelTranslatesWhatItTakesAndStopsOnlyWhereItMust) {
    const detail::Breaks tipo = GetParam();
    const std::string salto = tipo == detail::Breaks::crLf ? "\r\n" : "\n";
    const auto kernels = detail::availableBreakKernels(tipo);
    ASSERT_FALSE(kernels.empty());
    std::mt19937 rng(11);
    for (int ronda = 0; ronda < 600; ++ronda) {
        // Lines of every length around a group's, now and then a byte that
        // makes a kernel stop: another break, or one whose result is 0 or
        // lost.
        const bool limpio = ronda % 3 == 0;
        std::string texto;
        const std::size_t largo = rng() % 600;
        while (texto.size() < largo) {
            const std::size_t linea = rng() % 4 == 0 ? rng() % 3 : rng() % 90;
            for (std::size_t k = 0; k < linea; ++k) {
                const unsigned tirada = rng() % 400;
                const bool raro = !limpio && tirada < 3;
                // The third odd byte, 255, gives 0 with a shift of 1 and is lost with 2 to 9.
                // Ordinary characters here are 33 to 122, so no shift brings them to 0, though the
                // lowest can be lost.
                texto.push_back(raro ? "\r\n\xFF"[tirada] : static_cast<char>('!' + rng() % 90));
            }
            texto += salto;
        }
        // Only ever shortens the text, and may cut a "\r\n" in two, leaving a lone CR at the end.
        texto.resize(largo);
        const auto* entrada = reinterpret_cast<const std::uint8_t*>(texto.data());
        // The leading entries lie before `fases`, so a kernel may read that far back inside the
        // vector. They hold random shifts, and a result that depended on them would differ from
        // `conSaltos`, which starts at `fases`.
        std::vector<std::uint8_t> delta(detail::kBreakDeltaLead + largo);
        for (std::uint8_t& d : delta) {
            d = static_cast<std::uint8_t>(rng() % 2 == 0 ? rng() % 10 : 256 - rng() % 10);
        }
        const std::uint8_t* fases = delta.data() + detail::kBreakDeltaLead;
        const bool pararEnPerdido = rng() % 2 == 0;

        std::vector<std::uint8_t> esperado(2 * largo);
        const detail::BreakRun base =
            kernels[0].run(entrada, largo, fases, esperado.data(), pararEnPerdido);
        esperado.resize(base.written);
        std::size_t perdidos = 0;
        ASSERT_EQ(esperado, conSaltos(entrada, base.read, fases, tipo, perdidos))
            << "round " << ronda;
        ASSERT_EQ(base.lost, perdidos) << "round " << ronda;
        // Both kinds of break contain exactly one "\n", so counting that byte in what was read
        // gives the number of breaks.
        ASSERT_EQ(base.breaks, static_cast<std::size_t>(std::count(
                                   entrada, entrada + base.read, static_cast<std::uint8_t>('\n'))));
        // With no odd bytes and no stop at lost ones, at most 32 bytes may remain: of 600, at
        // least 568 are read. Adding 33 to the left side, not subtracting it from `largo`, avoids
        // wrapping below zero on short texts.
        if (limpio && !pararEnPerdido) {
            // Only the last, partial group and a CR whose LF is in it remain.
            EXPECT_GT(base.read + 33, largo) << "round " << ronda;
        }
        for (const detail::NamedBreakKernel& k : kernels.subspan(1)) {
            std::vector<std::uint8_t> salida(2 * largo);
            const detail::BreakRun run =
                k.run(entrada, largo, fases, salida.data(), pararEnPerdido);
            salida.resize(run.written);
            ASSERT_EQ(run.read, base.read) << k.name << " round " << ronda;
            ASSERT_EQ(run.breaks, base.breaks) << k.name << " round " << ronda;
            ASSERT_EQ(run.lost, base.lost) << k.name << " round " << ronda;
            ASSERT_EQ(salida, esperado) << k.name << " round " << ronda;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cipher, CipherBreakKernels,
                         ::testing::Values(detail::Breaks::crLf, detail::Breaks::lf),
                         [](const ::testing::TestParamInfo<detail::Breaks>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits.
                             return info.param == detail::Breaks::crLf ? "CrLf" : "Lf";
                         });

} // namespace
} // namespace tarvex
