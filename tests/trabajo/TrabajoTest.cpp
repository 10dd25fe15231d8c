// Long work as a job: a command starts it and returns; its end comes back
// once, on the window's thread, however long it lasts or however it ends.
// Meanwhile the window is in one busy state: commands are refused, the
// controls being read or filled take no edit, and what is typed waits for
// the end, in order.
#include "tests/apoyo/VentanaPrincipal.h"
#include "trabajo/VistaDeTrabajo.h"
#include "vcl/Panel.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace tarvex {
namespace {

using trabajo::TCancelable;
using trabajo::TFin;
using trabajo::TFinDeTrabajo;
using trabajo::TProgreso;
using trabajo::TTarea;

// Typed as the window system delivers keys to a window.
void teclear(QWindow* ventana, const char* texto) {
    for (const char* c = texto; *c != '\0'; ++c) {
        QTest::keyClick(ventana, *c);
    }
}

// Work that lasts until `suelta`; the work holds it, as it may outlive
// the test that started it.
std::function<void(TProgreso&)> hastaQueSuelte(std::shared_ptr<std::atomic<bool>> suelta) {
    return [suelta = std::move(suelta)](TProgreso& /*progreso*/) {
        while (!*suelta) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
}

class Jobs : public test::VentanaPrincipal {
protected:
    trabajo::TOcupacion& ocupacion() { return form1.ocupacion(); }
    vcl::TPanel& barra() { return *test::control<vcl::TPanel>(form1, "Panel2"); }

    // Work that lasts until the test lets it go.
    // Work given up is left to end on its own, here when let go too.
    std::function<void(TProgreso&)> hastaSoltar() { return hastaQueSuelte(soltar); }
    // A failing test lets its work go, or the window would wait for it.
    ~Jobs() override { *soltar = true; }

    // Shows the window, focused, as a user has it.
    void mostrar() {
        form1.show();
        QApplication::setActiveWindow(&form1);
        ASSERT_TRUE(test::esperarA([this] { return form1.windowHandle() != nullptr; }));
        Memo1().setFocus();
    }

    // Lets the work go; the work holds it, as it may outlive the test.
    std::shared_ptr<std::atomic<bool>> soltar = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(Jobs, TheEndComesOnceAfterTheCommandHasReturned) {
    int veces = 0;
    std::string dado;
    ocupacion().lanzarCon(
        TTarea{QStringLiteral("Sumando"), TCancelable::No, {}},
        [](TProgreso& /*progreso*/) { return std::string("hecho"); },
        [&](const TFin<std::string>& fin) {
            ++veces;
            dado = fin.valor();
        });
    // However soon the work ends, the command has gone back to the loop.
    EXPECT_EQ(veces, 0);
    EXPECT_TRUE(ocupacion().ocupada());
    esperarLibre();
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(dado, "hecho");

    // What the work threw reaches the error box through its continuation.
    ocupacion().lanzar(
        TTarea{QStringLiteral("Fallando"), TCancelable::No, {}},
        [](TProgreso&) { throw std::length_error("lleno"); },
        [&](const TFinDeTrabajo& fin) {
            ++veces;
            fin.comprobar();
        });
    esperarLibre();
    EXPECT_EQ(veces, 2);
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "lleno.");
}

// A command that comes while work goes on (a screen reader's action, say,
// since input waits) is refused in the error box and changes nothing; so
// is a second work.
TEST_F(Jobs, ACommandThatComesMeanwhileIsRefusedAloud) {
    Memo2().SetText("sigue");
    ocupacion().lanzar(TTarea{QStringLiteral("Trabajando..."), TCancelable::No, {}}, hastaSoltar(),
                       [](const TFinDeTrabajo&) {});
    test::control<QAction>(form1, "Borrartodo1")->trigger();
    form1.SpeedButton1Click(); // not a command's road: only its handler
    test::control<QAction>(form1, "Codificar1")->trigger();
    EXPECT_THROW(ocupacion().lanzar(
                     TTarea{}, [](TProgreso&) {}, [](const TFinDeTrabajo&) {}),
                 std::runtime_error);
    *soltar = true;
    esperarLibre();
    ASSERT_EQ(errores().size(), 2U);
    EXPECT_EQ(errores()[0], QString::fromUtf8("Espere a que termine lo que está en curso."));
    EXPECT_EQ(errores()[1], errores()[0]);
    EXPECT_EQ(Memo2().Text(), "sigue");
    EXPECT_TRUE(dialogos.dialogos.empty());
}

TEST_F(Jobs, LongWorkTellsHowFarItHasGoneThenGivesTheReportBack) {
    barra().setCaption(QStringLiteral("el informe"));
    ocupacion().lanzar(
        TTarea{QStringLiteral("Leyendo..."), TCancelable::No, {}},
        [this](TProgreso& progreso) {
            progreso.ponerTotal(1000);
            progreso.avanzar(400);
            hastaSoltar()(progreso);
        },
        [](const TFinDeTrabajo&) {});
    ASSERT_TRUE(
        test::esperarA([this] { return barra().caption() == QStringLiteral("Leyendo... 40 %"); }));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Work that cannot be given up offers nothing to cancel.
    EXPECT_EQ(ocupacion().ventanaDeProgreso(), nullptr);
    *soltar = true;
    esperarLibre();
    EXPECT_EQ(barra().caption(), QStringLiteral("el informe"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The controls that work reads or fills take no edit from any source, and
// what was typed for them comes after the work has filled them.
TEST_F(Jobs, HeldControlsTakeNoEditAndTypedTextFollowsTheFilling) {
    Memo1().SetText("antes");
    ocupacion().lanzar(TTarea{QStringLiteral("Llenando"), TCancelable::No, {&Memo1(), &Edit1()}},
                       hastaSoltar(), [this](const TFinDeTrabajo&) {
                           Memo1().SetText("lleno");
                           Memo1().ponerCursor(5);
                       });
    // Posted as a screen reader's action or an input method's commit is.
    for (const char* letra : {"x", "y"}) {
        QCoreApplication::postEvent(
            &Memo1(), new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letra));
    }
    auto* compuesto = new QInputMethodEvent;
    compuesto->setCommitString(QStringLiteral("z"));
    QCoreApplication::postEvent(&Memo1(), compuesto);
    // Straight at the memo, as its own menu would.
    QApplication::clipboard()->setText(QStringLiteral("pegado"));
    Memo1().paste();
    // A drop cannot wait: it is refused.
    QMimeData datos;
    datos.setText(QStringLiteral("soltado"));
    QDropEvent soltado(QPointF(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Memo1().viewport(), &soltado);
    EXPECT_FALSE(soltado.isAccepted());

    ASSERT_TRUE(test::esperarA([this] { return ocupacion().entradaRetenida() == 3; }));
    EXPECT_EQ(Memo1().Text(), "antes");
    EXPECT_TRUE(Edit1().isReadOnly());
    *soltar = true;
    esperarLibre();
    EXPECT_EQ(Memo1().Text(), "llenoxyz");
    EXPECT_FALSE(Memo1().isReadOnly());
    EXPECT_FALSE(Edit1().isReadOnly());
}

// Typed through the window system, while the progress window shows: the
// keys wait, the shortcuts among them act once given back, a blank typed
// into the progress window is kept too, and only Escape or the button
// gives the work up.
TEST_F(Jobs, KeysTypedAheadWaitAndOnlyEscapeOrTheButtonCancels) {
    mostrar();
    bool cancelado = false;
    ocupacion().lanzar(TTarea{QStringLiteral("Abriendo..."), TCancelable::Si, {&Memo1()}},
                       hastaSoltar(),
                       [&](const TFinDeTrabajo& fin) { cancelado = fin.cancelado(); });
    ASSERT_TRUE(test::esperarA([this] { return ocupacion().ventanaDeProgreso() != nullptr; }));
    QWidget* progreso = ocupacion().ventanaDeProgreso();
#ifndef Q_OS_WIN
    // Qt's offscreen platform on Windows makes every window it shows the
    // active one; the real-window test sees this one stay inactive.
    EXPECT_FALSE(progreso->isActiveWindow());
#endif

    teclear(form1.windowHandle(), "hola");
    QTest::keyClick(progreso->windowHandle(), Qt::Key_Space);
    QTest::keyClick(form1.windowHandle(), Qt::Key_Return);
    teclear(form1.windowHandle(), "mundo");
    QTest::keyClick(form1.windowHandle(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(ocupacion().ocupada());
    EXPECT_EQ(Memo1().Text(), "");
    *soltar = true;
    esperarLibre();
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(Memo1().Text(), "hola \r\nmundo");
    EXPECT_TRUE(errores().empty());
    // Ctrl+L, given back last, opened the key bar.
    EXPECT_TRUE(test::control<QWidget>(form1, "Panel5")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Edit2());

    for (const bool conEscape : {true, false}) {
        *soltar = false;
        cancelado = false;
        ocupacion().lanzar(TTarea{QStringLiteral("Abriendo..."), TCancelable::Si, {}},
                           hastaSoltar(),
                           [&](const TFinDeTrabajo& fin) { cancelado = fin.cancelado(); });
        ASSERT_TRUE(test::esperarA([this] { return ocupacion().ventanaDeProgreso() != nullptr; }));
        if (conEscape) {
            QTest::keyClick(form1.windowHandle(), Qt::Key_Escape);
        } else {
            auto* boton = ocupacion().ventanaDeProgreso()->findChild<QPushButton*>();
            ASSERT_NE(boton, nullptr);
            EXPECT_EQ(boton->text(), QStringLiteral("Cancelar"));
            QTest::mouseClick(boton, Qt::LeftButton);
        }
        esperarLibre();
        EXPECT_TRUE(cancelado) << (conEscape ? "Escape" : "Cancelar");
        EXPECT_EQ(ocupacion().ventanaDeProgreso(), nullptr);
        *soltar = true; // the given-up work ends on its own
    }
}

// Closing while work goes on: a run or a save finishes first, then the
// window closes; an open is given up.
TEST_F(Jobs, ClosingWaitsForWorkThatMustFinishAndGivesUpTheRest) {
    mostrar();
    for (const TCancelable cancelable : {TCancelable::No, TCancelable::Si}) {
        *soltar = false;
        std::optional<bool> cancelado;
        ocupacion().lanzar(TTarea{QStringLiteral("..."), cancelable, {}}, hastaSoltar(),
                           [&](const TFinDeTrabajo& fin) { cancelado = fin.cancelado(); });
        EXPECT_FALSE(form1.close());
        if (cancelable == TCancelable::No) {
            EXPECT_TRUE(form1.isVisible());
            EXPECT_FALSE(cancelado);
            *soltar = true;
        }
        ASSERT_TRUE(test::esperarA([&] { return !form1.isVisible(); }));
        EXPECT_EQ(cancelado, cancelable == TCancelable::Si);
        *soltar = true;
        mostrar();
    }
}

// However long the work lasts, across every moment the window changes how
// it waits (the status bar, the progress window), and with a cancel that
// races the work's end, the command ends exactly once and the window is
// free again.
TEST_F(Jobs, NoLengthOfWorkHangsTheWindow) {
    std::vector<int> largos;
    for (int ms = 0; ms <= 20; ms += 2) {
        largos.push_back(ms);
    }
    for (int ms = 286; ms <= 316; ms += 3) {
        largos.push_back(ms);
    }
    for (int ms = 988; ms <= 1072; ms += 4) {
        largos.push_back(ms);
    }
    for (const int ms : largos) {
        for (const TCancelable cancelable : {TCancelable::No, TCancelable::Si}) {
            int veces = 0;
            ocupacion().lanzar(
                TTarea{QStringLiteral("..."), cancelable, {}},
                [ms](TProgreso&) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
                [&](const TFinDeTrabajo&) { ++veces; });
            // Given up as soon as it is offered, when the work may be
            // ending too.
            QTimer cancelar;
            cancelar.setSingleShot(true);
            QObject::connect(&cancelar, &QTimer::timeout, [this] { ocupacion().cancelar(); });
            if (cancelable == TCancelable::Si) {
                cancelar.start(1000);
            }
            ASSERT_TRUE(
                test::esperarA([&] { return veces == 1 && !ocupacion().ocupada(); }, ms + 5000))
                << ms << " ms";
            QCoreApplication::processEvents();
            EXPECT_EQ(veces, 1) << ms << " ms";
        }
    }
}

// A view that notes what the busy state asks of it.
class TVistaAnotada : public trabajo::TVistaDeTrabajo {
public:
    void mostrar(const QString& que, const TProgreso& /*progreso*/, bool ofrecer) override {
        dicho = que;
        ofrecido = ofrecido || ofrecer;
    }
    void quitar() override { ++quitada; }
    QWidget* ventanaDeProgreso() const override { return nullptr; }

    QString dicho;
    bool ofrecido = false;
    int quitada = 0;
};

// The busy state without the main window: it tells a view of its own what
// lasting work does, offers to give up work that may be given up, and
// takes the view down once, before the command finishes; with no view at
// all the work still ends as it should.
TEST(JobView, IsToldOfLastingWorkOffersToGiveItUpAndGoesBeforeTheEnd) {
    for (const bool conVista : {true, false}) {
        QWidget ventana;
        trabajo::TOcupacion ocupacion(ventana);
        auto propia = std::make_unique<TVistaAnotada>();
        TVistaAnotada* vista = conVista ? propia.get() : nullptr;
        if (conVista) {
            ocupacion.ponerVista(std::move(propia));
        }
        auto suelta = std::make_shared<std::atomic<bool>>(false);
        int quitadaAlFinal = -1;
        bool terminada = false;
        ocupacion.lanzar(TTarea{QStringLiteral("Contando..."), TCancelable::Si, {}},
                         hastaQueSuelte(suelta), [&](const TFinDeTrabajo& fin) {
                             EXPECT_FALSE(fin.cancelado());
                             quitadaAlFinal = vista ? vista->quitada : 0;
                             terminada = true;
                         });
        if (vista) {
            ASSERT_TRUE(test::esperarA([&] { return vista->ofrecido; }));
            EXPECT_EQ(vista->dicho, QStringLiteral("Contando..."));
            EXPECT_EQ(vista->quitada, 0);
        }
        *suelta = true;
        ASSERT_TRUE(test::esperarA([&] { return terminada; })) << conVista;
        EXPECT_EQ(quitadaAlFinal, conVista ? 1 : 0);
        EXPECT_FALSE(ocupacion.ocupada());
    }
}

// Run by CTest with tests/trabajo/LecturaParada.cpp loaded before the program,
// which makes a read of "...-parada.txt" hang for ever, and one of
// "...-lenta.txt" wait until the test lets it go.
class StalledRead : public Jobs {
protected:
    void SetUp() override {
        if (std::getenv("TARVEX_LECTURA_PARADA") == nullptr) {
            GTEST_SKIP() << "needs the stalled-read stand-in loaded before the program";
        }
    }
    // What the user had before the open: a text, its translation, the
    // fields and the report.
    void conTrabajoHecho() {
        Memo1().SetText("lo de antes");
        Memo2().SetText("su traducci\xF3n");
        Edit1().SetText("lo de antes");
        Edit3().SetText("<<");
        barra().setCaption(QStringLiteral("el informe"));
    }
    void esperarTrabajoHecho() {
        EXPECT_EQ(Memo1().Text(), "lo de antes");
        EXPECT_EQ(Memo2().Text(), "su traducci\xF3n");
        EXPECT_EQ(Edit1().Text(), "lo de antes");
        EXPECT_EQ(Edit3().Text(), "<<");
        EXPECT_EQ(barra().caption(), QStringLiteral("el informe"));
    }
};

TEST_F(StalledRead, AReadThatNeverReturnsCanBeGivenUpAndLeavesTheWindowAsItWas) {
    escribir(ruta("carta-parada.txt"), "hola\r\n");
    escribir(ruta("otra.txt"), "otra\r\n");
    conTrabajoHecho();
    Edit2().SetText("123");
    dialogos.archivos.push_back(ruta("carta-parada.txt"));
    test::control<QAction>(form1, "Codificar1")->trigger();
    ASSERT_TRUE(test::esperarA([this] { return ocupacion().ventanaDeProgreso() != nullptr; }));
    // All of its six bytes came; the end of the file never does.
    ASSERT_TRUE(test::esperarA([this] {
        return barra().caption() == QStringLiteral("Abriendo carta-parada.txt... 100 %");
    }));
    ocupacion().ventanaDeProgreso()->findChild<QPushButton*>()->click();
    esperarLibre();
    esperarTrabajoHecho();
    EXPECT_EQ(Edit2().Text(), "");
    EXPECT_TRUE(errores().empty());
    // The stuck read is left behind; the next open works.
    abrir(ruta("otra.txt"));
    EXPECT_EQ(Memo1().Text(), "otra\r\n");
    EXPECT_EQ(Memo2().Text(), "");
}

// The road in the window: a slow open, "hola mundo" typed while
// the progress window shows, key events posted and a text dropped on the
// memo being filled; the typing comes after the text, the rest changes
// nothing.
TEST_F(StalledRead, WhatIsTypedDuringASlowOpenComesAfterTheText) {
    mostrar();
    const QString lenta = ruta("carta-lenta.txt");
    escribir(lenta, "Querida Ana:\r\n");
    dialogos.archivos.push_back(lenta);
    test::control<QAction>(form1, "Codificar1")->trigger();
    ASSERT_TRUE(test::esperarA([this] { return ocupacion().ventanaDeProgreso() != nullptr; }));
    teclear(form1.windowHandle(), "hola mundo");
    QCoreApplication::postEvent(
        &Memo1(), new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "!"));
    QMimeData datos;
    datos.setText(QStringLiteral("soltado"));
    QDropEvent soltado(QPointF(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Memo1().viewport(), &soltado);
    ASSERT_TRUE(test::esperarA([this] { return ocupacion().entradaRetenida() == 21; }));
    EXPECT_TRUE(ocupacion().ocupada());
    escribir(lenta + QStringLiteral(".sigue"), "");
    esperarLibre();
    EXPECT_EQ(Memo1().Text(), "hola mundo!Querida Ana:\r\n");
    EXPECT_TRUE(errores().empty());
}

} // namespace
} // namespace tarvex
