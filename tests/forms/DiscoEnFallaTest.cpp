// Saving onto disks that fail, stood in for by a library loaded before the
// program (cli/DiscoEnFalla.cpp): a sync or a close that fails is a failure
// that leaves the old file as it was, and a signal during a save takes the
// half-written copy with it. The window and tarvex-cli alike.
#include "tests/apoyo/VentanaPrincipal.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace tarvex {
namespace {

class FailingDisk : public test::VentanaPrincipal {
protected:
    void SetUp() override {
        if (std::getenv("TARVEX_DISCO_EN_FALLA") == nullptr) {
            GTEST_SKIP() << "needs the failing-disk stand-in loaded before the program";
        }
    }

    // A folder whose name the stand-in reads, holding "carta.cod" as it was.
    QString conAnterior(const QString& clase) {
        const QString carpetaDeFallo = ruta(clase);
        QDir().mkpath(carpetaDeFallo);
        escribir(ruta(QStringLiteral("anterior")), "anterior");
        QFile::rename(ruta(QStringLiteral("anterior")),
                      carpetaDeFallo + QStringLiteral("/carta.cod"));
        return carpetaDeFallo;
    }
    // tarvex-cli started on "carta.txt" with the key 12, written to `salida`.
    void codificarCon(QProcess& p, const QString& salida) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TARVEX_CLAVE"), QStringLiteral("12"));
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(TARVEX_CLI),
                {QStringLiteral("--key-env"), QStringLiteral("TARVEX_CLAVE"), QStringLiteral("-o"),
                 salida, ruta(QStringLiteral("carta.txt"))});
    }
    static QStringList nombres(const QString& carpetaDeFallo) {
        return QDir(carpetaDeFallo).entryList(QDir::Files | QDir::Hidden);
    }
};

// Each way a disk can refuse the end of a save, with a nameless copy and
// with a named one.
const char* const kFallos[] = {"fallo-eio", "fallo-edquot", "sin-tmpfile-eio",
                               "sin-tmpfile-edquot"};

TEST_F(FailingDisk, ASyncOrCloseThatFailsIsReportedAndTheOldFileStays) {
    for (const char* clase : kFallos) {
        SCOPED_TRACE(clase);
        const QString c = conAnterior(QString::fromLatin1(clase));
        Memo2().SetText("la traducci\xF3n");
        dialogos.respuestas.push_back(true); // replace it
        guardarTraduccion(c + QStringLiteral("/carta"));
        EXPECT_EQ(errores(), std::vector<QString>{QStringLiteral("Stream write error.")});
        EXPECT_EQ(leer(c + QStringLiteral("/carta.cod")), "anterior");
        EXPECT_EQ(nombres(c), QStringList{QStringLiteral("carta.cod")});
        dialogos.errores.clear();
    }
}

TEST_F(FailingDisk, TheCommandLineToolReportsItTooAndLeavesTheOldFile) {
    escribir(ruta(QStringLiteral("carta.txt")), "Hola");
    for (const char* clase : kFallos) {
        SCOPED_TRACE(clase);
        const QString c = conAnterior(QString::fromLatin1(clase));
        QProcess p;
        codificarCon(p, c + QStringLiteral("/carta.cod"));
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardError().contains("Stream write error"));
        EXPECT_EQ(leer(c + QStringLiteral("/carta.cod")), "anterior");
        EXPECT_EQ(nombres(c), QStringList{QStringLiteral("carta.cod")});
    }
}

// Where the folder has no nameless copies, the copy is named from the
// start, and its name is still short: every name the system takes is
// saved, by the window and the tool, and one past the limit is refused
// with the name that could not be made.
TEST_F(FailingDisk, NamesUpToTheLimitAreSavedWithoutNamelessCopiesToo) {
    escribir(ruta(QStringLiteral("carta.txt")), "Hola");
    const QString c = ruta(QStringLiteral("sin-tmpfile"));
    QDir().mkpath(c);
    for (const int largo : {250, 254, 255, 256}) {
        SCOPED_TRACE(largo);
        const QString nombre =
            c + QStringLiteral("/") + QString(largo - 4, QChar(u'n')) + QStringLiteral(".cod");
        Memo2().SetText("nuevo");
        guardarTraduccion(nombre.chopped(4));
        QProcess p;
        codificarCon(p, nombre.chopped(4) + QStringLiteral(".cli"));
        ASSERT_TRUE(p.waitForFinished(60000));
        if (largo <= 255) {
            EXPECT_TRUE(errores().empty());
            EXPECT_EQ(leer(nombre), "nuevo");
            EXPECT_EQ(p.exitCode(), 0);
            EXPECT_EQ(nombres(c).size(), 2);
        } else {
            EXPECT_EQ(errores(), std::vector<QString>{"Cannot create file " + nombre + "."});
            EXPECT_NE(p.exitCode(), 0);
            EXPECT_TRUE(p.readAllStandardError().contains("Cannot create file"));
            EXPECT_TRUE(nombres(c).isEmpty());
        }
        for (const QString& n : nombres(c)) {
            QFile::remove(c + QStringLiteral("/") + n);
        }
        dialogos.errores.clear();
    }
}

// Stopped by a signal while its save hangs on a mount without nameless
// copies, the window ends as the signal asks and leaves the old file alone.
TEST_F(FailingDisk, ASignalDuringASaveEndsTheWindowAndTakesTheCopyWithIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder is made once, by the test, and found again by the window
    // that the death test starts afresh.
    if (std::getenv("TARVEX_CARPETA_SENAL") == nullptr) {
        ::setenv("TARVEX_CARPETA_SENAL", carpeta.path().toLocal8Bit().constData(), 1);
    }
    const QString base = QString::fromLocal8Bit(std::getenv("TARVEX_CARPETA_SENAL"));
    for (const int senal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(senal);
        const QString c = base + QStringLiteral("/sin-tmpfile-parada-") + QString::number(senal);
        if (!QFileInfo::exists(c)) {
            QDir().mkpath(c);
            escribir(base + QStringLiteral("/anterior"), "anterior");
            QFile::rename(base + QStringLiteral("/anterior"), c + QStringLiteral("/carta.cod"));
        }
        EXPECT_EXIT(
            {
                Memo2().SetText("la traducci\xF3n");
                dialogos.respuestas.push_back(true);
                dialogos.archivos.push_back(c + QStringLiteral("/carta"));
                test::control<QAction>(form1, "GuardarArchivoCodificado1")->trigger();
                // The copy is there, and the write into it hangs.
                if (!test::esperarA([&] { return nombres(c).size() == 2; }, 30000)) {
                    std::exit(3);
                }
                ::kill(::getpid(), senal);
                test::esperarA([] { return false; }, 30000);
                std::exit(0);
            },
            testing::KilledBySignal(senal), "");
        EXPECT_EQ(leer(c + QStringLiteral("/carta.cod")), "anterior");
        EXPECT_EQ(nombres(c), QStringList{QStringLiteral("carta.cod")});
    }
    ::unsetenv("TARVEX_CARPETA_SENAL");
}

} // namespace
} // namespace tarvex
