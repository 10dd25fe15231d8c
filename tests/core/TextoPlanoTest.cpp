// How the program reads a text: the memo's form of it, where a byte 0 ends
// it, and its lines.
#include "core/TextoPlano.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvex {
namespace {

using namespace std::string_literals;

// A text already in the memo's form is taken as it is; the check must agree
// with the conversion exactly.
TEST(TextRules, ATextIsInTheMemosFormExactlyWhenTheConversionLeavesIt) {
    for (const std::string& texto :
         {""s, "uno"s, "uno\r\ndos\r\n"s, "\r\n\r\n"s, "uno\ndos"s, "uno\rdos"s, "\r"s, "\n"s,
          "a\r\r\n"s, "a\r\n\n"s, "a\0b"s, "\0"s, "fin\r"s}) {
        EXPECT_EQ(core::esTextoDeMemo(texto), core::textoDeMemo(texto) == texto)
            << testing::PrintToString(texto);
    }
}

TEST(TextRules, AByte0EndsTheTextAndIsPlacedInTheMemosLines) {
    const struct {
        std::string bytes;
        std::string texto;
        cipher::TPosicion corte;
    } casos[] = {
        {"sin cero", "sin cero", {}},
        {"\0resto"s, "", {1, 1}},
        {"ab\0cd"s, "ab", {1, 3}},
        {"uno\r\ndos\ntres\rcu\0atro"s, "uno\r\ndos\r\ntres\r\ncu", {4, 3}},
        {"ab\r\0"s, "ab\r\n", {2, 1}},
        {"ab\r\n\0"s, "ab\r\n", {2, 1}},
        {"\n\n\0\0"s, "\r\n\r\n", {3, 1}},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(core::textoDeMemo(caso.bytes), caso.texto) << caso.bytes;
        EXPECT_EQ(core::corteEnCero(caso.bytes), caso.corte) << caso.bytes;
    }
}

TEST(TextRules, TheLineAtAnOffsetAndTheLastLine) {
    const std::string texto = "uno\r\ndos\r\n\r\ntres";
    EXPECT_EQ(core::lineaDesde(texto, 0), "uno");
    EXPECT_EQ(core::lineaDesde(texto, 5), "dos");
    EXPECT_EQ(core::lineaDesde(texto, 10), "");
    EXPECT_EQ(core::lineaDesde(texto, 12), "tres");
    const struct {
        const char* texto;
        std::optional<std::string_view> ultima;
    } casos[] = {
        {"", std::nullopt}, {"a", "a"}, {"a\r\n", "a"}, {"a\r\nb", "b"}, {"a\r\n\r\n", ""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(core::ultimaLineaDeMemo(caso.texto), caso.ultima) << caso.texto;
    }
}

} // namespace
} // namespace tarvex
