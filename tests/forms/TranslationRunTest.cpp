/*
 * Drives the main window through translation runs and checks what each one leaves in the memos,
 * the fields, the indicator and the status bar. The usual path fills Memo1, calls traducir() with
 * a key and a mode number, and reads Memo2, which is compared with a literal or with esperado(),
 * the same lines put through the cipher without a window. Within a run the key digits and the
 * alternation of lowering and raising carry on from line to line, and line breaks take no step;
 * several expected values rest on that.
 */
#include "cipher/Traductor.h"
#include "tests/apoyo/VentanaPrincipal.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using memo::TScrollStyle;

// What the run must give: every line through the cipher, each followed by
// CR LF, in one run.
std::string esperado(const std::vector<std::string>& lineas, const std::string& clave,
                     cipher::TModo modo, std::string delante = "") {
    cipher::TTraductor t;
    t.Iniciar(clave, modo);
    // One engine takes all the lines, so a line goes on from the key digit and the step the line
    // before it reached. The calls add to delante, which starts as the text in front and ends as
    // the whole result.
    for (const std::string& linea : lineas) {
        t.TraducirLinea(linea, delante);
        delante += "\r\n";
    }
    return delante;
}

class TranslationRun : public test::VentanaPrincipal {};

TEST_F(TranslationRun, EnterTranslatesEveryLineIntoTheTranslationMemo) {
    Memo1().SetText("Hola, mundo\r\n\r\nsegunda l\xEDnea\r\n");
    traducir("4721", 1);
    EXPECT_EQ(Memo2().Text(),
              esperado({"Hola, mundo", "", "segunda l\xEDnea"}, "4721", cipher::TModo::moResta));
    // Edit1 ends with the last line as it was read, not its translation.
    EXPECT_EQ(Edit1().Text(), "segunda l\xEDnea");
    EXPECT_EQ(Edit3().Text(), "");
    EXPECT_EQ(Memo1().scrollBars(), TScrollStyle::ssVertical);
    EXPECT_TRUE(Timer1().isActive());
    EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(TranslationRun, ModeTwoStartsByAddingAndTheModeAtEnterCounts) {
    Memo1().SetText("abc");
    // The keys are sent one by one here, since the mode has to change between the first key and
    // Enter.
    form1.SpeedButton1Click();
    Edit2().SetText("3");
    QTest::keyClick(&Edit2(), Qt::Key_Shift); // a run starts with "(1)"...
    test::control<QRadioButton>(form1, "RadioButton4")->setChecked(true);
    QTest::keyClick(&Edit2(), Qt::Key_Return, Qt::ControlModifier); // ...Enter uses "(2)"
    esperarLibre();
    // Raising first, a+3 is "d", b-3 is "_" and c+3 is "f". Mode 1 would have lowered first and
    // given "^e`".
    EXPECT_EQ(Memo2().Text(), "d_f\r\n");
}

TEST_F(TranslationRun, EachEnterAppendsTheTranslationAgain) {
    Memo1().SetText("uno\r\ndos");
    traducir("12", 1);
    QTest::keyClick(&Edit2(), Qt::Key_Return);
    esperarLibre();
    const std::string una = esperado({"uno", "dos"}, "12", cipher::TModo::moResta);
    // The first result already ends in CR LF, so the second follows it directly, with no extra
    // break between them.
    EXPECT_EQ(Memo2().Text(), una + una);
}

TEST_F(TranslationRun, TranslationFollowsTextTheMemoAlreadyHeld) {
    Memo1().SetText("x");
    Memo2().SetText("sin salto");
    traducir("1", 1);
    // "x" lowered by 1 is "w". When the held text has no final break, one is put before the
    // translation and the result ends without one; compare the memo that starts empty, where the
    // final CR LF stays.
    EXPECT_EQ(Memo2().Text(), "sin salto\r\nw");
    traducir("1", 1);
    EXPECT_EQ(Memo2().Text(), "sin salto\r\nw\r\nw");
}

TEST_F(TranslationRun, TranslationFieldTextStandsInFrontOfTheFirstLine) {
    Memo1().SetText("ab\r\ncd\r\n");
    Edit3().SetText("<<");
    // A key of "0" moves no character, so only the placing of the field's text shows in the
    // result.
    traducir("0", 1);
    EXPECT_EQ(Memo2().Text(), "<<ab\r\ncd\r\n");
    EXPECT_EQ(Edit3().Text(), "");
}

TEST_F(TranslationRun, EmptyKeyOrEmptyMemoAddsNothing) {
    Memo1().SetText("texto");
    traducir("", 1);
    EXPECT_EQ(Memo2().Text(), "");
    // With an empty key no line gets as far as Edit1, yet the scroll bar and the timer end as they
    // do after a full run.
    EXPECT_EQ(Edit1().Text(), "");
    EXPECT_EQ(Memo1().scrollBars(), TScrollStyle::ssVertical);
    EXPECT_TRUE(Timer1().isActive());

    Memo1().SetText("");
    traducir("123", 1);
    EXPECT_EQ(Memo2().Text(), "");
    EXPECT_TRUE(dialogos.errores.empty());
}

TEST_F(TranslationRun, AnyKeyInTheKeyFieldStartsTheIndicatorBlinking) {
    form1.SpeedButton1Click();
    EXPECT_FALSE(Timer1().isActive());
    QTest::keyClick(&Edit2(), Qt::Key_A);
    EXPECT_TRUE(Timer1().isActive());
    const QColor cara = QApplication::palette().color(QPalette::Button);
    // The tick is called by hand, so the colours do not depend on real time: the first turns the
    // panel lime, the second back to the button face.
    form1.Timer1Timer();
    EXPECT_EQ(Panel8().color(), QColor(0, 255, 0));
    form1.Timer1Timer();
    EXPECT_EQ(Panel8().color(), cara);
}

TEST_F(TranslationRun, ALoweredCharacterPutsTheIndicatorBackToButtonFace) {
    const QColor cara = QApplication::palette().color(QPalette::Button);
    const QColor lima(0, 255, 0);
    const struct {
        const char* texto;
        int modo;
        bool baja;
    } casos[] = {
        {"A", 1, true},      // lowered at once
        {"A", 2, false},     // raised only
        {" A", 2, true},     // the blank takes the raising step
        {"  ", 1, false},    // nothing from "!" up
        {"A\r\nB", 2, true}, // the second line starts lowering
    };
    for (const auto& caso : casos) {
        // Lime is set again for each case, so a panel still lime afterwards means that this run
        // lowered nothing.
        Panel8().setColor(lima);
        Memo1().SetText(caso.texto);
        traducir("5", caso.modo);
        EXPECT_EQ(Panel8().color(), caso.baja ? cara : lima) << caso.texto << " " << caso.modo;
    }
}

TEST_F(TranslationRun, AKeyFailureShowsItsMessageAndLeavesNothingPartial) {
    Memo1().SetText("bien\r\nfalla aqui\r\notra");
    Memo2().SetText("anterior\r\n");
    Edit3().SetText("prefijo");
    // The first character of the second line is the run's fifth: it needs
    // the "x".
    traducir("1234x", 1);
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "'x' is not a valid integer value.");
    EXPECT_EQ(dialogos.errores[0].titulo, QCoreApplication::applicationName());
    // "bien" had been translated before the failure, but none of it may reach Memo2, and Edit3
    // must keep its text for the next run.
    EXPECT_EQ(Memo2().Text(), "anterior\r\n");
    EXPECT_EQ(Edit3().Text(), "prefijo");
    EXPECT_EQ(Edit1().Text(), "falla aqui");
    EXPECT_EQ(Memo1().scrollBars(), TScrollStyle::ssVertical);

    // A later run with a good key starts from the field's own text.
    traducir("0", 1);
    EXPECT_EQ(Memo2().Text(), "anterior\r\nprefijobien\r\nfalla aqui\r\notra\r\n");
}

// The status bar speaks of the translation there is: a run that fails and
// a cleared translation memo leave no word of an earlier run.
TEST_F(TranslationRun, AFailedRunAndAClearedTranslationLeaveNoOldReport) {
    const auto& barra = *test::control<vcl::TPanel>(form1, "Panel2");
    Memo1().SetText("ab/cd");
    for (const char* despues : {"falla", "Borrartodo1"}) {
        traducir("12", 1);
        // Without this check a bar that never said anything would pass the test.
        ASSERT_FALSE(barra.caption().isEmpty());
        if (std::string(despues) == "falla") {
            // The slash takes a step too, so "a", "b" and "/" use 1, 2 and 3, and "c" is the
            // character that meets the bad "a" of the key.
            traducir("123a", 1);
            EXPECT_EQ(errores().size(), 1U);
        } else {
            elegir(despues);
        }
        EXPECT_TRUE(barra.caption().isEmpty()) << despues << ": " << barra.caption().toStdString();
    }
}

TEST_F(TranslationRun, AKeyFailureOnALaterLineNamesThatLine) {
    Memo1().SetText("abcd\r\n\r\nxy");
    // "abcd" uses the four digits and the empty line none, so the "x" of the third line needs the
    // key's fifth character.
    traducir("1111x", 2);
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(Edit1().Text(), "xy");
    EXPECT_EQ(Memo2().Text(), "");
}

TEST_F(TranslationRun, ALongLineStaysOneLineWhateverTheMemoWidth) {
    form1.resize(300, 400);
    form1.show();
    const std::string larga(3000, 'm');
    Memo1().SetText(larga);
    traducir("9", 1);
    // Lines are counted by their breaks, not by how the narrow window wraps them, and the final CR
    // LF adds no empty line.
    EXPECT_EQ(Memo2().Lines().Count(), 1);
    EXPECT_EQ(Memo2().Text(), esperado({larga}, "9", cipher::TModo::moResta));
}

TEST_F(TranslationRun, TheStatusBarSaysWhetherTheTranslationComesBack) {
    auto& barra = *test::control<vcl::TPanel>(form1, "Panel2");
    Memo1().SetText("Vuelve\r\nentero");
    traducir("9", 1);
    EXPECT_TRUE(barra.caption().startsWith(QString::fromUtf16(u"La traducción se puede deshacer")));

    // "!" lowered by 9, then 255 raised by 9: two lost, the first on line 2.
    Memo1().SetText("Vuelve\r\nno, !\r\n\xFF");
    // "Vuelve" takes steps 1 to 6, so "!" is step 11 and is lowered, 33 to 24, below the range
    // that gets changed. 255 is step 12 and is raised past the top, to 8.
    traducir("9", 1);
    EXPECT_TRUE(barra.caption().contains(QString::fromUtf16(u"2 caracteres no volverán")))
        << barra.caption().toStdString();
    EXPECT_TRUE(barra.caption().contains(QString::fromUtf16(u"línea 2, columna 5")));

    // 247 raised by 9 gives 0, which is left out: nothing after it comes
    // back, however few characters the count of lost ones would give.
    Memo1().SetText("a\xF7"
                    "bcdef\r\nsegunda\r\n");
    // The literal above is split after \xF7 because the escape would otherwise take the hex
    // letters "bcdef" as its own digits.
    traducir("9", 1);
    EXPECT_TRUE(barra.caption().contains(QString::fromUtf16(u"no volverá entero")))
        << barra.caption().toStdString();
    EXPECT_TRUE(barra.caption().contains(
        QString::fromUtf16(u"línea 1, columna 2 un carácter da 0 y se quita")));
}

} // namespace
} // namespace tarvex
