// tarvex-cli against the window: the same bytes for the same file, key and
// mode, and the same messages when something fails.
#include "tests/apoyo/VentanaPrincipal.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <random>

namespace tarvex {
namespace {

// Runs the command-line tool as a child process and compares what it gives with what the window
// saves for the same file, or with literal bytes and message fragments. Each run goes through
// cli(), which feeds standard input and returns the exit code and both output streams in one
// Ejecucion. conClave() hands over the key through the environment, and comoLaVentana() makes the
// reference bytes by driving the window inside the test process. Standard output stays raw, since
// translated text need not be valid UTF-8, while standard error is decoded so that accented
// messages can be matched.
struct Ejecucion {
    int codigo;
    QByteArray salida;
    QString errores;
};

Ejecucion cli(const QStringList& argumentos, const QByteArray& entrada = {},
              const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral(TARVEX_CLI), argumentos);
    p.write(entrada);
    // Gives the child its end of file; without it a run that reads standard input would wait for
    // more until the 60-second limit below.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// Works on a copy of the environment, so the test process itself never has the key set and one
// case cannot leak it into the next.
QProcessEnvironment conClave(const QString& clave) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TARVEX_CLAVE"), clave);
    return e;
}

class Cli : public test::VentanaPrincipal {
protected:
    // What the window saves as .cod for `archivo` after one run.
    std::string comoLaVentana(const QString& archivo, const std::string& clave, int modo) {
        // The order matters: the file is opened, translated, and only then saved, with the
        // dialog's answer queued beforehand because the save may ask for it. The name is passed
        // without an extension and the result read from ventana.cod, which later calls in the same
        // test reuse.
        abrir(archivo);
        traducir(clave, modo);
        dialogos.respuestas.push_back(true);
        guardarTraduccion(ruta("ventana"));
        EXPECT_TRUE(errores().empty());
        return leer(ruta("ventana.cod"));
    }
};

TEST_F(Cli, WritesExactlyWhatTheWindowSaves) {
    const QString fijos = QStringLiteral(TARVEX_FIXTURES);
    // A fixed seed gives the same bytes on every run, so a mismatch can be reproduced.
    std::mt19937 rng(5);
    std::string azar(300000, '\0');
    for (char& c : azar) {
        // About one byte in eight is forced to be CR, LF or 0x1A, so that line breaks in odd
        // combinations turn up far more often than in uniform noise.
        c = static_cast<char>(rng() % 8 == 0 ? "\r\n\x1a"[rng() % 3] : rng());
    }
    escribir(ruta("azar.bin"), azar);
    const QString archivos[] = {fijos + "/espanol.txt", fijos + "/saltos.txt", fijos + "/cero.txt",
                                fijos + "/bytes.bin", ruta("azar.bin")};
    for (const QString& archivo : archivos) {
        for (const int modo : {1, 2}) {
            const std::string ventana = comoLaVentana(archivo, "4721", modo);
            const Ejecucion e = cli({"--mode", QString::number(modo), "--key-env", "TARVEX_CLAVE",
                                     "-o", ruta("cli.cod"), archivo},
                                    {}, conClave("4721"));
            ASSERT_EQ(e.codigo, 0) << e.errores.toStdString();
            // Compared as a plain bool, so a mismatch prints the file and mode instead of two long
            // binary strings.
            EXPECT_TRUE(leer(ruta("cli.cod")) == ventana) << archivo.toStdString() << " " << modo;
            // Through standard input and output, the same bytes.
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const Ejecucion tuberia =
                cli({"--mode", QString::number(modo), "--key-env", "TARVEX_CLAVE"}, f.readAll(),
                    conClave("4721"));
            EXPECT_TRUE(tuberia.salida.toStdString() == ventana) << archivo.toStdString();
        }
    }
}

TEST_F(Cli, TakesTheKeyFromTheFirstLineOfAFile) {
    // Neither the CR nor the second line may become part of the key: the output has to equal the
    // window's with plain "4721".
    escribir(ruta("clave"), "4721\r\nsegunda linea\r\n");
    escribir(ruta("texto.txt"), "Hola");
    const Ejecucion e = cli({"--key-file", ruta("clave"), ruta("texto.txt")});
    EXPECT_EQ(e.codigo, 0);
    // No --mode was given, so matching the window's mode 1 also pins the default.
    EXPECT_EQ(e.salida.toStdString(), comoLaVentana(ruta("texto.txt"), "4721", 1));
    // "-" reads the key from standard input when the text is a file.
    const Ejecucion tuberia = cli({"--key-file", "-", ruta("texto.txt")}, "4721\n");
    EXPECT_EQ(tuberia.salida, e.salida);
}

TEST_F(Cli, FailuresGiveTheWindowsMessagesAndLeaveOutputAlone) {
    escribir(ruta("texto.txt"), "Hola");
    escribir(ruta("salida.cod"), "anterior");
    const struct {
        QStringList argumentos;
        QString clave;
        int codigo;
        const char* mensaje;
    } casos[] = {
        {{"--key-env", "TARVEX_CLAVE", ruta("no-existe.txt")}, "1", 1, "File not found."},
        {{"--key-env", "TARVEX_CLAVE", carpeta.path()}, "1", 1, "File access denied."},
        {{"--key-env", "TARVEX_CLAVE", "-o", ruta("salida.cod"), ruta("texto.txt")},
         "1x",
         1,
         "no es una cifra en la posición 2."},
        {{"--key-env", "TARVEX_CLAVE", "-o", ruta("no/hay/salida"), ruta("texto.txt")},
         "1",
         1,
         "Cannot create file "},
        {{"--key-env", "TARVEX_CLAVE", "--mode", "3", ruta("texto.txt")},
         "1",
         2,
         "tarvex-cli [--mode"},
        {{"--key-env", "TARVEX_CLAVE", "-o", "x", "a", "b"}, "1", 2, "tarvex-cli [--mode"},
        {{"--key-env", "NO_DEFINIDA", ruta("texto.txt")}, "1", 1, "NO_DEFINIDA"},
        {{"--key-env", "TARVEX_CLAVE", ruta("texto.txt")}, "", 1, "clave"},
    };
    // Wrong usage (mode 3, or -o with two inputs) must exit with 2 and show the usage text; the
    // other failures exit with 1. Positions in a key count from 1, so in "1x" the bad character is
    // at 2.
    for (const auto& caso : casos) {
        const Ejecucion e = cli(caso.argumentos, {}, conClave(caso.clave));
        EXPECT_EQ(e.codigo, caso.codigo) << caso.mensaje;
        EXPECT_TRUE(e.errores.contains(QString::fromUtf8(caso.mensaje))) << e.errores.toStdString();
        EXPECT_TRUE(e.salida.isEmpty());
    }
    EXPECT_EQ(leer(ruta("salida.cod")), "anterior");
    // Just texto.txt and salida.cod: no failed run has added a visible file.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(Cli, WarnsWhereTheFirstCharacterThatWillNotComeBackIs) {
    // Columns count from 1 and include spaces and commas: n, o, comma, space, then "!" at column
    // 5. Its code 33 becomes 24.
    escribir(ruta("texto.txt"), "Vuelve\r\nno, !\r\n"); // the "!" is lowered by 9
    const Ejecucion mala = cli({"--key-env", "TARVEX_CLAVE", ruta("texto.txt")}, {}, conClave("9"));
    // A character that will not come back is a warning, not a failure, so the exit code stays 0.
    EXPECT_EQ(mala.codigo, 0);
    EXPECT_TRUE(mala.errores.contains(QString::fromUtf8("línea 2, columna 5")))
        << mala.errores.toStdString();
    EXPECT_TRUE(mala.errores.contains(QStringLiteral("1 car")));
    escribir(ruta("bien.txt"), "Vuelve entero\r\n");
    EXPECT_TRUE(
        cli({"--key-env", "TARVEX_CLAVE", ruta("bien.txt")}, {}, conClave("9")).errores.isEmpty());
}

TEST_F(Cli, StopsReadingAtAByte0AndSaysWhere) {
    // This input never ends, so the run finishes only if the tool stops at the first 0 instead of
    // reading to the end.
    const Ejecucion ceros = cli({"--key-env", "TARVEX_CLAVE", "/dev/zero"}, {}, conClave("9"));
    EXPECT_EQ(ceros.codigo, 0);
    EXPECT_TRUE(ceros.salida.isEmpty());
    EXPECT_TRUE(
        ceros.errores.contains(QString::fromUtf8("línea 1, columna 1, donde hay un byte 0")))
        << ceros.errores.toStdString();
    // The length is explicit because the text holds a byte 0, where a plain C string would end.
    const Ejecucion corte =
        cli({"--key-env", "TARVEX_CLAVE"}, QByteArray("ab\ncd\0ef", 8), conClave("1"));
    EXPECT_EQ(corte.salida, QByteArray("`c\r\nbe\r\n"));
    EXPECT_TRUE(corte.errores.contains(QString::fromUtf8("línea 2, columna 3")))
        << corte.errores.toStdString();
}

TEST_F(Cli, SaysWhenNothingAfterAQuitadoComesBack) {
    // The literal is split after \xF7 because b to f are hexadecimal digits and would be taken
    // into the escape. With key 9 that byte gives 247+9=256, which is 0 in a byte.
    const Ejecucion e = cli({"--key-env", "TARVEX_CLAVE"},
                            "a\xF7"
                            "bcdef\nsegunda\n",
                            conClave("9"));
    EXPECT_EQ(e.codigo, 0);
    EXPECT_TRUE(e.errores.contains(
        QString::fromUtf8("línea 1, columna 2 un carácter da 0 y se quita: nada de lo que le "
                          "sigue vuelve")))
        << e.errores.toStdString();
}

// The help speaks the user's language, as the manual page does.
TEST_F(Cli, HelpAndVersion) {
    for (const auto& [idioma, empieza] :
         {std::pair{"es_ES.UTF-8", "uso: tarvex-cli"},
          std::pair{"en_US.UTF-8", "usage: tarvex-cli"}, std::pair{"C", "usage: tarvex-cli"}}) {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to let the
        // language under test decide.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("LC_ALL"));
        entorno.remove(QStringLiteral("LC_MESSAGES"));
        entorno.insert(QStringLiteral("LANG"), QString::fromLatin1(idioma));
        const Ejecucion ayuda = cli({"--help"}, {}, entorno);
        EXPECT_EQ(ayuda.codigo, 0);
        EXPECT_TRUE(ayuda.salida.startsWith(empieza)) << idioma;
        EXPECT_TRUE(ayuda.salida.contains("--lf")) << idioma;
    }
    EXPECT_TRUE(cli({"--version"}).salida.startsWith("tarvex-cli 1.0"));
}

// A Unix text, LF at every line's end, comes back byte for byte with --lf
// both ways.
TEST_F(Cli, WithLfAUnixTextComesBackAsItWas) {
    // Mixes a byte above 127, a tab, a tilde and an empty line, all of which must survive the
    // round trip.
    const std::string texto = "primera l\xEDnea\n\tsegunda ~ z\n\nfin\n";
    escribir(ruta("unix.txt"), texto);
    const Ejecucion ida = cli({"--key-env", "TARVEX_CLAVE", "--lf", ruta("unix.txt")}, {},
                              conClave(QStringLiteral("4721")));
    ASSERT_EQ(ida.codigo, 0) << ida.errores.toStdString();
    EXPECT_FALSE(ida.salida.contains('\r'));
    // Mode 2 undoes the default mode 1 of the first run, with the same key.
    const Ejecucion vuelta = cli({"--key-env", "TARVEX_CLAVE", "--lf", "--mode", "2"}, ida.salida,
                                 conClave(QStringLiteral("4721")));
    ASSERT_EQ(vuelta.codigo, 0) << vuelta.errores.toStdString();
    EXPECT_EQ(vuelta.salida.toStdString(), texto);
    // Without it, the breaks are the window's.
    const Ejecucion crlf =
        cli({"--key-env", "TARVEX_CLAVE", ruta("unix.txt")}, {}, conClave(QStringLiteral("4721")));
    // One for each LF in the text, the empty line's included.
    EXPECT_EQ(crlf.salida.count("\r\n"), 4);
}

} // namespace
} // namespace tarvex
