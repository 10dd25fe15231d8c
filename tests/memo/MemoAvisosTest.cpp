// What a screen reader hears of a pane's edits: a reader that keeps its own
// copy of the text (as Orca and NVDA do for braille and review) and applies
// every insert and removal it is told, in order, ends with the pane's text,
// in characters as the accessible text counts them, whatever the encoding.
#include "tests/memo/MemoPrueba.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>

namespace tarvex {
namespace {

// The reader's copy, built from the events alone, and what it heard in
// order ("quitado 3", "cursor 3").
QString copia;
QStringList oido;

void oir(QAccessibleEvent* evento) {
    switch (evento->type()) {
    case QAccessible::TextCaretMoved:
        oido << QStringLiteral("cursor %1")
                    .arg(static_cast<QAccessibleTextCursorEvent*>(evento)->cursorPosition());
        break;
    case QAccessible::TextInserted: {
        const auto* e = static_cast<QAccessibleTextInsertEvent*>(evento);
        copia.insert(e->changePosition(), e->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(evento);
        oido << QStringLiteral("quitado %1").arg(e->changePosition());
        EXPECT_EQ(copia.mid(e->changePosition(), e->textRemoved().size()), e->textRemoved());
        copia.remove(e->changePosition(), e->textRemoved().size());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(evento);
        copia.remove(e->changePosition(), e->textRemoved().size());
        copia.insert(e->changePosition(), e->textInserted());
        break;
    }
    default:
        break;
    }
}

class MemoEvents : public Memo {
protected:
    void SetUp() override {
        Memo::SetUp();
        copia.clear();
        oido.clear();
        anterior_ = QAccessible::installUpdateHandler(oir);
        // As a reader's coming turns the platform's accessibility on; Qt's
        // offscreen platform has no bus to hear it from.
        plataforma_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(plataforma_, nullptr);
        plataforma_->setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
        ASSERT_NE(QAccessible::queryAccessibleInterface(&memo), nullptr);
    }
    void TearDown() override {
        if (plataforma_ != nullptr) {
            plataforma_->setActive(false);
        }
        QAccessible::installUpdateHandler(anterior_);
    }
    QPlatformAccessibility* plataforma_ = nullptr;
    QAccessible::UpdateHandler anterior_ = nullptr;
};

TEST_F(MemoEvents, AReaderThatAppliesEveryEventEndsWithThePanesText) {
    const std::string utf8 = "M\xC3\xA1laga, \xC2\xBF"
                             "c\xC3\xB3mo est\xC3\xA1s?\r\nBien.";
    const std::string ansi = "Se\xF1or Mu\xF1oz:\r\nle escribo.";
    const struct {
        const char* que;
        std::function<void()> hacer;
    } pasos[] = {
        {"a UTF-8 text", [&] { memo.SetText(utf8); }},
        {"all of it cut",
         [&] {
             memo.selectAll();
             memo.cut();
         }},
        {"pasted back", [&] { memo.paste(); }},
        {"a letter typed",
         [&] { pulsar(&memo, tecla(Qt::Key_Eacute, {}, QStringLiteral("\u00E9"))); }},
        {"Backspace", [&] { pulsar(&memo, tecla(Qt::Key_Backspace)); }},
        {"a word deleted back", [&] { pulsar(&memo, estandar(QKeySequence::DeleteStartOfWord)); }},
        {"an input method's text",
         [&] {
             QInputMethodEvent compuesto;
             compuesto.setCommitString(QStringLiteral("\u00F1\u00E1"));
             QApplication::sendEvent(&memo, &compuesto);
         }},
        {"undo", [&] { memo.undo(); }},
        {"redo", [&] { memo.redo(); }},
        {"pasted over a selection",
         [&] {
             memo.seleccionar(0, 3);
             QApplication::clipboard()->setText(QStringLiteral("\u00D1and\u00FA"));
             memo.paste();
         }},
        {"Limpiar", [&] { memo.Lines().Clear(); }},
        {"a Windows-1252 text", [&] { memo.SetText(ansi); }},
        {"all selected and typed over",
         [&] {
             memo.selectAll();
             pulsar(&memo, tecla(Qt::Key_A, {}, QStringLiteral("a")));
         }},
        {"a text opened over it", [&] { memo.SetText(utf8); }},
        {"cleared again", [&] { memo.Lines().Clear(); }},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.que);
        paso.hacer();
        EXPECT_EQ(copia, memo.textoEntre(0, memo.documento().size()))
            << copia.toStdString() << " / " << memo.Text();
    }
}

// A deletion is heard as the text closing up and then the caret moving
// there, once: the span deleted is not first selected for the reader.
TEST_F(MemoEvents, TheCaretIsHeardOnceAfterADeletion) {
    const struct {
        const char* que;
        std::size_t desde; // the caret before, in bytes
        TTecla tecla;
        const char* oidos;
    } casos[] = {
        {"Backspace", 7, tecla(Qt::Key_Backspace), "quitado 6,cursor 6"},
        {"Delete", 2, tecla(Qt::Key_Delete), "quitado 2,cursor 2"},
        {"a word back", 7, estandar(QKeySequence::DeleteStartOfWord), "quitado 3,cursor 3"},
        {"a word on", 0, estandar(QKeySequence::DeleteEndOfWord), "quitado 0,cursor 0"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        memo.SetText("\xF1u ma\xF1o");
        memo.ponerCursor(caso.desde);
        oido.clear();
        pulsar(&memo, caso.tecla);
        EXPECT_EQ(oido.join(u',').toStdString(), caso.oidos);
        EXPECT_EQ(copia, memo.textoEntre(0, memo.documento().size()));
    }
}

} // namespace
} // namespace tarvex
