// What a person does to a memo with the keyboard, an input method and the
// clipboard, checked on the bytes it holds.
#include "tests/apoyo/Ventanas.h"
#include "tests/memo/MemoPrueba.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

namespace tarvex {
namespace {

TEST_F(Memo, KeysMoveSelectAndEditAsInATextBox) {
    const struct {
        const char* que;
        const char* antes;
        TTecla tecla;
        const char* despues;
    } casos[] = {
        {"Right", "a|bc", tecla(Qt::Key_Right), "ab|c"},
        {"Right over a break", "ab|\r\ncd", tecla(Qt::Key_Right), "ab\r\n|cd"},
        {"Left over a break", "ab\r\n|cd", tecla(Qt::Key_Left), "ab|\r\ncd"},
        {"Left at the start", "|ab", tecla(Qt::Key_Left), "|ab"},
        {"Right over a UTF-8 character", "a|\xC3\xB1\xE2\x82\xAC", tecla(Qt::Key_Right),
         "a\xC3\xB1|\xE2\x82\xAC"},
        {"Left ends a selection at its start", "a[bc|d", tecla(Qt::Key_Left), "a|bcd"},
        {"Right ends a selection at its end", "a|bc[d", tecla(Qt::Key_Right), "abc|d"},
        {"Shift+Right selects", "|abc", tecla(Qt::Key_Right, Qt::ShiftModifier), "[a|bc"},
        {"Shift+Left selects back", "ab|c", tecla(Qt::Key_Left, Qt::ShiftModifier), "a|b[c"},
        {"next word", "|uno dos", estandar(QKeySequence::MoveToNextWord), "uno |dos"},
        {"previous word", "uno dos|", estandar(QKeySequence::MoveToPreviousWord), "uno |dos"},
        {"previous word over blanks", "uno   |dos", estandar(QKeySequence::MoveToPreviousWord),
         "|uno   dos"},
        {"select the word before", "uno dos|", estandar(QKeySequence::SelectPreviousWord),
         "uno |dos["},
        {"next word from a line's end", "uno|\r\ndos", estandar(QKeySequence::MoveToNextWord),
         "uno\r\n|dos"},
        {"Home", "uno\r\ndo|s", tecla(Qt::Key_Home), "uno\r\n|dos"},
        {"End", "u|no\r\ndos", tecla(Qt::Key_End), "uno|\r\ndos"},
        {"Shift+End", "uno\r\n|dos", tecla(Qt::Key_End, Qt::ShiftModifier), "uno\r\n[dos|"},
        {"Ctrl+Home", "uno\r\ndo|s", estandar(QKeySequence::MoveToStartOfDocument), "|uno\r\ndos"},
        {"Ctrl+End", "|uno\r\ndos", estandar(QKeySequence::MoveToEndOfDocument), "uno\r\ndos|"},
        {"Ctrl+Shift+End", "u|no\r\ndos", estandar(QKeySequence::SelectEndOfDocument),
         "u[no\r\ndos|"},
        {"Down keeps the column", "u|no\r\ndos", tecla(Qt::Key_Down), "uno\r\nd|os"},
        {"Up keeps the column", "uno\r\ndo|s", tecla(Qt::Key_Up), "un|o\r\ndos"},
        {"Down on the last line", "u|no", tecla(Qt::Key_Down), "uno|"},
        {"Shift+Down selects", "u|no\r\ndos", tecla(Qt::Key_Down, Qt::ShiftModifier),
         "u[no\r\nd|os"},
        {"Backspace", "ab|c", tecla(Qt::Key_Backspace), "a|c"},
        {"Backspace joins lines", "ab\r\n|cd", tecla(Qt::Key_Backspace), "ab|cd"},
        {"Backspace takes a whole character", "a\xC3\xB1|", tecla(Qt::Key_Backspace), "a|"},
        {"Backspace with a selection", "a[bc|d", tecla(Qt::Key_Backspace), "a|d"},
        {"Delete joins lines", "ab|\r\ncd", tecla(Qt::Key_Delete), "ab|cd"},
        {"Delete at the end", "ab|", tecla(Qt::Key_Delete), "ab|"},
        {"delete the word before", "uno dos|", estandar(QKeySequence::DeleteStartOfWord), "uno |"},
        {"delete the word after", "|uno dos", estandar(QKeySequence::DeleteEndOfWord), "|dos"},
        {"Enter breaks the line with CR LF", "a|b", tecla(Qt::Key_Return), "a\r\n|b"},
        {"keypad Enter too", "a|b", tecla(Qt::Key_Enter, Qt::KeypadModifier), "a\r\n|b"},
        {"Shift+Enter too", "a[b|", tecla(Qt::Key_Return, Qt::ShiftModifier), "a\r\n|"},
        {"typing replaces the selection", "a[bc|d", tecla(Qt::Key_X, Qt::NoModifier, "x"), "ax|d"},
        {"select all", "u|no\r\ndos", estandar(QKeySequence::SelectAll), "[uno\r\ndos|"},
        {"Tab types nothing", "a|b", tecla(Qt::Key_Tab, Qt::NoModifier, "\t"), "a|b"},
        {"Ctrl+letter types nothing", "a|b", tecla(Qt::Key_K, Qt::ControlModifier, "\x0B"), "a|b"},
    };
    for (const auto& caso : casos) {
        poner(caso.antes);
        ASSERT_EQ(marcado(), caso.antes) << caso.que;
        pulsar(&memo, caso.tecla);
        EXPECT_EQ(marcado(), caso.despues) << caso.que;
    }
}

TEST_F(Memo, UndoTakesBackAWordOfTypingAtATimeAndRedoPutsItBack) {
    test::teclear(&memo, QStringLiteral("hola mundo"));
    pulsar(&memo, tecla(Qt::Key_Return));
    EXPECT_EQ(memo.Text(), "hola mundo\r\n");
    const std::vector<std::string> pasos = {"hola mundo", "hola", ""};
    for (const std::string& paso : pasos) {
        pulsar(&memo, estandar(QKeySequence::Undo));
        EXPECT_EQ(memo.Text(), paso);
    }
    pulsar(&memo, estandar(QKeySequence::Redo));
    pulsar(&memo, estandar(QKeySequence::Redo));
    EXPECT_EQ(memo.Text(), "hola mundo");
    EXPECT_EQ(memo.posicionDelCursor(), 10U);
    // A new edit leaves nothing to redo.
    pulsar(&memo, tecla(Qt::Key_Backspace));
    EXPECT_FALSE(memo.isRedoAvailable());
    memo.redo();
    EXPECT_EQ(memo.Text(), "hola mund");
    // Setting the text starts a new history.
    memo.SetText("nuevo");
    EXPECT_FALSE(memo.isUndoAvailable());
}

TEST_F(Memo, TheClipboardGetsCharactersAndGivesBackBytesWithCrLfBreaks) {
    poner("[uno\r\ndos|");
    memo.copy();
    // The breaks as the text and its files have them: no line end is
    // converted between a text and the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), "uno\r\ndos");
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc\nd\u2029e"));
    memo.paste();
    EXPECT_EQ(marcado(), "a\r\nb\r\nc\r\nd\r\ne|");
    poner("a[bc|d");
    memo.cut();
    EXPECT_EQ(marcado(), "a|d");
    EXPECT_EQ(QApplication::clipboard()->text(), "bc");
    // Nothing selected: the clipboard stays.
    memo.copy();
    memo.cut();
    EXPECT_EQ(QApplication::clipboard()->text(), "bc");
    memo.setReadOnly(true);
    memo.paste();
    test::teclear(&memo, QStringLiteral("z"));
    EXPECT_EQ(marcado(), "a|d");
}

// The memo's own format, which any program can put on the clipboard, goes
// through the rules every way in has: a byte 0 ends the text as it ends an
// opened file, the bytes must be what the plain text says (else the plain
// text is taken, as from any program), and a UTF-8 claim must be UTF-8.
TEST_F(Memo, ItsOwnClipboardFormatFollowsTheRulesOfEveryOtherWayIn) {
    const struct {
        const char* que;
        QByteArray propios; // the format's first byte says the encoding
        QString texto;
        std::string despues;
    } casos[] = {
        {"its own bytes", QByteArray("Aa\xF1o\r\nb"), QStringLiteral("a\u00F1o\r\nb"),
         "a\xF1o\r\nb"},
        {"a byte 0 in both", QByteArray("Aab\0cd", 6), QStringLiteral("ab") + QChar(0) + "cd",
         "ab"},
        {"a byte 0 only in the bytes", QByteArray("Aab\0cd", 6), QStringLiteral("abXcd"), "abXcd"},
        {"bytes that are not the text", QByteArray("Axyz"), QStringLiteral("abc"), "abc"},
        {"UTF-8 that is not", QByteArray("U\xF1"), QStringLiteral("\u00F1"), "\xF1"},
        {"an unknown encoding", QByteArray("Zabc"), QStringLiteral("abc"), "abc"},
        {"a plain text with U+0000", QByteArray(), QStringLiteral("ab") + QChar(0) + "c", "ab?c"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        poner("|");
        auto* datos = new QMimeData;
        datos->setText(caso.texto);
        if (!caso.propios.isEmpty()) {
            datos->setData(memo::TMemo::kFormatoDeBytes, caso.propios);
        }
        QApplication::clipboard()->setMimeData(datos);
        memo.paste();
        EXPECT_EQ(memo.Text(), caso.despues);
        EXPECT_EQ(memo.Text().find('\0'), std::string::npos);
    }
}

// Whatever arrives, the memo keeps every character it can and says when
// one became "?".
TEST_F(Memo, TextGoesInInTheMemosEncodingAndNoCharacterIsLostSilently) {
    const struct {
        const char* que;
        std::string antes;
        QString entra;
        std::string despues;
        TCodificacion codigo;
        int cambiados;
    } casos[] = {
        {"into an empty memo", "", QStringLiteral("→"), "\xE2\x86\x92", TCodificacion::Utf8, 0},
        {"into ASCII", "abc", QStringLiteral("Привет"),
         "abc\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", TCodificacion::Utf8, 0},
        {"an emoji into ASCII", "a", QStringLiteral("\U0001F600"), "a\xF0\x9F\x98\x80",
         TCodificacion::Utf8, 0},
        {"the code page's own letters", "a", QStringLiteral("ñ€"), "a\xF1\x80", TCodificacion::Ansi,
         0},
        {"into code-page text", "\xF1", QStringLiteral("→x→"), "\xF1?x?", TCodificacion::Ansi, 2},
        {"into UTF-8 text", "\xC3\xB1", QStringLiteral("€→"), "\xC3\xB1\xE2\x82\xAC\xE2\x86\x92",
         TCodificacion::Utf8, 0},
        {"a character 0", "a", QString(QChar(0)), "a?", TCodificacion::Ansi, 1},
    };
    for (const auto& caso : casos) {
        memo.SetText(caso.antes);
        memo.ponerCursor(caso.antes.size());
        const TCodificacion antes = memo.codificacion();
        int avisos = 0;
        const auto conexion = QObject::connect(&memo, &TMemo::estadoCambiado, [&] { ++avisos; });
        QApplication::clipboard()->setText(caso.entra);
        memo.paste();
        QObject::disconnect(conexion);
        EXPECT_EQ(memo.Text(), caso.despues) << caso.que;
        EXPECT_EQ(memo.codificacion(), caso.codigo) << caso.que;
        EXPECT_EQ(memo.cambiados(), caso.cambiados) << caso.que;
        EXPECT_EQ(avisos > 0, caso.cambiados > 0 || caso.codigo != antes) << caso.que;
    }
}

TEST_F(Memo, BytesThatArriveWholeShowAsUtf8OnlyWhenTheyAreUtf8BeyondAscii) {
    const struct {
        std::string bytes;
        TCodificacion codigo;
    } casos[] = {
        {"", TCodificacion::Ansi},
        {"solo ASCII\r\n", TCodificacion::Ansi},
        {"ni\xC3\xB1o\r\n", TCodificacion::Utf8},
        {"ni\xF1o\r\n", TCodificacion::Ansi},
        {"\xC3\xB1 y \xC3", TCodificacion::Ansi}, // cut short
        {"\xE0\x80\xAF", TCodificacion::Ansi},    // overlong
        {"\xED\xA0\x80", TCodificacion::Ansi},    // a surrogate
        {"\xF0\x9F\x98\x80", TCodificacion::Utf8},
    };
    for (const auto& caso : casos) {
        memo.SetText(caso.bytes);
        EXPECT_EQ(memo.codificacion(), caso.codigo) << caso.bytes;
        EXPECT_EQ(memo.Text(), caso.bytes);
    }
    // A translation of UTF-8 text is bytes of the code page: appended to a
    // UTF-8 memo it turns the memo to Windows-1252, and no byte changes.
    memo.SetText("ni\xC3\xB1o\r\n");
    memo.Lines().AddStrings("\xC3(\r\n");
    EXPECT_EQ(memo.codificacion(), TCodificacion::Ansi);
    EXPECT_EQ(memo.Text(), "ni\xC3\xB1o\r\n\xC3(\r\n");
    memo.Lines().Clear();
    memo.Lines().AddStrings("ni\xC3\xB1o\r\n");
    EXPECT_EQ(memo.codificacion(), TCodificacion::Utf8);
}

TEST_F(Memo, ControlCodesShowAsSymbolsAndTabsStayTabs) {
    memo.SetText("a\x01\x1F\tb");
    EXPECT_EQ(memo.inputMethodQuery(Qt::ImSurroundingText).toString(),
              QStringLiteral("a\u2401\u241F\tb"));
    // The clipboard gets the characters themselves.
    memo.selectAll();
    memo.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\x01\x1F\tb"));
}

TEST_F(Memo, AnInputMethodComposesAndCommitsIntoTheText) {
    poner("a|b");
    QInputMethodEvent componiendo(QStringLiteral("\u00B4"), {});
    QApplication::sendEvent(&memo, &componiendo);
    EXPECT_EQ(memo.Text(), "ab"); // composing text is only shown
    QInputMethodEvent hecho;
    hecho.setCommitString(QStringLiteral("á"));
    QApplication::sendEvent(&memo, &hecho);
    EXPECT_EQ(marcado(), "a\xE1|b");
    EXPECT_TRUE(memo.inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_TRUE(memo.inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());
}

TEST_F(Memo, ItsOwnMenuOffersWhatCanBeDoneNow) {
    memo.SetText("texto");
    QApplication::clipboard()->setText(QStringLiteral("pegable"));
    std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
    QStringList activas;
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled()) {
            activas << a->text();
        }
    }
    EXPECT_EQ(activas.size(), 2) << activas.join(' ').toStdString(); // paste, select all
    memo.selectAll();
    menu.reset(memo.createStandardContextMenu());
    for (QAction* a : menu->actions()) {
        if (a->text() == QCoreApplication::translate("QWidgetTextControl", "Cu&t")) {
            a->trigger();
        }
    }
    EXPECT_EQ(memo.Text(), "");
}

} // namespace
} // namespace tarvex

namespace tarvex {
namespace {

// A memo's own text copied and pasted back gives its bytes, even those the
// clipboard's plain text would turn into other breaks; pasted into a memo
// that shows bytes otherwise, it goes in as the characters it shows.
TEST_F(Memo, ItsOwnTextCopiedAndPastedBackKeepsItsBytes) {
    const std::string propio = "a\xE2\x80\xA8"
                               "b\xE2\x80\xA9"
                               "c\xC3\xB1\r\n";
    memo.SetText(propio);
    memo.selectAll();
    memo.copy();
    memo.ponerCursor(memo.Text().size());
    memo.paste();
    EXPECT_EQ(memo.Text(), propio + propio);

    TMemo otro;
    otro.SetText("\xF1");
    otro.ponerCursor(1);
    otro.paste();
    EXPECT_EQ(otro.Text(), "\xF1"
                           "a\r\nb\r\nc\xF1\r\n");
    EXPECT_EQ(otro.cambiados(), 0);
}

// Bytes on the memo's own format from elsewhere are checked against the
// encoding they claim: bytes that claim UTF-8 and are not, or claim no
// known encoding, give way to the plain text beside them.
TEST_F(Memo, OwnFormatBytesThatAreNotWhatTheyClaimGiveWayToThePlainText) {
    const struct {
        QByteArray propios;
        QString texto;
        std::string esperado;
    } casos[] = {
        {"Ucaf\xE9", QString::fromUtf8("caf\xEF\xBF\xBD"),
         "\xC3\xB1"
         "caf\xEF\xBF\xBD"},
        {"U\xC3", QString(QChar(QChar::ReplacementCharacter)), "\xC3\xB1\xEF\xBF\xBD"},
        {"Xab", QStringLiteral("ab"),
         "\xC3\xB1"
         "ab"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.propios.toStdString());
        memo.SetText("\xC3\xB1");
        memo.ponerCursor(memo.Text().size());
        auto* datos = new QMimeData;
        datos->setText(caso.texto);
        datos->setData(TMemo::kFormatoDeBytes, caso.propios);
        QApplication::clipboard()->setMimeData(datos);
        memo.paste();
        EXPECT_EQ(memo.Text(), caso.esperado);
        EXPECT_EQ(memo.codificacion(), core::TCodificacion::Utf8);
    }
}

// The keys a Windows user's hands know: Alt+Backspace undoes, Ctrl+Y
// redoes, and the menu key and Shift+F10 open the memo's own menu.
TEST_F(Memo, WindowsKeysUndoRedoAndOpenTheMenu) {
    poner("|");
    pulsar(&memo, tecla(Qt::Key_U, Qt::NoModifier, QStringLiteral("u")));
    pulsar(&memo, tecla(Qt::Key_Backspace, Qt::AltModifier));
    EXPECT_EQ(marcado(), "|");
    pulsar(&memo, tecla(Qt::Key_Y, Qt::ControlModifier));
    EXPECT_EQ(marcado(), "u|");
    for (const TTecla& t : {tecla(Qt::Key_Menu), tecla(Qt::Key_F10, Qt::ShiftModifier)}) {
        pulsar(&memo, t);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(menu), nullptr) << t.tecla;
        menu->close();
    }
}

// The primary selection is what was selected when it was made: it stays
// after the selection goes and follows the edits around it, so that a
// middle click can paste it into the same memo.
TEST_F(Memo, ThePrimarySelectionIsWhatWasSelectedWhenItWasMade) {
    poner("uno dos tres|");
    pulsar(&memo, estandar(QKeySequence::SelectPreviousWord));
    EXPECT_EQ(memo.textoPrimario(), QStringLiteral("tres"));
    pulsar(&memo, estandar(QKeySequence::MoveToStartOfLine));
    EXPECT_FALSE(memo.haySeleccion());
    EXPECT_EQ(memo.textoPrimario(), QStringLiteral("tres"));
    pulsar(&memo, tecla(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    EXPECT_EQ(memo.Text(), "xuno dos tres");
    EXPECT_EQ(memo.textoPrimario(), QStringLiteral("tres"));
    memo.SetText("otro");
    EXPECT_EQ(memo.textoPrimario(), QString());
}

} // namespace
} // namespace tarvex
