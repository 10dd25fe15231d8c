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
    std::optional<std::string> error;
    std::size_t posicion;
    TModo modo;
    std::size_t traducidos;
    std::size_t perdidos;
    std::size_t primerPerdido;

    bool operator==(const Resultado&) const = default;
};

std::string claveAlAzar(std::mt19937& rng) {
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
    const std::size_t largo = rng() % 5 == 0 ? rng() % 20000 : rng() % 130;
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

template <typename Traducir>
Resultado traducir(const std::string& clave, TModo modo, const std::vector<std::string>& lineas,
                   Traducir traducirLinea) {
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
    r.posicion = t.PosicionClave();
    r.modo = t.ModoActual();
    r.traducidos = t.Traducidos();
    r.perdidos = t.Perdidos();
    r.primerPerdido = t.PrimerPerdido();
    return r;
}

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
            const std::size_t largo = std::min<std::size_t>(rng() % 5000, texto.size() - i);
            partido.TraducirLinea(std::string_view(texto).substr(i, largo), aTrozos);
            i += largo;
        }
        ASSERT_EQ(aTrozos, deUnaVez) << "seed " << semilla;
    }
}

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
            delta[i] = static_cast<std::uint8_t>(rng() % 2 == 0 ? rng() % 10 : 256 - rng() % 10);
        }
        std::vector<std::uint8_t> esperado(largo);
        std::size_t perdidosEsperados = 0;
        esperado.resize(kernels[0].run(entrada.data(), largo, delta.data(), esperado.data(),
                                       &perdidosEsperados));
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

TEST(CipherFastPath, ManyCrLfLinesAtOnceEqualLineByLine) {
    for (unsigned semilla = 1; semilla <= 200; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = claveAlAzar(rng);
        std::string texto;
        std::vector<std::string> lineas(rng() % 20);
        for (std::string& linea : lineas) {
            linea = lineaAlAzar(rng);
            std::replace(linea.begin(), linea.end(), '\r', ' ');
            std::replace(linea.begin(), linea.end(), '\n', ' ');
            texto += linea + "\r\n";
        }
        const bool sinUltimoSalto = rng() % 2 == 0 && !texto.empty();
        if (sinUltimoSalto) {
            texto.resize(texto.size() - 2); // the last line without its break
        }

        const Resultado porLineas = traducir(
            clave, TModo::moSuma, lineas,
            [](TTraductor& t, const std::string& l, std::string& s) { t.TraducirLinea(l, s); });
        TTraductor t;
        t.Iniciar(clave, TModo::moSuma);
        std::string deUnaVez(texto.size(), '\0');
        std::optional<std::string> error;
        try {
            TTraductor::TAvance avance;
            deUnaVez.resize(t.TraducirLineasCrLf(texto, deUnaVez.data(), avance));
            EXPECT_EQ(avance.leidos, texto.size());
        } catch (const EClaveNoNumerica& e) {
            error = e.what();
        }
        ASSERT_EQ(error, porLineas.error) << semilla;
        EXPECT_EQ(t.Perdidos(), porLineas.perdidos) << semilla;
        if (!error) {
            // The line-by-line result has "\n" after every line.
            std::string esperado = porLineas.salida;
            std::string conCrLf;
            for (const char c : esperado) {
                conCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            if (sinUltimoSalto) {
                conCrLf.resize(conCrLf.size() - 2);
            }
            ASSERT_TRUE(deUnaVez == conCrLf) << semilla;
        }
    }
}

} // namespace
} // namespace tarvex
