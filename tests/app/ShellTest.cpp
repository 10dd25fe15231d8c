#include "app/Aplicacion.h"
#include "app/Titulo.h"
#include "cipher/Traductor.h"
#include "forms/Acerca.h"
#include "forms/Master.h"
#include "memo/Memo.h"
#include "tests/apoyo/DialogosDePrueba.h"
#include "tests/apoyo/Ventanas.h"
#include "trabajo/Ocupacion.h"
#include "vcl/ErrorBox.h"
#include "vcl/Parada.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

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
        EXPECT_EQ(app::tituloDeAplicacion(QString::fromUtf8(caso.ruta)),
                  QString::fromUtf8(caso.titulo))
            << caso.ruta;
    }
}

TEST(Shell, AFailureLeavingAHandlerEndsInTheErrorBoxAndTheProgramGoesOn) {
    test::DialogosDePrueba dialogos;
    int despues = 0;
    auto handler = vcl::protegido([&] {
        cipher::TTraductor t;
        t.Iniciar("\xF1", cipher::TModo::moResta);
        t.TraducirCaracter('A');
        ++despues;
    });
    handler();
    handler();
    ASSERT_EQ(dialogos.errores.size(), 2U);
    EXPECT_EQ(dialogos.errores[0].titulo, QCoreApplication::applicationName());
    EXPECT_EQ(dialogos.errores[0].titulo,
              app::tituloDeAplicacion(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(dialogos.errores[0].texto, QString::fromUtf16(u"'ñ' is not a valid integer value."));
    EXPECT_EQ(despues, 0);
}

// The stop sign is drawn for the device pixels of the box's screen, not
// enlarged from a small picture (where the system draws its own, there is
// none of ours).
TEST(Shell, TheErrorBoxStopSignIsDrawnForTheScale) {
    for (const qreal escala : {1.0, 1.25, 3.0}) {
        const QPixmap senal = vcl::senalDeParada(32, escala);
        if (senal.isNull()) {
            continue;
        }
        EXPECT_EQ(senal.deviceIndependentSize().toSize(), QSize(32, 32)) << escala;
        EXPECT_GE(senal.width(), qRound(32 * escala)) << escala;
    }
}

TEST(Shell, SalirEndsTheRunWithExitCodeZeroWhileTheIndicatorBlinks) {
    forms::TForm1 form1;
    forms::TForm2 form2;
    form1.setForm2(&form2);
    auto* salir = test::control<QAction>(form1, "Salir1");
    ASSERT_NE(salir, nullptr);
    // The About window comes first; once it is closed, open the key bar,
    // start the indicator and choose "Salir - Exit Program".
    test::alAparecerModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &form2);
        modal->close();
        QTimer::singleShot(0, &form1, [&] {
            form1.SpeedButton1Click();
            form1.Edit2KeyDown('1', {});
            EXPECT_TRUE(test::control<QTimer>(form1, "Timer1")->isActive());
            salir->trigger();
        });
    });
    EXPECT_EQ(static_cast<app::TApplication*>(qApp)->Run(form1), 0);
}

// The loop's own end code comes out of Run, so the test above can fail.
TEST(Shell, RunEndsWithTheCodeTheLoopEndedWith) {
    forms::TForm1 form1;
    QTimer::singleShot(0, &form1, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(static_cast<app::TApplication*>(qApp)->Run(form1), 3);
}

// Started with files, the window opens the first once the About window is
// closed, as the open dialog would, with the same message when it cannot.
TEST(Shell, AFileGivenAtStartOpensAsFromTheOpenDialog) {
    test::DialogosDePrueba dialogos;
    QTemporaryDir carpeta;
    const QString carta = carpeta.filePath(QString::fromUtf8("carta-ñ.txt"));
    {
        QFile f(carta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Hola\nmundo");
    }
    forms::TForm1 form1;
    form1.abrirAlEmpezar({carta});
    form1.FormActivate();
    ASSERT_TRUE(test::esperarA([&] { return !form1.ocupacion().ocupada(); }));
    EXPECT_EQ(test::control<memo::TMemo>(form1, "Memo1")->Text(), "Hola\r\nmundo");
    EXPECT_TRUE(dialogos.errores.empty());
    // Only at the first activation.
    test::control<memo::TMemo>(form1, "Memo1")->SetText("otro");
    form1.FormActivate();
    EXPECT_EQ(test::control<memo::TMemo>(form1, "Memo1")->Text(), "otro");

    forms::TForm1 otra;
    otra.abrirAlEmpezar({carpeta.filePath(QStringLiteral("no-esta.txt"))});
    vcl::protegido([&] { otra.FormActivate(); })();
    ASSERT_TRUE(test::esperarA([&] { return !otra.ocupacion().ocupada(); }));
    ASSERT_EQ(dialogos.errores.size(), 1U);
    EXPECT_EQ(dialogos.errores[0].texto, QStringLiteral("File not found."));
}

// --help and --version answer on the terminal, in the user's language (on
// Linux the locale's), and need no display; a wrong option is a usage error.
TEST(Shell, HelpAndVersionAnswerWithoutADisplay) {
    const struct {
        QStringList argumentos;
        const char* idioma;
        int codigo;
        const char* empieza;
    } casos[] = {
        {{QStringLiteral("--version")}, "es_ES.UTF-8", 0, "tarvex 1.0"},
        {{QStringLiteral("--help")}, "es_ES.UTF-8", 0, "uso: tarvex [ARCHIVO...]"},
        {{QStringLiteral("--help")}, "en_US.UTF-8", 0, "usage: tarvex [FILE...]"},
        {{QStringLiteral("--pantalla")}, "C", 2, ""},
    };
    for (const auto& caso : casos) {
        QProcess tarvex;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char* v :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"}) {
            entorno.remove(QString::fromLatin1(v));
        }
        entorno.insert(QStringLiteral("LANG"), QString::fromLatin1(caso.idioma));
        tarvex.setProcessEnvironment(entorno);
        tarvex.start(QStringLiteral(TARVEX_PROGRAMA), caso.argumentos);
        ASSERT_TRUE(tarvex.waitForFinished(60000));
        EXPECT_EQ(tarvex.exitCode(), caso.codigo) << caso.argumentos.join(' ').toStdString();
        const QByteArray salida = tarvex.readAllStandardOutput();
#ifdef _WIN32
        // Windows' own language counts there, not LANG (the Windows suite
        // holds it): the help in either.
        if (caso.argumentos.front() == QStringLiteral("--help")) {
            EXPECT_TRUE(salida.startsWith("uso: tarvex [") || salida.startsWith("usage: tarvex ["));
            continue;
        }
#endif
        EXPECT_TRUE(salida.startsWith(caso.empieza)) << caso.argumentos.join(' ').toStdString();
    }
}

} // namespace
} // namespace tarvex
