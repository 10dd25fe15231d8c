// The one pass over a text against the rules it stands for, one question
// at a time (Utf8.h, TextoPlano.h), on random texts of every kind of byte:
// each kernel alone, and the pass fed piece by piece as a file is read.
#include "core/Analisis.h"
#include "core/AnalisisAlLado.h"
#include "core/AnalisisNucleos.h"
#include "core/TextoPlano.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tarvex::core {
namespace {

// The answers the rules give, each by its own pass.
THechos esperado(std::string_view t) {
    THechos h;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') {
            h.saltos.push_back(static_cast<std::uint32_t>(i));
        }
    }
    h.cero = t.find('\0');
    h.finDeArchivo = t.find('\x1A');
    h.altos = contarAltos(t);
    h.utf8 = esUtf8(t);
    // The breaks as the memo's rule judges them, the bytes 0 aside.
    std::string sinCeros(t);
    std::replace(sinCeros.begin(), sinCeros.end(), '\0', 'x');
    h.soloPares = esTextoDeMemo(sinCeros);
    return h;
}

void iguales(const THechos& a, const THechos& b) {
    EXPECT_EQ(a.saltos, b.saltos);
    EXPECT_EQ(a.cero, b.cero);
    EXPECT_EQ(a.finDeArchivo, b.finDeArchivo);
    EXPECT_EQ(a.altos, b.altos);
    EXPECT_EQ(a.utf8, b.utf8);
    EXPECT_EQ(a.soloPares, b.soloPares);
}

// Texts of a few kinds: plain lines, Spanish in UTF-8 or Windows-1252,
// lone CRs and LFs, bytes 0 and 26, broken UTF-8, and any bytes at all.
std::string textoAlAzar(std::mt19937& rng, std::size_t largo) {
    static const std::vector<std::string> kTrozos = {"hola ",
                                                     "mundo",
                                                     "\r\n",
                                                     "\r\n",
                                                     "ni\xC3\xB1o ",
                                                     "ma\xF1"
                                                     "ana ",
                                                     "\xE2\x82\xAC",
                                                     "\xF0\x9F\x98\x80",
                                                     "\r",
                                                     "\n",
                                                     std::string(1, '\0'),
                                                     "\x1A",
                                                     "\xC3",
                                                     "\x80\x80",
                                                     "\xED\xA0\x80",
                                                     "\xF4\x90\x80\x80",
                                                     "abcdefghijklmnopqrstuvwxyz0123456789",
                                                     "\t"};
    std::string t;
    const int clase = static_cast<int>(rng() % 4);
    while (t.size() < largo) {
        if (clase == 3) {
            t += static_cast<char>(rng() % 256);
            continue;
        }
        const std::size_t cuantos = clase == 0 ? 4 : clase == 1 ? 8 : kTrozos.size();
        t += kTrozos[rng() % cuantos];
    }
    return t;
}

TEST(Analysis, EveryKernelAndEveryWayOfFeedingItAgreeWithTheRules) {
    std::mt19937 rng(28);
    for (int ronda = 0; ronda < 300; ++ronda) {
        const bool corto = rng() % 3 == 0;
        const std::size_t largo = corto ? rng() % 200 : rng() % 300000;
        const std::string t = textoAlAzar(rng, largo);
        SCOPED_TRACE(ronda);
        const THechos bien = esperado(t);
        iguales(analizar(t), bien);

        // Each kernel on its own, from an odd offset on.
        const std::size_t desde = t.empty() ? 0 : rng() % std::min<std::size_t>(t.size(), 40);
        for (const detail::TNucleoDeAnalisis& n : detail::analisisDisponibles()) {
            SCOPED_TRACE(n.nombre);
            detail::TEstadoDeAnalisis e;
            e.cero = THechos::kNinguno;
            e.finDeArchivo = THechos::kNinguno;
            e.validado = desde;
            std::vector<std::uint32_t> saltos(t.size() + 1);
            const auto* p = reinterpret_cast<const std::uint8_t*>(t.data());
            saltos.resize(n.analizar(p, desde, t.size(), t.size(), saltos.data(), e));
            const THechos parte = esperado(std::string_view(t).substr(desde));
            std::vector<std::uint32_t> corridos;
            for (const std::uint32_t s : parte.saltos) {
                corridos.push_back(static_cast<std::uint32_t>(s + desde));
            }
            EXPECT_EQ(saltos, corridos);
            EXPECT_EQ(e.altos, parte.altos);
            EXPECT_EQ(e.utf8, parte.utf8);
        }

        // Fed as a file is read, in pieces of any size, the buffer moving.
        TAnalisis analisis;
        std::string leido;
        while (leido.size() < t.size()) {
            const std::size_t hasta = rng() % 2 ? 7 : 70000;
            const std::size_t pieza = 1 + rng() % hasta;
            leido.append(t, leido.size(), pieza);
            std::string movido = leido;
            analisis.agregar(movido.data(), movido.size());
        }
        iguales(analisis.terminar(leido.data(), leido.size()), bien);
    }
}

// Beside a read, on a thread of its own, the pass finds what it finds
// alone: while the buffer stays where it is, and after it has been told to
// stop because the buffer is about to move (a file that grew). A read
// given up leaves it to stop.
TEST(Analysis, BesideAReadItFindsTheSameAndStopsBeforeTheBytesMove) {
    std::mt19937 rng(31);
    for (int ronda = 0; ronda < 40; ++ronda) {
        SCOPED_TRACE(ronda);
        const std::string t = textoAlAzar(rng, 1 + rng() % 400000);
        const std::size_t previsto = ronda % 2 == 0 ? t.size() : t.size() / 3;
        std::string leido;
        leido.reserve(previsto + 1);
        TAnalisisAlLado analisis(previsto);
        while (leido.size() < t.size()) {
            const std::size_t pieza =
                std::min<std::size_t>(t.size() - leido.size(), 1 + rng() % 9000);
            if (leido.size() + pieza > leido.capacity()) {
                analisis.detener();
            }
            leido.append(t, leido.size(), pieza);
            analisis.agregar(leido.data(), leido.size());
        }
        iguales(analisis.terminar(leido.data(), leido.size()), esperado(t));
    }
    const std::string t = textoAlAzar(rng, 100000);
    for (std::size_t hasta : {std::size_t{0}, std::size_t{70000}}) {
        TAnalisisAlLado dejado(t.size());
        dejado.agregar(t.data(), hasta);
    }
}

// Each way a character can be right or wrong, at every place across two
// vectors and at the very end, after ASCII or after other characters: the
// vector check judges a byte by the ones before it, which may lie in the
// vector before, or in the piece before.
TEST(Analysis, EveryKindOfUtf8IsJudgedRightWhereverItFalls) {
    const struct {
        const char* bytes;
        bool valido;
    } casos[] = {
        {"\xC3\xB1", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xED\x9F\xBF", true},
        {"\xEE\x80\x80", true},
        {"\xC2\x80", true},
        {"\xC0\x80", false},
        {"\xC1\xBF", false},
        {"\xE0\x9F\xBF", false},
        {"\xED\xA0\x80", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"\x80", false},
        {"\xC3", false},
        {"\xE2\x82", false},
        {"\xF0\x9F\x98", false},
        {"\xC3\xB1\xB1", false},
        {"\xE2\x82\xAC\x80", false},
    };
    std::mt19937 rng(8);
    for (const auto& caso : casos) {
        for (const char* relleno : {"a", "\xC3\xB1"}) {
            for (std::size_t donde = 0; donde <= 140; ++donde) {
                std::string t;
                while (t.size() < donde) {
                    t += relleno;
                }
                t += caso.bytes;
                const bool alFinal = donde == 140;
                while (!alFinal && t.size() < 200) {
                    t += relleno;
                }
                SCOPED_TRACE(testing::Message()
                             << caso.bytes << " at " << donde << " after " << relleno);
                ASSERT_EQ(esUtf8(t), caso.valido);
                for (const detail::TNucleoDeAnalisis& n : detail::analisisDisponibles()) {
                    SCOPED_TRACE(n.nombre);
                    detail::TEstadoDeAnalisis e;
                    e.cero = THechos::kNinguno;
                    e.finDeArchivo = THechos::kNinguno;
                    std::vector<std::uint32_t> saltos(t.size() + 1);
                    n.analizar(reinterpret_cast<const std::uint8_t*>(t.data()), 0, t.size(),
                               t.size(), saltos.data(), e);
                    EXPECT_EQ(e.utf8, caso.valido);
                }
                TAnalisis analisis;
                for (std::size_t leido = 0; leido < t.size();) {
                    leido = std::min(t.size(), leido + 1 + rng() % 80);
                    analisis.agregar(t.data(), leido);
                }
                EXPECT_EQ(analisis.terminar(t.data(), t.size()).utf8, caso.valido);
            }
        }
    }
}

} // namespace
} // namespace tarvex::core
