// What a person does to a memo with the mouse and the wheel, what a long
// line does under the keys, what a screen reader reads and where the caret
// blinks, checked on the bytes it holds.
#include "tests/apoyo/Ventanas.h"
#include "tests/memo/MemoPrueba.h"

#include <QAccessible>
#include <QScrollBar>

namespace tarvex {
namespace {

TEST_F(Memo, TheMouseSetsTheCaretSelectsAndSelectsWords) {
    memo.SetText("primera palabra\r\nsegunda linea\r\ntercera");
    QWidget* v = memo.viewport();
    const int fila = memo.fontMetrics().lineSpacing();
    const QPoint segunda(5, 4 + fila + fila / 2);
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, segunda - QPoint(1, 0));
    EXPECT_EQ(marcado(), "primera palabra\r\n|segunda linea\r\ntercera");
    // Drag from there to the third row.
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, segunda - QPoint(1, 0));
    QTest::mouseMove(v, QPoint(300, 4 + 2 * fila + fila / 2));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(300, 4 + 2 * fila + fila / 2));
    EXPECT_EQ(marcado(), "primera palabra\r\n[segunda linea\r\ntercera|");
    // Shift+click extends.
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, QPoint(1, fila / 2 + 4));
    EXPECT_EQ(marcado(), "|primera palabra\r\n[segunda linea\r\ntercera");
    QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier,
                       QPoint(memo.fontMetrics().horizontalAdvance("primera pal"), fila / 2 + 4));
    EXPECT_EQ(marcado(), "primera [palabra|\r\nsegunda linea\r\ntercera");
}

TEST_F(Memo, DraggingPastTheBottomScrollsAndSelectsOn) {
    const std::string texto = cienLineas();
    memo.SetText(texto);
    QWidget* v = memo.viewport();
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(1, 6));
    QMouseEvent fuera(QEvent::MouseMove, QPointF(50, v->height() + 20),
                      v->mapToGlobal(QPointF(50, v->height() + 20)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(v, &fuera);
    // The pane scrolls on by itself while the pointer is out: waited for
    // until it has gone two rows past what showed.
    const int visibles = v->height() / memo.fontMetrics().lineSpacing();
    const std::size_t masAlla = texto.find("linea " + std::to_string(visibles + 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo.finDeSeleccion() > masAlla; }, 30000));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(50, v->height() - 1));
    EXPECT_GT(memo.verticalScrollBar()->value(), 0);
    EXPECT_EQ(memo.inicioDeSeleccion(), 0U);
    EXPECT_GT(memo.finDeSeleccion(), masAlla);
}

TEST_F(Memo, TheWheelAndThePageKeysScrollByRows) {
    const std::string texto = cienLineas();
    memo.SetText(texto);
    QScrollBar* barra = memo.verticalScrollBar();
    const auto inicioDe = [&](int i) {
        return static_cast<int>(texto.find("linea " + std::to_string(i) + "\r"));
    };
    QWheelEvent rueda(QPointF(10, 10), memo.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo.viewport(), &rueda);
    EXPECT_EQ(barra->value(), inicioDe(QApplication::wheelScrollLines()));

    memo.ponerCursor(0);
    pulsar(&memo, tecla(Qt::Key_PageDown));
    const int pagina = memo.viewport()->height() / memo.fontMetrics().lineSpacing() - 1;
    EXPECT_EQ(memo.posicionDelCursor(), static_cast<std::size_t>(inicioDe(pagina)));
    pulsar(&memo, tecla(Qt::Key_PageUp));
    EXPECT_EQ(memo.posicionDelCursor(), 0U);
    // The bar's arrow moves by one row.
    barra->setValue(0);
    barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(barra->value(), inicioDe(1));
    // Dragged anywhere into a line, the top row is that line's.
    barra->setValue(inicioDe(50) + 3);
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 6));
    EXPECT_EQ(memo.posicionDelCursor(), static_cast<std::size_t>(inicioDe(50)));
}

// A line of megabytes is laid out a piece at a time: the caret goes to its
// end, moves by rows and types there at once.
TEST_F(Memo, AVeryLongLineEditsAndMovesByRows) {
    std::string larga(4 * 1024 * 1024, 'x');
    for (std::size_t i = 0; i < larga.size(); i += 7) {
        larga[i] = ' ';
    }
    memo.SetText(larga);
    pulsar(&memo, estandar(QKeySequence::MoveToEndOfDocument));
    EXPECT_EQ(memo.posicionDelCursor(), larga.size());
    test::teclear(&memo, QStringLiteral("fin"));
    EXPECT_TRUE(memo.Text().ends_with("xfin"));
    pulsar(&memo, tecla(Qt::Key_Up));
    const std::size_t arriba = memo.posicionDelCursor();
    EXPECT_LT(arriba, larga.size());
    EXPECT_GT(arriba, larga.size() - 200);
    EXPECT_FALSE(memo.grab().isNull());
    EXPECT_GT(memo.verticalScrollBar()->value(), static_cast<int>(larga.size() / 2));
    EXPECT_EQ(memo.Lines().Count(), 1);
}

TEST_F(Memo, ScreenReadersReadTheTextAndMoveTheCaret) {
    memo.setAccessibleName(QStringLiteral("Texto"));
    memo.SetText("ni\xC3\xB1o\r\ndos");
    QAccessibleInterface* accesible = QAccessible::queryAccessibleInterface(&memo);
    ASSERT_NE(accesible, nullptr);
    EXPECT_EQ(accesible->role(), QAccessible::EditableText);
    EXPECT_EQ(accesible->text(QAccessible::Name), "Texto");
    QAccessibleTextInterface* texto = accesible->textInterface();
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->characterCount(), 8);
    EXPECT_EQ(texto->text(0, 8), QStringLiteral("niño\ndos"));
    texto->setCursorPosition(5);
    EXPECT_EQ(memo.posicionDelCursor(), 7U);
    EXPECT_EQ(texto->cursorPosition(), 5);
    texto->setSelection(0, 2, 4);
    EXPECT_EQ(marcado(), "ni[\xC3\xB1o|\r\ndos");
    memo.SetText("uno\r\ndos");
    texto->setCursorPosition(4);
    EXPECT_EQ(memo.posicionDelCursor(), 5U);
    EXPECT_EQ(texto->text(2, 6), QStringLiteral("o\ndo"));
}

// The caret blinks while the memo has the focus, and shows at once after a
// key, wherever it is in the blink.
TEST_F(Memo, TheCaretBlinksWhileFocusedAndShowsAfterAKey) {
    QApplication::setActiveWindow(&memo);
    memo.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
    const QRect caret = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const auto dibujado = [&] {
        const QImage imagen = memo.viewport()->grab().toImage();
        return imagen.pixel(caret.center()) != memo.color().rgb();
    };
    // Each change is waited for, however slow the machine.
    const auto hasta = [&](bool visible) {
        return QTest::qWaitFor([&] { return dibujado() == visible; }, 30000);
    };
    ASSERT_GT(QApplication::cursorFlashTime(), 0);
    EXPECT_TRUE(hasta(true));
    EXPECT_TRUE(hasta(false));
    EXPECT_TRUE(hasta(true));
    ASSERT_TRUE(hasta(false));
    pulsar(&memo, tecla(Qt::Key_Home));
    EXPECT_TRUE(dibujado());
    memo.clearFocus();
    EXPECT_FALSE(dibujado());
}

} // namespace
} // namespace tarvex
