/*
 * Checks the program around the main window: the title made from the executable's name, the error
 * box that catches what a handler throws, and the way out through the menu. The last test runs the
 * real event loop, so its steps are queued before Run() and happen inside it.
 */
#include "Acerca.h"
#include "Aplicacion.h"
#include "DialogosDePrueba.h"
#include "ErrorBox.h"
#include "Master.h"
#include "Titulo.h"
#include "Traductor.h"
#include "Ventanas.h"

#include <QAction>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

// The title is the name after the last slash or backslash, cut at its first dot, with the first
// letter kept and the rest lowered: "TARVEX.tar.exe" gives "Tarvex". A dot in a folder name does
// not count, and a name that starts with a dot gives an empty title.
TEST(Shell, TitleComesFromTheExecutableName) {
    const struct {
        const char* ruta;
        const char* titulo;
    } casos[] = {
        {"/usr/bin/tarvex", "tarvex"}, {"C:\\Archivos\\Tarvex.exe", "Tarvex"},
        {"ABCDef.exe", "Abcdef"},      {"/opt/x/TARVEX.tar.exe", "Tarvex"},
        {"/opt/x.d/ñANDÚ", "ñandú"},   {".oculto", ""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(tituloDeAplicacion(QString::fromUtf8(caso.ruta)), QString::fromUtf8(caso.titulo))
            << caso.ruta;
    }
}

TEST(Shell, AFailureLeavingAHandlerEndsInTheErrorBoxAndTheProgramGoesOn) {
    test::DialogosDePrueba dialogos;
    int despues = 0;
    auto handler = plataforma::protegido([&] {
        TTraductor t;
        t.Iniciar("\xF1", TModo::moResta);
        t.TraducirCaracter('A');
        ++despues;
    });
    // The second call shows that a failure does not spoil the handler: each call gives one error
    // box, and none gets as far as ++despues.
    handler();
    handler();
    ASSERT_EQ(dialogos.errores.size(), 2U);
    EXPECT_EQ(dialogos.errores[0].titulo, QCoreApplication::applicationName());
    EXPECT_EQ(dialogos.errores[0].titulo,
              tituloDeAplicacion(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(dialogos.errores[0].texto, QString::fromUtf16(u"'ñ' is not a valid integer value."));
    EXPECT_EQ(despues, 0);
}

TEST(Shell, SalirEndsTheRunWithExitCodeZeroWhileTheIndicatorBlinks) {
    TForm1 form1;
    TForm2 form2;
    form1.setForm2(&form2);
    auto* salir = test::control<QAction>(form1, "Salir1");
    ASSERT_NE(salir, nullptr);
    // The About window comes first; once it is closed, open the key bar,
    // start the indicator and choose "Salir - Exit Program".
    test::alAparecerModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &form2);
        modal->close();
        // The zero timer leaves these steps to a later turn of the event loop, instead of running
        // them inside the callback that is closing the modal window.
        QTimer::singleShot(0, &form1, [&] {
            form1.SpeedButton1Click();
            form1.Edit2KeyDown('1', {});
            EXPECT_TRUE(test::control<QTimer>(form1, "Timer1")->isActive());
            salir->trigger();
        });
    });
    // The cast is not checked at run time, so the test program must have created its application
    // object as a TApplication.
    EXPECT_EQ(static_cast<TApplication*>(qApp)->Run(form1), 0);
}

} // namespace
} // namespace tarvex
