/*
 * Drives the edit menu of the real window and checks what reaches the system clipboard and the
 * memos. SetUp gives the clipboard and Memo1 known texts and puts the focus on a line field; the
 * tests then trigger menu actions through elegir and read the results back. The selection carries
 * over from one command to the next, so their order matters.
 */
#include "tests/apoyo/VentanaPrincipal.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

class ClipboardCommands : public test::VentanaPrincipal {
protected:
    void SetUp() override {
        form1.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
        // A known text, to tell a command that copied nothing from one that wrote an empty string.
        QApplication::clipboard()->setText(QStringLiteral("antes"));
        Memo1().SetText("primera\r\nsegunda");
        // The commands act on the source memo wherever the focus is.
        Edit1().setFocus();
    }
    QString portapapeles() const { return QApplication::clipboard()->text(); }
};

TEST_F(ClipboardCommands, EditMenuActsOnTheSourceMemoWhereverTheFocusIs) {
    elegir("SeleccionartodoSelectAll1");
    EXPECT_EQ(QApplication::focusWidget(), &Edit1());
    elegir("Copiar1");
    EXPECT_EQ(portapapeles(), "primera\r\nsegunda"); // the breaks as the text has them

    elegir("CortarCut1");
    EXPECT_EQ(Memo1().Text(), "");
    // Emptied, the memo takes what its code page lacks by turning UTF-8.
    const QString pegado = QString::fromUtf16(u"a\u00A0\u20AC\u4E2D");
    // Of these characters only U+4E2D is missing from Windows-1252, so it alone forces the change
    // to UTF-8.
    QApplication::clipboard()->setText(pegado);
    elegir("PegarPaste1");
    EXPECT_EQ(Memo1().Text(), pegado.toStdString());
    elegir("SeleccionartodoSelectAll1");
    elegir("Copiar1");
    EXPECT_EQ(portapapeles(), pegado);
    EXPECT_EQ(Edit2().Text(), "");
}

TEST_F(ClipboardCommands, CopyAndCutWithNothingSelectedLeaveTheClipboard) {
    elegir("Copiar1");
    elegir("CortarCut1");
    EXPECT_EQ(portapapeles(), "antes");
    EXPECT_EQ(Memo1().Text(), "primera\r\nsegunda");
}

TEST_F(ClipboardCommands, CopyAllTakesTheWholeTranslationAndClearEmptiesIt) {
    elegir("Copiartodoalportapapeles1");
    EXPECT_EQ(portapapeles(), "antes"); // an empty translation copies nothing

    Memo2().SetText("uno\r\ndos\r\n");
    elegir("Copiartodoalportapapeles1");
    EXPECT_EQ(portapapeles(), "uno\r\ndos\r\n");
    EXPECT_EQ(Memo2().scrollBars(), memo::TScrollStyle::ssVertical);

    Edit1().SetText("linea");
    Edit3().SetText("campo");
    elegir("Borrartodo1");
    EXPECT_EQ(Memo2().Text(), "");
    EXPECT_EQ(Edit1().Text(), "linea");
    EXPECT_EQ(Edit3().Text(), "campo");
    // Key digit 1 moves "B" down to "A". Translations are appended to Memo2, so a single line also
    // shows that the clear left nothing behind.
    Memo1().SetText("B");
    Edit3().clear();
    traducir("1", 1);
    EXPECT_EQ(Memo2().Text(), "A\r\n");
}

} // namespace
} // namespace tarvex
