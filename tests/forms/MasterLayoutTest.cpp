#include "forms/Acerca.h"
#include "forms/Master.h"
#include "memo/Memo.h"
#include "tests/apoyo/Ventanas.h"
#include "vcl/Colores.h"
#include "vcl/Edit.h"
#include "vcl/GroupBox.h"
#include "vcl/Panel.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using memo::TMemo;
using vcl::TEdit;
using vcl::TPanel;

class MainWindow : public testing::Test {
protected:
    forms::TForm1 form1;

    template <typename T> T* c(const char* nombre) { return test::control<T>(form1, nombre); }
    QString padreDe(const char* nombre) {
        QWidget* w = c<QWidget>(nombre);
        return w != nullptr ? w->parentWidget()->objectName() : QString();
    }
};

TEST_F(MainWindow, ControlsAreNestedAsDesigned) {
    const struct {
        const char* control;
        const char* padre;
    } anidados[] = {
        {"Panel1", "AreaCliente"},     {"SpeedButton1", "Panel1"}, {"Panel2", "AreaCliente"},
        {"Panel8", "Panel2"},          {"Panel3", "AreaCliente"},  {"Panel4", "Panel3"},
        {"Edit1", "Panel4"},           {"Panel5", "Panel3"},       {"Label1", "Panel5"},
        {"Edit2", "Panel5"},           {"GroupBox1", "Panel5"},    {"RadioButton3", "GroupBox1"},
        {"RadioButton4", "GroupBox1"}, {"ScrollBox1", "Panel3"},   {"Edit3", "ScrollBox1"},
        {"Panel6", "ScrollBox1"},      {"Memo1", "Panel6"},        {"Panel7", "ScrollBox1"},
        {"Memo2", "ScrollBox1"},
    };
    for (const auto& a : anidados) {
        EXPECT_EQ(padreDe(a.control), QString::fromLatin1(a.padre)) << a.control;
    }
    // Creation order within a parent is the tab and stacking order.
    const QObjectList hijos = c<QWidget>("ScrollBox1")->children();
    QStringList orden;
    for (const QObject* h : hijos) {
        if (h->isWidgetType()) {
            orden << h->objectName();
        }
    }
    EXPECT_EQ(orden, (QStringList{"Edit3", "Panel6", "Panel7", "Memo2"}));
}

TEST_F(MainWindow, CaptionsHintsAndMenusReadAsDesigned) {
    EXPECT_TRUE(form1.windowTitle().startsWith(QStringLiteral("Tarvex V1.0     ")));
    EXPECT_TRUE(form1.windowTitle().contains(QStringLiteral("2000")));
    // The hint names the padlock's shortcut, as Qt's Spanish writes it.
    EXPECT_EQ(c<QToolButton>("SpeedButton1")->toolTip(),
              QStringLiteral("Codifica el texto seleccionado (%1)")
                  .arg(QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText)));
    EXPECT_EQ(c<QLabel>("Label1")->text(), "Introduzca Password de cifrado:");
    EXPECT_EQ(c<TEdit>("Edit2")->toolTip(),
              QString::fromUtf16(u"Introduzca el código de descifrado para el presente archivo"));
    EXPECT_EQ(c<TEdit>("Edit2")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(c<QGroupBox>("GroupBox1")->title(), "Modo");
    EXPECT_EQ(c<QRadioButton>("RadioButton3")->text(), "(1)");
    EXPECT_EQ(c<QRadioButton>("RadioButton4")->text(), "(2)");
    EXPECT_EQ(c<TPanel>("Panel7")->caption(), QString::fromUtf16(u"Traducción de Línea"));
    EXPECT_EQ(c<TPanel>("Panel6")->caption(), "Panel6");
    EXPECT_FALSE(c<QToolButton>("SpeedButton1")->icon().isNull());

    QStringList barra;
    for (const QAction* a : form1.menuBar()->actions()) {
        barra << a->text();
    }
    EXPECT_EQ(barra, (QStringList{"Archivo - File", "Editar - Edit", "Acerca de"}));
    EXPECT_EQ(c<QAction>("Ayuda1")->menu(), nullptr);

    const auto textos = [](const QMenu* menu) {
        QStringList t;
        for (const QAction* a : menu->actions()) {
            t << a->objectName() + "=" + a->text();
        }
        return t;
    };
    EXPECT_EQ(
        textos(c<QMenu>("Archivos1")),
        (QStringList{"Codificar1=Abrir archivo de texto ASCII - Open Text File",
                     "GuardarArchivo1=Guardar archivo de texto ASCII - Save Text File",
                     QString::fromUtf16(u"Info1=Información del archivo - Text File Information"),
                     "Salir1=Salir - Exit Program"}));
    EXPECT_EQ(textos(c<QMenu>("Editar1")),
              (QStringList{"Copiar1=Copiar - Copy", "PegarPaste1=Pegar - Paste",
                           "CortarCut1=Cortar - Cut",
                           "SeleccionartodoSelectAll1=Seleccionar todo - Select All"}));
    EXPECT_EQ(textos(c<QMenu>("PopupMenu1")),
              (QStringList{"Copiartodoalportapapeles1=Copiar todo al portapapeles",
                           "Borrartodo1=Limpiar todo el documento",
                           "GuardarArchivoCodificado1=Guardar Archivo Codificado"}));
}

TEST_F(MainWindow, OpensInItsFirstState) {
    EXPECT_TRUE(c<TPanel>("Panel5")->isHidden());
    EXPECT_TRUE(c<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_FALSE(c<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_FALSE(c<QTimer>("Timer1")->isActive());
    EXPECT_EQ(c<QTimer>("Timer1")->interval(), 1000);
    EXPECT_EQ(c<TPanel>("Panel8")->color(), QApplication::palette().color(QPalette::Button));
    for (const char* vacio : {"Edit1", "Edit2", "Edit3"}) {
        EXPECT_TRUE(c<TEdit>(vacio)->text().isEmpty()) << vacio;
    }
    for (const char* memo : {"Memo1", "Memo2"}) {
        EXPECT_EQ(c<TMemo>(memo)->Text(), "") << memo;
        EXPECT_FALSE(c<TMemo>(memo)->isReadOnly()) << memo;
        EXPECT_EQ(c<TMemo>(memo)->fontColor(), QColor(Qt::white)) << memo;
        EXPECT_TRUE(c<TMemo>(memo)->font().bold()) << memo;
    }
    // A screen reader names each memo and reads its text.
    for (const auto& [memo, nombre] :
         {std::pair{"Memo1", "Texto de origen"}, std::pair{"Memo2", "Traducción"}}) {
        QAccessibleInterface* accesible = QAccessible::queryAccessibleInterface(c<TMemo>(memo));
        ASSERT_NE(accesible, nullptr) << memo;
        EXPECT_EQ(accesible->text(QAccessible::Name), QString::fromUtf8(nombre)) << memo;
        EXPECT_NE(accesible->textInterface(), nullptr) << memo;
    }
    EXPECT_EQ(c<TMemo>("Memo1")->color(), QColor(128, 0, 0));
    EXPECT_EQ(c<TMemo>("Memo2")->color(), QColor(0, 128, 128));

    form1.mostrarMaximizada();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
    EXPECT_TRUE(form1.isMaximized());
    EXPECT_EQ(QApplication::focusWidget(), c<QWidget>("Edit1"));
    // Restored, it has its designed size in the middle of the screen.
    EXPECT_EQ(form1.normalGeometry().size(), QSize(802, 601));
    EXPECT_EQ(form1.normalGeometry().center(), form1.screen()->availableGeometry().center());
}

TEST_F(MainWindow, PanelsAndMemosSitWhereTheirAlignmentPutsThem) {
    form1.resize(802, 601);
    form1.show();
    QTest::qWait(0);
    const auto g = [&](const char* n) { return c<QWidget>(n)->geometry(); };
    const QRect area = c<QWidget>("AreaCliente")->rect();
    EXPECT_EQ(g("Panel1"), QRect(0, 0, area.width(), 24));
    EXPECT_EQ(g("Panel2"), QRect(0, area.height() - 27, area.width(), 27));
    EXPECT_EQ(g("Panel3"), QRect(0, 24, area.width(), area.height() - 51));
    const QRect p3 = c<QWidget>("Panel3")->rect();
    EXPECT_EQ(g("Panel4"), QRect(0, p3.height() - 24, p3.width(), 24));
    EXPECT_EQ(g("ScrollBox1"), QRect(0, 0, p3.width(), p3.height() - 24));
    EXPECT_EQ(g("Panel6").height(), 225);
    EXPECT_EQ(g("Memo1"), c<QWidget>("Panel6")->rect());
    EXPECT_EQ(g("Memo2").top(), 225);
    EXPECT_EQ(g("Memo2").bottom() + 1, g("Panel7").top());
    EXPECT_EQ(g("Edit3"), QRect(2, 401, 759, 21));

    // The key bar, once shown, takes its strip above the memos.
    form1.SpeedButton1Click();
    QTest::qWait(0);
    EXPECT_EQ(g("Panel5"), QRect(0, 0, p3.width(), 33));
    EXPECT_EQ(g("ScrollBox1").top(), 33);
    EXPECT_EQ(g("Panel6").height(), 225);

    // Short of room (a small screen, a large scale), the source pane gives
    // up room so that the translation pane keeps some: never a strip.
    for (const int alto : {400, 330, 260}) {
        SCOPED_TRACE(alto);
        form1.resize(640, alto);
        QTest::qWait(0);
        EXPECT_LT(g("Panel6").height(), 225);
        EXPECT_GE(g("Memo2").height() * 2, g("Panel6").height() * 119 / 225 * 2 - 2);
        EXPECT_EQ(g("Memo2").top(), g("Panel6").bottom() + 1);
    }
}

// The status bar's note of the encodings stays clear of its centred
// message, and gives way to one too long for both.
// The note of the encodings, with its count of "?", is never hidden by a
// report: a report too long for the room left beside it is cut short with
// "…", and read whole in its tooltip and by screen readers.
TEST_F(MainWindow, TheEncodingsAndTheCountStayBesideAReportOfAnyLength) {
    auto* barra = c<TPanel>("Panel2");
    auto* nota = c<QLabel>("Codificaciones");
    auto* memo1 = c<TMemo>("Memo1");
    memo1->SetText("A\xF1o");
    memo1->ponerCursor(4);
    test::teclear(memo1, QString::fromUtf16(u"\u2192"));
    ASSERT_EQ(memo1->cambiados(), 1);
    const QString larga = QString::fromUtf8(
        "Atención: 1 carácter no volverá al traducir de vuelta; el primero está en la línea 3, "
        "columna 38. Queda por debajo de 33 y solo se pierde ese carácter.");
    for (const int ancho : {802, 1280}) {
        form1.resize(ancho, 601);
        form1.show();
        QTest::qWait(0);
        for (const QString& mensaje : {QStringLiteral("La traducción se puede deshacer."), larga}) {
            barra->setCaption(mensaje);
            QTest::qWait(0);
            EXPECT_TRUE(nota->isVisible()) << ancho;
            EXPECT_TRUE(nota->text().contains(QString::fromUtf8("1 carácter puesto como «?»")));
            const QString mostrado = barra->captionMostrado();
            const QRect area = barra->areaDelCaption();
            const int largo = barra->fontMetrics().horizontalAdvance(mostrado);
            EXPECT_LE(area.center().x() + largo / 2, nota->geometry().left()) << ancho;
            EXPECT_LE(largo, area.width()) << ancho;
            EXPECT_TRUE(mostrado == mensaje || mostrado.endsWith(QChar(0x2026))) << ancho;
            EXPECT_EQ(barra->toolTip(), mostrado == mensaje ? QString() : mensaje) << ancho;
            QAccessibleInterface* oido = QAccessible::queryAccessibleInterface(barra);
            EXPECT_EQ(oido->role(), QAccessible::StatusBar);
            EXPECT_EQ(oido->text(QAccessible::Name), mensaje);
        }
    }
    // Only the short report fits whole in the restored window.
    form1.resize(802, 601);
    QTest::qWait(0);
    barra->setCaption(larga);
    EXPECT_NE(barra->captionMostrado(), larga);
}

// Without a mouse: the padlock's shortcut opens the key bar and puts the
// focus in the key field; every field has a name a screen reader says,
// the key field its caption's; the run's working field takes no focus.
TEST_F(MainWindow, TheKeyboardReachesTheKeyBarAndEveryFieldHasAName) {
    form1.show();
    QApplication::setActiveWindow(&form1);
    c<TEdit>("Edit1")->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
    QTest::keyClick(c<TEdit>("Edit1"), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(c<QWidget>("Panel5")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), c<TEdit>("Edit2"));

    const auto nombre = [&](const char* control) {
        return QAccessible::queryAccessibleInterface(c<QWidget>(control))->text(QAccessible::Name);
    };
    EXPECT_EQ(nombre("SpeedButton1"), QStringLiteral("Abrir la barra de la clave"));
    EXPECT_EQ(nombre("Edit1"), QString::fromUtf8("Línea en traducción"));
    EXPECT_EQ(nombre("Edit2"), QStringLiteral("Introduzca Password de cifrado:"));
    EXPECT_EQ(nombre("Edit3"), QString::fromUtf8("Traducción de la línea"));
    EXPECT_EQ(c<QWidget>("Edit3")->focusPolicy(), Qt::NoFocus);
    // Under the translation pane nobody sees it, and neither does a reader.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(c<QWidget>("Edit3"))->state().invisible);
    // F10 takes the keyboard to the menu bar, as on Windows.
    QTest::keyClick(c<TEdit>("Edit2"), Qt::Key_F10);
    EXPECT_EQ(form1.menuBar()->activeAction(), c<QMenu>("Archivos1")->menuAction());
    EXPECT_FALSE(c<QWidget>("Edit3")->acceptDrops());
}

// The mode box's frame runs clear of its buttons' circles, with its
// caption in its top line.
TEST_F(MainWindow, TheModeBoxFrameClearsItsButtons) {
    form1.show();
    auto* caja = c<vcl::TGroupBox>("GroupBox1");
    const QRect marco = caja->marco();
    for (const char* nombre : {"RadioButton3", "RadioButton4"}) {
        auto* boton = c<QRadioButton>(nombre);
        QStyleOptionButton opcion;
        opcion.initFrom(boton);
        const QRect circulo = boton->style()
                                  ->subElementRect(QStyle::SE_RadioButtonIndicator, &opcion, boton)
                                  .translated(boton->pos());
        EXPECT_GT(circulo.top(), marco.top()) << nombre;
        EXPECT_LT(circulo.bottom(), marco.bottom()) << nombre;
        EXPECT_GT(circulo.left(), marco.left()) << nombre;
    }
}

// The modes' circles show on every palette: under a black high-contrast
// one, where the style outlines a circle in a shade of the window that
// cannot be told from it, they are drawn in the text's colour.
TEST_F(MainWindow, TheModesCirclesShowOnEveryPalette) {
    form1.show();
    auto* boton = c<QRadioButton>("RadioButton4"); // not checked: its circle alone
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    const QRect circulo =
        boton->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opcion, boton);
    for (const auto& [nombre, ventana, texto] :
         {std::tuple{"the design's grey", QColor(212, 208, 200), QColor(Qt::black)},
          std::tuple{"dark grey", QColor(34, 32, 32), QColor(Qt::white)},
          std::tuple{"high-contrast black", QColor(Qt::black), QColor(Qt::white)}}) {
        SCOPED_TRACE(nombre);
        QPalette paleta = form1.palette();
        for (const auto papel : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            paleta.setColor(papel, ventana);
        }
        for (const auto papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            paleta.setColor(papel, texto);
        }
        c<QWidget>("GroupBox1")->setPalette(paleta);
        const QImage imagen = boton->grab().toImage();
        int vistos = 0;
        for (int y = circulo.top(); y <= circulo.bottom(); ++y) {
            for (int x = circulo.left(); x <= circulo.right(); ++x) {
                vistos += vcl::contraste(imagen.pixelColor(x, y), ventana) >= 1.4 ? 1 : 0;
            }
        }
        // A ring's worth of pixels that can be told from the window.
        EXPECT_GE(vistos, circulo.width() * 2);
    }
}

// The panes keep the design's colours on any palette, and their texts read
// on them (WCAG AA): white on maroon, white on teal.
TEST_F(MainWindow, ThePanesTextsReadOnThePanesColours) {
    for (const char* nombre : {"Memo1", "Memo2"}) {
        const auto* memo = c<TMemo>(nombre);
        EXPECT_GE(vcl::contraste(memo->fontColor(), memo->color()), vcl::kContrasteDeTexto)
            << nombre;
    }
}

TEST_F(MainWindow, TextFileInformationDoesNothing) {
    auto* memo1 = c<TMemo>("Memo1");
    memo1->SetText("sin cambios");
    c<QAction>("Info1")->trigger();
    EXPECT_EQ(memo1->Text(), "sin cambios");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AboutWindow, ShowsOnceAtFirstActivationAndAgainFromTheMenu) {
    forms::TForm1 form1;
    forms::TForm2 form2;
    form1.setForm2(&form2);
    int mostrada = 0;
    const auto cerrar = [&](QWidget* modal) {
        EXPECT_EQ(modal, &form2);
        ++mostrada;
        modal->close();
    };
    test::alAparecerModal(cerrar);
    form1.mostrarMaximizada();
    ASSERT_TRUE(test::esperarA([&] { return mostrada == 1; }));

    // Back from the About window, and away and back again: it stays closed
    // once everything either brought about has been handled.
    QCoreApplication::processEvents();
    form1.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(mostrada, 1);

    for (int vez = 2; vez <= 3; ++vez) {
        test::alAparecerModal(cerrar);
        test::control<QAction>(form1, "Ayuda1")->trigger();
        EXPECT_EQ(mostrada, vez);
    }
}

// Tab walks the controls that take the focus in the order they were placed,
// the memos among them, and types nothing; the line field, which takes no
// typing, is passed by.
TEST_F(MainWindow, TabWalksTheControlsAndTheMemosDoNotKeepIt) {
    // No About window here: this one has none to show.
    form1.mostrarMaximizada();
    form1.activateWindow();
    ASSERT_TRUE(test::esperarA([&] { return form1.isActiveWindow(); }));
    form1.SpeedButton1Click(); // the key bar too
    c<QWidget>("Edit1")->setFocus();
    QStringList recorrido;
    for (int i = 0; i < 7; ++i) {
        recorrido << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(recorrido.join(' ').toStdString(),
              "Edit1 Edit2 RadioButton3 Memo1 Memo2 Edit1 Edit2");
    EXPECT_EQ(c<TMemo>("Memo1")->Text(), "");
    EXPECT_EQ(c<TMemo>("Memo2")->Text(), "");
}

// The menu bar walked from the keyboard as on Windows: F10 or Alt alone
// light the first title and open nothing, the arrows go along the titles,
// Down opens the lit one with its first item lit, Escape closes it and
// leaves its title lit, Escape again gives the keyboard back. A lit title
// is drawn lit.
TEST_F(MainWindow, TheMenuBarIsWalkedAsOnWindows) {
    form1.mostrarMaximizada();
    form1.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
    auto* barra = c<QMenuBar>("MainMenu1");
    auto* memo = c<TMemo>("Memo1");
    memo->setFocus();
    const QImage apagada = barra->grab().toImage();
    const auto lit = [&] {
        return barra->activeAction() != nullptr ? barra->activeAction()->text() : QString();
    };
    const auto abierto = [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr ? menu->title() : QString();
    };
    struct TPaso {
        const char* que;
        Qt::Key tecla;
        const char* lit;     // the title lit, "" for none
        const char* abierto; // the menu open, "" for none
        bool enLaBarra;      // the keyboard on the bar; else back on the memo
    };
    const TPaso pasos[] = {
        {"F10", Qt::Key_F10, "Archivo - File", "", true},
        {"Right", Qt::Key_Right, "Editar - Edit", "", true},
        {"Right to the bar's command", Qt::Key_Right, "Acerca de", "", true},
        {"Left", Qt::Key_Left, "Editar - Edit", "", true},
        {"Down opens", Qt::Key_Down, "Editar - Edit", "Editar - Edit", true},
        {"Escape closes", Qt::Key_Escape, "Editar - Edit", "", true},
        {"Escape leaves", Qt::Key_Escape, "", "", false},
        {"F10 again", Qt::Key_F10, "Archivo - File", "", true},
        {"Enter opens", Qt::Key_Return, "Archivo - File", "Archivo - File", true},
        {"Escape closes", Qt::Key_Escape, "Archivo - File", "", true},
        {"F10 leaves", Qt::Key_F10, "", "", false},
    };
    for (const TPaso& p : pasos) {
        SCOPED_TRACE(p.que);
        QWidget* destino = QApplication::activePopupWidget() != nullptr
                               ? QApplication::activePopupWidget()
                               : QApplication::focusWidget();
        QTest::keyClick(destino, p.tecla);
        EXPECT_EQ(lit(), QString::fromUtf8(p.lit));
        EXPECT_EQ(abierto(), QString::fromUtf8(p.abierto));
        EXPECT_EQ(QApplication::focusWidget() == barra, p.enLaBarra);
        if (!p.enLaBarra) {
            EXPECT_EQ(QApplication::focusWidget(), memo);
        }
        if (QString::fromUtf8(p.abierto).isEmpty() && !QString::fromUtf8(p.lit).isEmpty()) {
            // The lit title's own pixels are not what they are unlit.
            const QRect donde = barra->actionGeometry(barra->activeAction());
            EXPECT_NE(barra->grab().toImage().copy(donde), apagada.copy(donde));
        }
        if (!QString::fromUtf8(p.abierto).isEmpty()) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
        }
    }
    // Alt pressed and let go alone lights the first title; Escape leaves.
    QTest::keyPress(memo, Qt::Key_Alt);
    QTest::keyRelease(memo, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(lit(), QStringLiteral("Archivo - File"));
    EXPECT_EQ(QApplication::focusWidget(), barra);
    QTest::keyClick(barra, Qt::Key_Escape);
    EXPECT_EQ(lit(), QString());
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST(AboutWindow, HoldsTheProductNoticesAndLicence) {
    forms::TForm2 form2;
    EXPECT_EQ(form2.windowTitle(), "Acerca de TarvexV1.0");
    EXPECT_EQ(test::control<QLabel>(form2, "Label1")->text(),
              QString::fromUtf16(u"Tarvex Versión 1.0"));
    auto* memo = test::control<QPlainTextEdit>(form2, "Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    const QStringList lineas = memo->toPlainText().split('\n');
    EXPECT_EQ(lineas.size(), 50);
    EXPECT_TRUE(lineas[0].contains(QString::fromUtf16(u"Versión 1.0")));
    EXPECT_TRUE(lineas[1].isEmpty());
    EXPECT_TRUE(lineas[2].contains(QStringLiteral("2000")));
    EXPECT_TRUE(lineas[4].isEmpty());
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("1.1\t")));
    EXPECT_GT(memo->toPlainText().size(), 2800);
}

// The title keeps the design's navy where it can be read, and takes the
// theme's text colour on a palette too dark for it, as a text of at least
// WCAG AA's contrast.
TEST(AboutWindow, TheTitleReadsOnEveryPalette) {
    const QPalette antes = QApplication::palette();
    const struct {
        const char* que;
        QColor fondo;
        QColor texto;
        bool navy;
    } paletas[] = {
        {"the design's", QColor(212, 208, 200), Qt::black, true},
        {"white", Qt::white, Qt::black, true},
        {"dark grey", QColor(53, 53, 53), Qt::white, false},
        {"high contrast black", Qt::black, Qt::yellow, false},
    };
    for (const auto& p : paletas) {
        SCOPED_TRACE(p.que);
        QPalette paleta = antes;
        paleta.setColor(QPalette::Window, p.fondo);
        paleta.setColor(QPalette::WindowText, p.texto);
        QApplication::setPalette(paleta);
        forms::TForm2 form2;
        const auto* titulo = test::control<QLabel>(form2, "Label1");
        const QColor color = titulo->palette().color(QPalette::WindowText);
        EXPECT_EQ(color == QColor(0, 0, 128), p.navy);
        EXPECT_GE(vcl::contraste(color, titulo->palette().color(QPalette::Window)),
                  vcl::kContrasteDeTexto);
    }
    QApplication::setPalette(antes);
}

TEST(AboutWindow, ContrastIsMeasuredAsWcagMeasuresIt) {
    EXPECT_DOUBLE_EQ(vcl::contraste(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(vcl::contraste(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(vcl::contraste(QColor(0, 0, 128), Qt::white), 16.0, 0.1);
    EXPECT_NEAR(vcl::contraste(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
}

// A clause reads as the design lays it out: its number, a tab and its text
// on one row, the text's further lines hanging from the same tab stop.
TEST(AboutWindow, ClausesHangFromOneTabStopPastTheirNumbers) {
    forms::TForm2 form2;
    form2.show();
    auto* memo = test::control<QPlainTextEdit>(form2, "Memo1");
    const QFontMetricsF medidas(memo->font());
    EXPECT_GT(memo->tabStopDistance(), medidas.horizontalAdvance(QStringLiteral("1.1")));
    EXPECT_LT(memo->tabStopDistance(), medidas.horizontalAdvance(QStringLiteral("1.1 Uso")));
    int clausulas = 0;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        if (!b.text().contains('\t')) {
            continue;
        }
        ++clausulas;
        // Laid out at the memo's width, as when scrolled to.
        memo->document()->documentLayout()->blockBoundingRect(b);
        EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
        EXPECT_TRUE(b.text().startsWith('\t') || b.text().front().isDigit());
    }
    EXPECT_GT(clausulas, 20);
}

} // namespace
} // namespace tarvex
