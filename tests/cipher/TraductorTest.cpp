// The engine: known answers, its failures, the whole-text and chunked paths
// against the per-character reference, and the run report against the
// round trip itself.
#include "cipher/Traductor.h"
#include "tests/cipher/Referencia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using Lineas = std::vector<std::string>;

// The lines of entrada go through one translator in order, so a case can show state carried over a
// line end. Each line of esperado answers the input line at the same index.
struct Caso {
    const char* nombre;
    std::string clave;
    cipher::TModo modo;
    Lineas entrada;
    Lineas esperado;
};

void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Takes ints so that codes above 127 and a 0 byte can be listed; a plain string literal converted
// to std::string would stop at the 0.
std::string bytes(std::initializer_list<int> codigos) {
    std::string s;
    for (const int c : codigos) {
        s.push_back(static_cast<char>(c));
    }
    return s;
}

// Direction of the first character: R lowers it and S raises it, and each later character goes the
// opposite way to the one before.
constexpr cipher::TModo R = cipher::TModo::moResta;
constexpr cipher::TModo S = cipher::TModo::moSuma;

// Three traces. Key 05 in R: the first A is lowered by 0 and stays A, the second is raised by 5 to
// F. Key 9 in S with 248, A, 255: 257 wraps to code 1, A-9 is the character 8, and 264 wraps to
// code 8. Key 1x in R: A takes the 1, the blank passes over the x, and B takes the 1 again.
const Caso kCasos[] = {
    {"OneDigitAlternatesDownAndUp", "1", R, {"ABC"}, {"@CB"}},
    {"ModeTwoStartsUpward", "1", S, {"ABC"}, {"BAD"}},
    {"DigitZeroKeepsCharacterButAdvances", "05", R, {"AA"}, {"AF"}},
    {"OddKeyAlternatesSignOnEachPass", "123", R, {"AAAAAA"}, {"@C>B?D"}},
    {"BlankConsumesPositionAndFlip", "12", R, {"A A"}, {"@ @"}},
    {"WithoutBlankTheSecondDigitAdds", "12", R, {"AA"}, {"@C"}},
    {"ControlCodesPassUnchanged", "9", S, {bytes({1, 9, 31, 32})}, {bytes({1, 9, 31, 32})}},
    {"StateRunsOnAcrossLines", "12", R, {"A", "A"}, {"@", "C"}},
    {"EmptyLineChangesNothing", "12", R, {"A", "", "A"}, {"@", "", "C"}},
    {"ExclamationLoweredByNineGives24", "9", R, {"!"}, {bytes({24})}},
    {"Code255RaisedByOneIsDropped", "1", S, {bytes({255, 'A'})}, {"@"}},
    {"Code246RaisedByNineStaysHigh", "9", S, {bytes({246})}, {bytes({255})}},
    {"Codes247To255WrapToLowCodes", "9", S, {bytes({248, 'A', 255})}, {bytes({1, '8', 8})}},
    {"ByteZeroPassesAndIsDropped", "12", R, {bytes({0, 'A'})}, {"C"}},
    {"NonDigitOnlyUnderBlanksIsNeverRead", "1x", R, {"A B"}, {"@ A"}},
    {"LatinLettersShiftAsBytes", "3", R, {bytes({0xF1, 0xE1})}, {bytes({0xEE, 0xE4})}},
};

class KnownAnswer : public testing::TestWithParam<Caso> {};

// Two translators are needed because each carries its own position and mode; with a shared one the
// second path would start where the first ended.
TEST_P(KnownAnswer, WholeLineAndPerCharacterPathsGiveTheExpectedLines) {
    const Caso& caso = GetParam();
    cipher::TTraductor rapido;
    cipher::TTraductor referencia;
    rapido.Iniciar(caso.clave, caso.modo);
    referencia.Iniciar(caso.clave, caso.modo);
    Lineas porLinea;
    Lineas porCaracter;
    for (const std::string& linea : caso.entrada) {
        porLinea.emplace_back();
        rapido.TraducirLinea(linea, porLinea.back());
        porCaracter.emplace_back();
        test::traducirPorCaracter(referencia, linea, porCaracter.back());
    }
    EXPECT_EQ(porLinea, caso.esperado);
    EXPECT_EQ(porCaracter, caso.esperado);
    EXPECT_EQ(rapido.PosicionClave(), referencia.PosicionClave());
    EXPECT_EQ(rapido.ModoActual(), referencia.ModoActual());
}

INSTANTIATE_TEST_SUITE_P(Cipher, KnownAnswer, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.nombre);
                         });

TEST(Cipher, IniciarResetsPositionAndModeAndKeepsTheKeyAsTyped) {
    cipher::TTraductor t;
    t.Iniciar("12a", cipher::TModo::moSuma);
    std::string salida;
    t.TraducirLinea("AB", salida);
    EXPECT_EQ(t.PosicionClave(), 3U);
    EXPECT_EQ(t.ModoActual(), cipher::TModo::moSuma);
    // Restarting in the middle of a key must go back to position 1 and take the new mode. The
    // letter in the key is accepted here because a key character is checked only when a digit is
    // needed.
    t.Iniciar("12a", cipher::TModo::moResta);
    EXPECT_EQ(t.Clave(), "12a");
    EXPECT_EQ(t.PosicionClave(), 1U);
    EXPECT_EQ(t.ModoActual(), cipher::TModo::moResta);
}

TEST(Cipher, SalidaIsAppendedToNotCleared) {
    cipher::TTraductor t;
    t.Iniciar("1", cipher::TModo::moResta);
    std::string salida = "prefijo:";
    t.TraducirLinea("B", salida);
    EXPECT_EQ(salida, "prefijo:A");
}

TEST(Cipher, NonDigitKeyCharacterReachedFailsWithItsMessage) {
    // The digit 1 lowers A to @, then B asks for the second key character and fails. The blank
    // shows that a key is not trimmed, and F1 that a character above 127 reaches the message as it
    // is.
    for (const char malo : {'x', ' ', '-', '$', '\xF1'}) {
        cipher::TTraductor t;
        t.Iniciar(std::string("1") + malo, cipher::TModo::moResta);
        std::string salida;
        try {
            t.TraducirLinea("AB", salida);
            FAIL() << "no failure for key character " << malo;
        } catch (const cipher::EClaveNoNumerica& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + malo + "' is not a valid integer value");
            EXPECT_EQ(e.caracterClave(), malo);
            EXPECT_EQ(e.posicionEnLaClave(), 2U);
        }
        EXPECT_EQ(salida, "@");
    }
}

TEST(Cipher, FailureAtKthCharacterKeepsEarlierResultsAndDoesNotAdvance) {
    // Long enough that the failure falls well inside the whole-line path's
    // blocks, not at their start.
    const std::string clave = std::string(9999, '1') + "x";
    std::string linea(12000, 'B');
    linea[0] = static_cast<char>(0xFF); // raised by nothing: mode "(1)" lowers it

    for (const bool porLinea : {true, false}) {
        cipher::TTraductor t;
        t.Iniciar(clave, cipher::TModo::moResta);
        std::string salida = "<";
        EXPECT_THROW(porLinea ? t.TraducirLinea(linea, salida)
                              : test::traducirPorCaracter(t, linea, salida),
                     cipher::EClaveNoNumerica);
        // One byte for the < and one for each of the 9999 characters that had a digit; none of
        // them gives 0, so none is left out. The first is FF-1=FE, then B goes alternately up to C
        // and down to A.
        ASSERT_EQ(salida.size(), 1 + 9999U);
        EXPECT_EQ(salida[0], '<');
        EXPECT_EQ(static_cast<unsigned char>(salida[1]), 0xFE);
        EXPECT_EQ(salida[2], 'C');
        EXPECT_EQ(salida[3], 'A');
        EXPECT_EQ(t.PosicionClave(), 10000U);
        EXPECT_EQ(t.ModoActual(), cipher::TModo::moSuma); // character 10000 is even-numbered
    }
}

TEST(Cipher, FailingCharacterLeavesStateWhereItWas) {
    cipher::TTraductor t;
    t.Iniciar("11x", cipher::TModo::moResta);
    EXPECT_EQ(t.TraducirCaracter('A'), '@');
    EXPECT_EQ(t.TraducirCaracter('B'), 'C');
    EXPECT_THROW(t.TraducirCaracter('C'), cipher::EClaveNoNumerica);
    // The failed call must change nothing. Two successful characters have moved the position to 3
    // and flipped the mode twice, back to moResta.
    EXPECT_EQ(t.PosicionClave(), 3U);
    EXPECT_EQ(t.ModoActual(), cipher::TModo::moResta);
    EXPECT_EQ(t.TraducirCaracter(' '), ' '); // blanks still pass the bad position
    EXPECT_EQ(t.PosicionClave(), 1U);
}

TEST(Cipher, EveryByteHasAResult) {
    for (const cipher::TModo modo : {cipher::TModo::moResta, cipher::TModo::moSuma}) {
        for (int d = 0; d <= 9; ++d) {
            for (int c = 0; c < 256; ++c) {
                cipher::TTraductor t;
                t.Iniciar(std::string(1, static_cast<char>('0' + d)), modo);
                const int desplazamiento = modo == cipher::TModo::moSuma ? d : -d;
                // The lowest lowered result is 33-9=24, so only raising can wrap, as 250+7 does to
                // 1. A result of 0 is returned as such here; leaving it out is up to whoever
                // collects the characters.
                const int esperado = c >= 33 ? (c + desplazamiento + 256) % 256 : c;
                EXPECT_EQ(t.TraducirCaracter(static_cast<std::uint8_t>(c)), esperado)
                    << "c=" << c << " d=" << d;
            }
        }
    }
}

TEST(Cipher, EmptyKeyIsRefusedAndNoRunMeansNoKeyToRead) {
    cipher::TTraductor t;
    EXPECT_THROW(t.Iniciar("", cipher::TModo::moResta), std::invalid_argument);
    std::string salida;
    // After the refused Iniciar there is no key, but a blank and a tab need no digit and pass.
    // Only the A asks for one, and that throws.
    t.TraducirLinea(" \t", salida);
    EXPECT_EQ(salida, " \t");
    EXPECT_THROW(t.TraducirLinea("A", salida), std::logic_error);
}

// ---- Whole texts and the run report ----

// Random runs: keys sometimes with a non-digit, lines of any byte but the
// breaks, of all lengths around the engine's blocks.
std::string claveAlAzar(std::mt19937& rng) {
    // Most keys have at most 70 characters and wrap many times in a long line; about one in eight
    // can reach 9000. Intruders come in about a third of the keys, one character in fifty, so a
    // run may get far before it fails.
    const std::size_t n = rng() % 8 == 0 ? 1 + rng() % 9000 : 1 + rng() % 70;
    const bool conIntrusos = rng() % 3 == 0;
    std::string clave;
    for (std::size_t i = 0; i < n; ++i) {
        const bool intruso = conIntrusos && rng() % 50 == 0;
        clave.push_back(intruso ? "x -$"[rng() % 4] : static_cast<char>('0' + rng() % 10));
    }
    return clave;
}

std::string lineaAlAzar(std::mt19937& rng) {
    const std::size_t largo = rng() % 5 == 0 ? rng() % 20000 : rng() % 130;
    // Drawn once per line, so a whole line of kind 1 needs no digit and runs over bad key
    // characters without failing.
    const unsigned tipo = rng() % 4;
    std::string linea(largo, '\0');
    for (char& c : linea) {
        switch (tipo) {
        case 0: // every byte
            c = static_cast<char>(rng() % 256);
            break;
        case 1: // control codes and blanks, which pass a bad key character
            c = static_cast<char>(rng() % 33);
            break;
        default: // words
            c = static_cast<char>(rng() % 10 == 0 ? ' ' : 'a' + rng() % 26);
            break;
        }
        // A break inside a line would split it once the text is joined, and the list of lines
        // would no longer describe the text.
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return linea;
}

// The lines joined with breaks of every kind, and what the engine must give
// for them: each translated line followed by CR LF.
std::string unirConSaltosAlAzar(const Lineas& lineas, std::mt19937& rng) {
    std::string texto;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        texto += lineas[i];
        // The last line may go without its break, unless it is empty and
        // would then be no line at all.
        if (i + 1 == lineas.size() && !lineas[i].empty() && rng() % 2 == 0) {
            break;
        }
        std::string salto = std::vector<std::string>{"\r\n", "\n", "\r"}[rng() % 3];
        // This arises for an empty line after a lone CR: CR LF would be read as one pair and the
        // line would vanish, while CR CR LF is two breaks.
        if (salto == "\n" && texto.ends_with('\r')) {
            salto = "\r\n"; // an LF right after a lone CR would join it
        }
        texto += salto;
    }
    return texto;
}

using Corrida = test::TCorrida;
using test::correr;

TEST(CipherText, EveryPathGivesWhatTheReferenceGivesOnRandomRuns) {
    int fallidas = 0;
    for (unsigned semilla = 1; semilla <= 300; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = claveAlAzar(rng);
        const cipher::TModo modo = rng() % 2 == 0 ? cipher::TModo::moResta : cipher::TModo::moSuma;
        Lineas lineas(rng() % 12);
        for (std::string& linea : lineas) {
            linea = lineaAlAzar(rng);
        }
        const std::string texto = unirConSaltosAlAzar(lineas, rng);
        const Corrida referencia = test::textoPorCaracter(clave, modo, lineas);

        const Corrida porLinea =
            correr(clave, modo, [&](cipher::TTraductor& t, std::string& salida) {
                for (const std::string& linea : lineas) {
                    t.TraducirLinea(linea, salida);
                    salida += "\r\n";
                }
            });
        const Corrida entero = correr(clave, modo, [&](cipher::TTraductor& t, std::string& salida) {
            t.traducirTexto(texto, salida);
        });
        // In chunks of any size, into buffers of any size: a break split
        // across two chunks and a full buffer must change nothing.
        const std::size_t trozo = 1 + rng() % 300;
        // A translated break takes two bytes, so 2 is the smallest buffer that can hold one;
        // terminarTexto writes into the same buffer.
        const std::size_t capacidad = 2 + rng() % 100;
        const Corrida aTrozos =
            correr(clave, modo, [&](cipher::TTraductor& t, std::string& salida) {
                std::string buffer(capacidad, '\0');
                for (std::size_t i = 0; i < texto.size(); i += trozo) {
                    std::string_view resto = std::string_view(texto).substr(i, trozo);
                    // A call may take less than it is offered when the buffer fills, so the
                    // remainder is offered again until the chunk is used up. Position, mode and a
                    // break split between chunks have to live in t between calls, since nothing
                    // else here keeps them.
                    while (!resto.empty()) {
                        const auto hecho = t.traducirTrozo(resto, buffer.data(), buffer.size());
                        salida.append(buffer, 0, hecho.escritos);
                        resto.remove_prefix(hecho.leidos);
                    }
                }
                // Ends a last line that had no break. The returned count is 0 when there is
                // nothing to end, as for an empty text.
                salida.append(buffer, 0, t.terminarTexto(buffer.data()));
            });
        if (referencia.error) {
            // The text paths build their output apart; what they had done by
            // the failure is of no use to anyone.
            ++fallidas;
            for (const Corrida* c : {&porLinea, &entero, &aTrozos}) {
                Corrida sinSalida = *c;
                // With the reference's output copied in, the comparison covers only error,
                // position, mode and report.
                sinSalida.salida = referencia.salida;
                ASSERT_EQ(sinSalida, referencia) << "seed " << semilla;
            }
            // Lines end at different calls in the line path: all but the
            // failing line's own result is there.
            ASSERT_TRUE(porLinea.salida.starts_with(
                referencia.salida.substr(0, referencia.salida.rfind("\r\n") + 2)))
                << "seed " << semilla;
            continue;
        }
        ASSERT_EQ(porLinea, referencia) << "seed " << semilla;
        ASSERT_EQ(entero, referencia) << "seed " << semilla;
        ASSERT_EQ(aTrozos, referencia) << "seed " << semilla;
    }
    // Both the failing and the clean runs must have been exercised.
    EXPECT_GT(fallidas, 20);
    EXPECT_LT(fallidas, 280);
}

// A long text goes through in pieces, so that whoever waits hears how far
// it has got: the pieces must not show in the result, not even a CR LF
// pair split between two of them, nor lone breaks that make it grow.
TEST(CipherText, ALongTextGivesTheSameInPiecesAndTellsHowFarItIs) {
    constexpr std::size_t kPieza = cipher::TTraductor::kPieza;
    std::mt19937 rng(7);
    std::string texto(2 * kPieza + 1000, 'a');
    for (char& c : texto) {
        c = static_cast<char>(' ' + rng() % 95);
    }
    for (std::size_t i = 50; i < texto.size(); i += 4000) {
        texto[i] = rng() % 2 == 0 ? '\n' : '\r';
    }
    // Makes the CR the last byte of the first piece and the LF the first byte of the second; the
    // loop above puts in single breaks 4000 apart and does not ensure a split pair.
    texto[kPieza - 1] = '\r';
    texto[kPieza] = '\n';

    const Corrida deUnaVez =
        correr("4721", cipher::TModo::moResta, [&](cipher::TTraductor& t, std::string& salida) {
            // Twice the text would suffice even for nothing but lone breaks; the last 2 bytes are
            // for the CR LF that terminarTexto may add.
            std::string buffer(2 * texto.size() + 2, '\0');
            const auto hecho = t.traducirTrozo(texto, buffer.data(), buffer.size());
            ASSERT_EQ(hecho.leidos, texto.size());
            salida.assign(buffer, 0, hecho.escritos);
            salida.append(buffer.data() + hecho.escritos,
                          t.terminarTexto(buffer.data() + hecho.escritos));
        });
    // What each step says is written must be the translation's for good:
    // a caller looks at it there and then.
    std::vector<std::size_t> avances;
    // Text already in salida shows that a.escritos counts from the start of the string and not
    // from the start of this translation.
    std::string vistos = "antes";
    const Corrida aPiezas =
        correr("4721", cipher::TModo::moResta, [&](cipher::TTraductor& t, std::string& salida) {
            salida = vistos;
            t.traducirTexto(texto, salida, [&](cipher::TTraductor::TAvance a) {
                avances.push_back(a.leidos);
                // Copies only what is new since the last step. If a later step rewrote bytes
                // already announced, vistos would differ from the final output.
                vistos.append(salida, vistos.size(), a.escritos - vistos.size());
            });
            // Picks up whatever was written after the last step, such as the break that ends an
            // unfinished last line.
            vistos.append(salida, vistos.size());
            // Removes the five characters of antes, which the single-call run does not have.
            salida.erase(0, 5);
        });
    EXPECT_EQ(aPiezas, deUnaVez);
    EXPECT_EQ(vistos, "antes" + deUnaVez.salida);
    EXPECT_GE(avances.size(), 3U);
    EXPECT_TRUE(std::is_sorted(avances.begin(), avances.end()));
    EXPECT_EQ(avances.back(), texto.size());
}

TEST(CipherText, LinesAndBreaksAsTheMemoHoldsThem) {
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"", ""},
        {"AB", "@D\r\n"},
        {"A\r\nB", "@\r\nD\r\n"},
        {"A\nB\n", "@\r\nD\r\n"},
        {"A\rB\r", "@\r\nD\r\n"},
        {"A\r\n\r\n", "@\r\n\r\n"},
        {"\n\r", "\r\n\r\n"},
    };
    for (const auto& caso : casos) {
        cipher::TTraductor t;
        // Breaks take no key digit: in A LF B, A is lowered by 1 to @ and B is raised by 2 to D,
        // just as in AB. Each line end comes out as CR LF, including one missing at the end of the
        // text, and LF CR counts as two ends.
        t.Iniciar("12", cipher::TModo::moResta);
        std::string salida = "<";
        t.traducirTexto(caso.texto, salida);
        EXPECT_EQ(salida, std::string("<") + caso.esperado) << caso.texto;
    }
}

TEST(CipherText, AFailureSaysWhichLineAndHowFar) {
    cipher::TTraductor t;
    t.Iniciar("1111x", cipher::TModo::moResta);
    std::string salida;
    EXPECT_THROW(t.traducirTexto("ab\ncd!\r\nmore", salida), cipher::EClaveNoNumerica);
    const cipher::TInforme& informe = t.informe();
    EXPECT_EQ(informe.fallo, (cipher::TPosicion{2, 3}));
    EXPECT_EQ(informe.inicioDeLineaDelFallo, 3U);
    EXPECT_TRUE(informe.bajado);
    EXPECT_EQ(informe.traducidos, 4U);
}

// perdidos does not count dropped characters, while primero includes them: in RaisedTo0, 255+1
// gives 0, so perdidos is 0 and primero equals quitado. In LostThenQuitado, ! falls to 24 and
// 247+9 wraps to 0. bajado stays false in NoneLoweredInModeTwo because each lowering turn meets a
// blank.
TEST(CipherReport, TellsWhatTheWayBackLoses) {
    const struct {
        const char* nombre;
        std::string clave;
        cipher::TModo modo;
        std::string texto;
        std::size_t perdidos;
        cipher::TPosicion primero;
        cipher::TPosicion quitado;
        bool bajado;
    } casos[] = {
        {"Nothing", "5", R, "Hola\r\n\r\nmundo", 0, {}, {}, true},
        {"LoweredBelow33", "9", R, "ab\n!", 1, {2, 1}, {}, true},
        {"RaisedPast255ToALowCode", "9", S, "xy\xF8", 1, {1, 3}, {}, true},
        {"RaisedTo0", "19", S, "ab\r\n\xFF", 0, {2, 1}, {2, 1}, true},
        {"LostThenQuitado", "9", R, "!\xF7z!", 1, {1, 1}, {1, 2}, true},
        {"AByte0OfTheText", "1", S, std::string("a\0b", 3), 0, {1, 2}, {1, 2}, false},
        {"NoneLoweredInModeTwo", "1", S, "a a a", 0, {}, {}, false},
        {"FarIntoALongLine", "9", R, std::string(5000, 'x') + "!", 1, {1, 5001}, {}, true},
    };
    for (const auto& caso : casos) {
        cipher::TTraductor t;
        t.Iniciar(caso.clave, caso.modo);
        std::string salida;
        t.traducirTexto(caso.texto, salida);
        const cipher::TInforme& i = t.informe();
        EXPECT_EQ(i.perdidos, caso.perdidos) << caso.nombre;
        EXPECT_EQ(i.primerPerdido, caso.primero) << caso.nombre;
        EXPECT_EQ(i.quitado, caso.quitado) << caso.nombre;
        EXPECT_EQ(i.bajado, caso.bajado) << caso.nombre;
        EXPECT_EQ(i.vuelve(), !caso.primero) << caso.nombre;
    }
}

TEST(CipherReport, IsSilentExactlyWhenTheRoundTripGivesTheTextBack) {
    int exactas = 0;
    int conQuitado = 0;
    for (unsigned semilla = 1; semilla <= 1500; ++semilla) {
        std::mt19937 rng(semilla);
        const std::string clave = test::claveDeDigitos(rng, 12);
        const cipher::TModo modo = rng() % 2 == 0 ? cipher::TModo::moResta : cipher::TModo::moSuma;
        // Mostly text that comes back, now and then a byte that does not.
        Lineas lineas(rng() % 8);
        const unsigned raros = rng() % 3 == 0 ? 0 : 1 + rng() % 400;
        for (std::string& linea : lineas) {
            linea.resize(rng() % 5 == 0 ? rng() % 9000 : rng() % 90);
            for (char& c : linea) {
                const bool raro = raros != 0 && rng() % 1000 < raros;
                // Codes 42 to 241 come back under any digit: 42-9 is 33 and 241+9 is 250. Only the
                // raro bytes can be lost, and raros sets how many in a thousand there are.
                c = raro ? static_cast<char>(rng() % 256) : static_cast<char>(42 + rng() % 200);
                c = c == '\r' || c == '\n' ? '_' : c;
            }
        }
        std::string esperado;
        for (const std::string& linea : lineas) {
            esperado += linea + "\r\n";
        }

        cipher::TTraductor t;
        t.Iniciar(clave, modo);
        std::string ida;
        t.traducirTexto(unirConSaltosAlAzar(lineas, rng), ida);
        // Copied before t is restarted for the way back, so that it keeps describing the first
        // run.
        const cipher::TInforme informe = t.informe();
        t.Iniciar(clave, cipher::otroModo(modo));
        std::string deVuelta;
        // The way back finds the same lines because no shift can make a break: lowering gives 24
        // or more, and raising past 255 gives 0 to 8, never 10 or 13.
        t.traducirTexto(ida, deVuelta);
        const test::TVuelta v = test::vueltaPorCaracter(clave, modo, lineas);
        ASSERT_EQ(informe.vuelve(), deVuelta == esperado) << "seed " << semilla;
        ASSERT_EQ(informe.primerPerdido, v.primero) << "seed " << semilla;
        ASSERT_EQ(informe.quitado, v.quitado) << "seed " << semilla;
        // From the first dropped character on, the way back is out of step with the key, so losses
        // are counted only before it.
        ASSERT_EQ(informe.perdidos, v.antes) << "seed " << semilla;
        exactas += informe.vuelve() ? 1 : 0;
        conQuitado += informe.quitado ? 1 : 0;
    }
    // Without these bounds the loop could pass on texts that all ended the same way.
    EXPECT_GT(exactas, 200);
    EXPECT_GT(conQuitado, 200);
}

} // namespace
} // namespace tarvex
