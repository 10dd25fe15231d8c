/*
 * Checks that a memo keeps its text as bytes of a one-byte code page, with lines separated by CR
 * LF, and that the conversions to and from Qt strings agree with that. Text goes in through
 * SetText, the Lines() view, the keyboard or the clipboard, and is read back with Text(). Lines
 * are counted over that same text, so adding one changes what Text() returns. The code page tests
 * call the conversion functions directly, without a widget.
 */
#include "memo/Memo.h"
#include "core/Utf8.h"
#include "rtl/Ansi.h"
#include "tests/apoyo/Ventanas.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using core::TCodificacion;
using memo::TMemo;

TEST(MemoLines, CountsRealLinesNotTheEmptyOneAfterAFinalBreak) {
    const struct {
        std::string texto;
        int lineas;
    } casos[] = {
        {"", 0},     {"uno\r\ndos\r\ntres\r\n", 3}, {"uno\r\ndos\r\ntres", 3},
        {"\r\n", 1}, {"uno\r\n\r\ntres", 3},        {"uno\r\n\r\n", 2},
    };
    // A break ends a line rather than opening another: "uno\r\n\r\n" is "uno" and one empty line,
    // so 2, while text with no final break still counts its last line.
    for (const auto& caso : casos) {
        TMemo memo;
        memo.SetText(caso.texto);
        EXPECT_EQ(memo.Lines().Count(), caso.lineas) << caso.texto;
        EXPECT_EQ(memo.Text(), caso.texto);
    }
}

TEST(MemoLines, ALongLineIsOneLineHoweverItWraps) {
    TMemo memo;
    memo.resize(120, 200);
    const std::string larga(5000, 'x');
    memo.SetText(larga + "\r\ncorta");
    EXPECT_EQ(memo.Lines().Count(), 2);
    EXPECT_EQ(memo.Lines().Get(0), larga);
    EXPECT_EQ(memo.Lines().Get(1), "corta");
}

TEST(MemoLines, AddPutsTheBreakWhereTheTextNeedsIt) {
    const struct {
        std::string antes;
        std::string despues;
    } casos[] = {
        {"", "nueva\r\n"},
        {"vieja\r\n", "vieja\r\nnueva\r\n"},
        {"vieja", "vieja\r\nnueva"},
    };
    for (const auto& caso : casos) {
        TMemo memo;
        memo.SetText(caso.antes);
        // Add keeps the text's own ending: after "vieja" the break goes before the new line and
        // none follows it, while an empty or already broken text gets the break after it.
        memo.Lines().Add("nueva");
        EXPECT_EQ(memo.Text(), caso.despues) << caso.antes;
    }
    TMemo memo;
    for (const char* linea : {"a", "", "c"}) {
        memo.Lines().Add(linea);
    }
    EXPECT_EQ(memo.Text(), "a\r\n\r\nc\r\n");
    EXPECT_EQ(memo.Lines().Count(), 3);
    memo.Lines().Clear();
    EXPECT_EQ(memo.Text(), "");
}

TEST(MemoLines, EveryByteButCrAndLfSurvivesAMemo) {
    std::string todos;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            todos.push_back(static_cast<char>(b));
        }
    }
    TMemo memo;
    memo.SetText(todos + "\r\n" + todos);
    EXPECT_EQ(memo.Text(), todos + "\r\n" + todos);
    EXPECT_EQ(memo.Lines().Get(1), todos);
    memo.Lines().Add(todos);
    EXPECT_EQ(memo.Lines().Get(2), todos);
}

TEST(MemoLines, TextStopsAtTheFirstByteZeroAndLoneBreaksBreakLines) {
    TMemo memo;
    // The explicit length of 13 carries the zero byte into the string; a plain literal would
    // already end at "antes".
    memo.SetText(std::string("antes\0despues", 13));
    EXPECT_EQ(memo.Text(), "antes");
    memo.SetText("a\rb\nc");
    EXPECT_EQ(memo.Text(), "a\r\nb\r\nc");
}

TEST(CodePage, CharactersOutsideItBecomeQuestionMarks) {
    // The last character outside the page is a surrogate pair in UTF-16, yet it gives one question
    // mark, not two.
    EXPECT_EQ(rtl::qstringAAnsi(u"a€ñ\u4E2D\U0001F600z"), "a\x80\xF1??z");
    EXPECT_EQ(rtl::ansiAQString("\x81\x8D\x8F\x90\x9D"),
              QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(rtl::qstringAAnsi(rtl::ansiAQString(byte)), byte) << b;
    }
}

// A memo takes bytes for UTF-8 exactly when they decode and encode back to
// themselves, checked on random runs of the bytes that UTF-8 is made of.
TEST(CodePage, BytesAreUtf8ExactlyWhenTheyComeBackFromDecoding) {
    std::mt19937 azar(11);
    const unsigned char piezas[] = {'a',  0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                    0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int vez = 0; vez < 20000; ++vez) {
        std::string bytes(1 + azar() % 6, 'a');
        for (char& b : bytes) {
            b = static_cast<char>(piezas[azar() % std::size(piezas)]);
        }
        const QString decodificado = QString::fromUtf8(bytes.data(), std::ssize(bytes));
        // Malformed bytes decode to U+FFFD, which encodes as EF BF BD, so the round trip differs
        // from the input.
        EXPECT_EQ(core::esUtf8(bytes), decodificado.toUtf8().toStdString() == bytes)
            << testing::PrintToString(bytes);
    }
}

TEST(CodePage, TypedAndPastedTextIsHeldInTheCodePage) {
    TMemo memo;
    memo.show();
    test::teclear(&memo, QString::fromUtf16(u"añ\u4E2D"));
    EXPECT_EQ(memo.Text(), "a\xF1?");
    QApplication::clipboard()->setText(QString::fromUtf16(u"\u03A9x\ny"));
    memo.paste();
    EXPECT_EQ(memo.Text(), "a\xF1??x\r\ny");
    memo.selectAll();
    EXPECT_EQ(memo.textoSeleccionado(), QString::fromUtf16(u"añ??x\ny"));
}

} // namespace
} // namespace tarvex
