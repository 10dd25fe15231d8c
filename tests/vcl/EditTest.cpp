// The one-line field: what it is given goes in by the memos' rule, a line
// of any length stays whole, and every key is told before the field acts.
#include "vcl/Edit.h"
#include "tests/apoyo/Ventanas.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex {
namespace {

using core::TCodificacion;
using vcl::TEdit;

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
