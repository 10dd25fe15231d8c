// Work away from the window's thread: the command gets what a call would
// give, while the window goes on answering, shows how far the work has
// gone, and lets the user give up a read that never returns.
#include "Trabajo.h"
#include "Panel.h"
#include "VentanaPrincipal.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace tarvex {
namespace {

using plataforma::TCancelable;
using plataforma::TProgreso;

// Calls `mirar` on every turn of the event loop (every 10 ms) until it
// says it is done: a test's way to act on what the window shows while a
// command waits in it.
void mientras(std::function<bool()> mirar) {
    auto* sondeo = new QTimer;
    sondeo->setInterval(10);
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, mirar] {
        if (mirar()) {
            sondeo->stop();
            sondeo->deleteLater();
        }
    });
    sondeo->start();
}

TEST(Trabajo, GivesWhatTheWorkGaveOrThrewAndRefusesASecondMeanwhile) {
    plataforma::TPanel barra;
    const auto resultado =
        plataforma::enSegundoPlano(barra, QStringLiteral("Sumando"), TCancelable::No,
                                   [](TProgreso& /*progreso*/) { return std::string("hecho"); });
    EXPECT_EQ(resultado, std::optional<std::string>("hecho"));

    EXPECT_THROW(plataforma::esperarTrabajo(barra, QStringLiteral("Fallando"), TCancelable::No,
                                            [](TProgreso&) { throw std::length_error("lleno"); }),
                 std::length_error);
    EXPECT_FALSE(plataforma::trabajando());

    // A second command's work while the first is waited for is refused
    // with a message, and the first goes on to its end.
    std::atomic<bool> soltar{false};
    std::string segundo;
    mientras([&] {
        try {
            plataforma::esperarTrabajo(barra, QStringLiteral("Segundo"), TCancelable::No,
                                       [](TProgreso&) {});
        } catch (const std::runtime_error& e) {
            segundo = e.what();
        }
        soltar = true;
        return true;
    });
    EXPECT_TRUE(plataforma::esperarTrabajo(barra, QStringLiteral("Primero"), TCancelable::No,
                                           [&](TProgreso&) {
                                               while (!soltar) {
                                                   std::this_thread::yield();
                                               }
                                           }));
    EXPECT_EQ(segundo, "Espere a que termine lo que est\xE1 en curso");
    EXPECT_FALSE(plataforma::trabajando());
}

TEST(Trabajo, LongWorkKeepsTheLoopTurningAndTellsHowFarItHasGone) {
    plataforma::TPanel barra;
    std::atomic<bool> soltar{false};
    int vueltas = 0;
    QString visto;
    mientras([&] {
        ++vueltas;
        if (!barra.caption().contains(QStringLiteral("40 %"))) {
            return false;
        }
        visto = barra.caption();
        soltar = true;
        return true;
    });
    plataforma::esperarTrabajo(barra, QStringLiteral("Leyendo..."), TCancelable::No,
                               [&](TProgreso& progreso) {
                                   progreso.ponerTotal(1000);
                                   progreso.avanzar(400);
                                   while (!soltar) {
                                       std::this_thread::yield();
                                   }
                               });
    EXPECT_EQ(visto, QStringLiteral("Leyendo... 40 %"));
    EXPECT_GT(vueltas, 1);
    // Once done, the status bar is the command's again.
    EXPECT_TRUE(barra.caption().isEmpty());
}

// A command that comes while work is waited for (a screen reader's action,
// say, since input waits) is refused in the error box, and changes nothing.
class Ocupada : public test::VentanaPrincipal {};

TEST_F(Ocupada, ACommandThatComesMeanwhileIsRefusedAloud) {
    Memo2().SetText("sigue");
    auto& barra = *test::control<plataforma::TPanel>(form1, "Panel2");
    std::atomic<bool> soltar{false};
    mientras([&] {
        elegir("Borrartodo1");
        soltar = true;
        return true;
    });
    plataforma::esperarTrabajo(barra, QStringLiteral("Trabajando..."), TCancelable::No,
                               [&](TProgreso&) {
                                   while (!soltar) {
                                       std::this_thread::yield();
                                   }
                               });
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], QString::fromUtf8("Espere a que termine lo que está en curso."));
    EXPECT_EQ(Memo2().Text(), "sigue");
}

// Run by CTest with tests/gui/LecturaParada.cpp loaded before the program.
class LecturaParada : public test::VentanaPrincipal {};

TEST_F(LecturaParada, LeavesTheWindowAnsweringAndCanBeCancelled) {
    if (std::getenv("TARVEX_LECTURA_PARADA") == nullptr) {
        GTEST_SKIP() << "needs the stalled-read stand-in loaded before the program";
    }
    escribir(ruta("carta-parada.txt"), "hola\r\n");
    escribir(ruta("otra.txt"), "otra\r\n");
    Memo1().SetText("lo de antes");
    const auto& barra = *test::control<plataforma::TPanel>(form1, "Panel2");
    QString dicho;
    int vueltas = 0;
    mientras([&] {
        ++vueltas;
        auto* progreso = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progreso == nullptr) {
            return false;
        }
        dicho = barra.caption();
        progreso->findChild<QPushButton*>()->click();
        return true;
    });
    abrir(ruta("carta-parada.txt"));
    // All of its six bytes came; the end of the file never does.
    EXPECT_EQ(dicho, QStringLiteral("Abriendo carta-parada.txt... 100 %"));
    EXPECT_GT(vueltas, 10);
    EXPECT_EQ(barra.caption(),
              QStringLiteral("No se ha abierto carta-parada.txt: se ha cancelado"));
    EXPECT_TRUE(Memo1().Text().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(errores().empty());
    // The stuck read is left behind; the next open works.
    abrir(ruta("otra.txt"));
    EXPECT_EQ(Memo1().Text(), "otra\r\n");
}

} // namespace
} // namespace tarvex
