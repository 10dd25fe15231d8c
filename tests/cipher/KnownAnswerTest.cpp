/*
 * Checks TTraductor against fixed answers. A character of 33 or more is lowered or raised by the
 * current key digit; after each translated character the key moves on and the direction flips, and
 * a result of 0 is left out of the line. The table cases run through two translators, one fed
 * whole lines and one fed single characters through test::traducirPorCaracter, and both must agree
 * on output, key position and mode. The other tests cover restarting, appending, bad key
 * characters and the empty key. Iniciar has to succeed before any character that needs a digit.
 */
#include "Referencia.h"
#include "Traductor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex {
namespace {

using Lineas = std::vector<std::string>;

// nombre ends up in the GoogleTest case name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct Caso {
    const char* nombre;
    std::string clave;
    TModo modo;
    Lineas entrada;
    Lineas esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nombre;
}

std::string bytes(std::initializer_list<int> codigos) {
    std::string s;
    for (const int c : codigos) {
        s.push_back(static_cast<char>(c));
    }
    return s;
}

constexpr TModo R = TModo::moResta;
constexpr TModo S = TModo::moSuma;

// Trace of OddKeyAlternatesSignOnEachPass: key 123 in moResta turns six As into A-1=@, A+2=C,
// A-3=>, then A+1=B, A-2=?, A+3=D. With three digits the sign of a digit changes on each pass; a
// key of even length would give each digit a fixed sign.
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

TEST_P(KnownAnswer, WholeLineAndPerCharacterPathsGiveTheExpectedLines) {
    const Caso& caso = GetParam();
    TTraductor rapido;
    TTraductor referencia;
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
    // Equal output alone would not show a difference in state, for example after a trailing blank,
    // so position and mode are compared too.
    EXPECT_EQ(rapido.PosicionClave(), referencia.PosicionClave());
    EXPECT_EQ(rapido.ModoActual(), referencia.ModoActual());
}

INSTANTIATE_TEST_SUITE_P(Cipher, KnownAnswer, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.nombre);
                         });

TEST(Cipher, IniciarResetsPositionAndModeAndKeepsTheKeyAsTyped) {
    TTraductor t;
    t.Iniciar("12a", TModo::moSuma);
    std::string salida;
    t.TraducirLinea("AB", salida);
    // Two characters move the position from 1 to 3 and flip the mode twice, back to moSuma. The
    // letter in the key is next but has not been read, so nothing has failed.
    EXPECT_EQ(t.PosicionClave(), 3U);
    EXPECT_EQ(t.ModoActual(), TModo::moSuma);
    t.Iniciar("12a", TModo::moResta);
    EXPECT_EQ(t.Clave(), "12a");
    EXPECT_EQ(t.PosicionClave(), 1U);
    EXPECT_EQ(t.ModoActual(), TModo::moResta);
}

TEST(Cipher, SalidaIsAppendedToNotCleared) {
    TTraductor t;
    t.Iniciar("1", TModo::moResta);
    std::string salida = "prefijo:";
    t.TraducirLinea("B", salida);
    EXPECT_EQ(salida, "prefijo:A");
}

TEST(Cipher, NonDigitKeyCharacterReachedFailsWithItsMessage) {
    for (const char malo : {'x', ' ', '-', '$', '\xF1'}) {
        TTraductor t;
        t.Iniciar(std::string("1") + malo, TModo::moResta);
        std::string salida;
        try {
            // A takes the digit 1 and gives @; B then needs the bad character. The @ must survive
            // the exception.
            t.TraducirLinea("AB", salida);
            FAIL() << "no failure for key character " << malo;
        } catch (const EClaveNoNumerica& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + malo + "' is not a valid integer value");
            EXPECT_EQ(e.caracterClave(), malo);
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
        TTraductor t;
        t.Iniciar(clave, TModo::moResta);
        std::string salida = "<";
        EXPECT_THROW(porLinea ? t.TraducirLinea(linea, salida)
                              : test::traducirPorCaracter(t, linea, salida),
                     EClaveNoNumerica);
        // The 1 is the < already in salida. The 9999 characters that had a digit each leave one
        // byte, because none of them gives 0.
        ASSERT_EQ(salida.size(), 1 + 9999U);
        EXPECT_EQ(salida[0], '<');
        EXPECT_EQ(static_cast<unsigned char>(salida[1]), 0xFE);
        EXPECT_EQ(salida[2], 'C');
        EXPECT_EQ(salida[3], 'A');
        EXPECT_EQ(t.PosicionClave(), 10000U);
        EXPECT_EQ(t.ModoActual(), TModo::moSuma); // character 10000 is even-numbered
    }
}

TEST(Cipher, FailingCharacterLeavesStateWhereItWas) {
    TTraductor t;
    t.Iniciar("11x", TModo::moResta);
    EXPECT_EQ(t.TraducirCaracter('A'), '@');
    EXPECT_EQ(t.TraducirCaracter('B'), 'C');
    EXPECT_THROW(t.TraducirCaracter('C'), EClaveNoNumerica);
    EXPECT_EQ(t.PosicionClave(), 3U);
    EXPECT_EQ(t.ModoActual(), TModo::moResta);
    EXPECT_EQ(t.TraducirCaracter(' '), ' '); // blanks still pass the bad position
    EXPECT_EQ(t.PosicionClave(), 1U);
}

TEST(Cipher, EveryByteHasAResult) {
    for (const TModo modo : {TModo::moResta, TModo::moSuma}) {
        for (int d = 0; d <= 9; ++d) {
            for (int c = 0; c < 256; ++c) {
                TTraductor t;
                t.Iniciar(std::string(1, static_cast<char>('0' + d)), modo);
                const int desplazamiento = modo == TModo::moSuma ? d : -d;
                // Lowering never wraps, since 33-9 is 24. Raising can wrap from 247 up: 247+9 is
                // 256, which gives 0, and TraducirCaracter returns that 0 instead of leaving it
                // out.
                const int esperado = c >= 33 ? (c + desplazamiento + 256) % 256 : c;
                EXPECT_EQ(t.TraducirCaracter(static_cast<std::uint8_t>(c)), esperado)
                    << "c=" << c << " d=" << d;
            }
        }
    }
}

TEST(Cipher, EmptyKeyIsRefusedAndNoRunMeansNoKeyToRead) {
    TTraductor t;
    EXPECT_THROW(t.Iniciar("", TModo::moResta), std::invalid_argument);
    std::string salida;
    t.TraducirLinea(" \t", salida);
    EXPECT_EQ(salida, " \t");
    EXPECT_THROW(t.TraducirLinea("A", salida), std::logic_error);
}

} // namespace
} // namespace tarvex
