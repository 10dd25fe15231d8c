#include "memo/Memo.h"
#include "core/Utf8.h"
#include "rtl/Ansi.h"
#include "tests/apoyo/Ventanas.h"
#include "vcl/Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using core::TCodificacion;
using memo::TMemo;
using vcl::TEdit;

TEST(MemoLines, CountsRealLinesNotTheEmptyOneAfterAFinalBreak) {
    const struct {
        std::string texto;
        int lineas;
    } casos[] = {
        {"", 0},     {"uno\r\ndos\r\ntres\r\n", 3}, {"uno\r\ndos\r\ntres", 3},
        {"\r\n", 1}, {"uno\r\n\r\ntres", 3},        {"uno\r\n\r\n", 2},
    };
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
    memo.SetText(std::string("antes\0despues", 13));
    EXPECT_EQ(memo.Text(), "antes");
    memo.SetText("a\rb\nc");
    EXPECT_EQ(memo.Text(), "a\r\nb\r\nc");
}

TEST(CodePage, CharactersOutsideItBecomeQuestionMarks) {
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

// A field takes what is typed, pasted or dropped into it as a memo does:
// one holding only ASCII turns UTF-8 for a character its code page lacks,
// one holding other code-page letters takes "?" for each such character,
// as a person sees it, and counts it.
TEST(EditField, TakesWhatItIsGivenByTheMemosRuleAndCountsWhatIsLost) {
    enum class Como { Tecleado, Insertado, Soltado };
    struct Caso {
        std::string antes;
        Como como;
        const char16_t* dado;
        std::string despues;
        TCodificacion codigo;
        int cambiados;
    };
    const std::vector<Caso> casos = {
        {"", Como::Tecleado, u"1\u4E2D2",
         "1\xE4\xB8\xAD"
         "2",
         TCodificacion::Utf8, 0},
        {"", Como::Soltado, u"abc\u2192", "abc\xE2\x86\x92", TCodificacion::Utf8, 0},
        {"\xF1", Como::Tecleado, u"1\u4E2D2",
         "\xF1"
         "1?2",
         TCodificacion::Ansi, 1},
        {"a\xF1o", Como::Insertado, u"\u2192 e\u0301", "a\xF1o? \xE9", TCodificacion::Ansi, 1},
        // A letter with its accent apart, which the code page has whole,
        // goes in as that letter: the field stays in the code page.
        {"ab", Como::Insertado, u"e\u0301", "ab\xE9", TCodificacion::Ansi, 0},
        {"\xF1", Como::Soltado, u"\u2192\U0001F600\U0001F1EA\U0001F1F8", "\xF1???",
         TCodificacion::Ansi, 3},
    };
    for (const Caso& caso : casos) {
        TEdit campo;
        campo.resize(300, 24);
        campo.show();
        campo.SetText(caso.antes);
        campo.end(false);
        const QString dado = QString::fromUtf16(caso.dado);
        switch (caso.como) {
        case Como::Tecleado:
            test::teclear(&campo, dado);
            break;
        case Como::Insertado:
            campo.insert(dado);
            break;
        case Como::Soltado: {
            QMimeData datos;
            datos.setText(dado);
            const QPointF punto(campo.width() - 5, campo.height() / 2);
            QDragEnterEvent entra(punto.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&campo, &entra);
            QDropEvent suelta(punto, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&campo, &suelta);
            break;
        }
        }
        EXPECT_EQ(campo.Text(), caso.despues) << campo.text().toStdString();
        EXPECT_EQ(campo.codificacion(), caso.codigo) << caso.despues;
        EXPECT_EQ(campo.cambiados(), caso.cambiados) << caso.despues;
    }
}

TEST(EditField, HoldsALineOfAnyLength) {
    TEdit campo;
    campo.show();
    std::string larga(3 * TEdit::kVisible, 'q');
    larga.back() = 'z';
    campo.SetText(larga);
    EXPECT_EQ(campo.Text(), larga);
    // What the user types goes into the part on show; the rest follows it.
    campo.setCursorPosition(0);
    QTest::keyClick(&campo, Qt::Key_A);
    EXPECT_EQ(campo.Text(), "a" + larga);
    campo.selectAll();
    QTest::keyClick(&campo, Qt::Key_Delete);
    EXPECT_EQ(campo.Text(), "");
    campo.SetText(larga);
    campo.clear();
    EXPECT_EQ(campo.Text(), "");
}

TEST(EditField, ReportsKeyDownBeforeTheFieldActsOnIt) {
    TEdit campo;
    campo.show();
    std::vector<std::pair<int, std::string>> vistos;
    QObject::connect(&campo, &TEdit::KeyDown, [&](int key, vcl::TShiftState shift) {
        if (key == 0) {
            return; // the Shift key itself
        }
        vistos.emplace_back(key, campo.Text());
        if (key == vcl::VK_RETURN) {
            EXPECT_TRUE(shift.testFlag(vcl::TShift::ssShift));
        }
    });
    QTest::keyClick(&campo, Qt::Key_7);
    QTest::keyClick(&campo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&campo, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    ASSERT_EQ(vistos.size(), 3U);
    EXPECT_EQ(vistos[0], std::make_pair(int{'7'}, std::string()));
    EXPECT_EQ(vistos[1], std::make_pair(vcl::VK_RETURN, std::string("7")));
    EXPECT_EQ(vistos[2].first, vcl::VK_RETURN);
}

} // namespace
} // namespace tarvex
