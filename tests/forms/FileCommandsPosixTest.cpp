// The file commands on what only POSIX systems have: FIFOs, devices under
// /dev, a file-size limit that makes a write fail as a full disk would.
#include "app/Argumentos.h"
#include "rtl/Rutas.h"
#include "tests/apoyo/VentanaPrincipal.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex {
namespace {

class PosixFiles : public test::VentanaPrincipal {};

TEST_F(PosixFiles, OpenFailuresShowTheirMessagesAndKeepTheWindowAsItWas) {
    QDir(carpeta.path()).mkdir(QStringLiteral("carpeta"));
    // What is not a regular file is refused at once: a FIFO nobody writes to
    // and an endless device would otherwise keep the window waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ruta("tuberia")).constData(), 0600), 0);
    const struct {
        QString nombre;
        QString mensaje;
    } casos[] = {
        {ruta("no-existe.txt"), "File not found."},
        {ruta("carpeta"), "File access denied."},
        {ruta("no-existe/dentro.txt"), "File not found."},
        {ruta(QString(300, QChar('n'))), "Invalid filename."},
        {ruta("tuberia"), "Cannot open file " + ruta("tuberia") + "."},
        {"/dev/zero", "Cannot open file /dev/zero."},
    };
    auto& barra = *test::control<vcl::TPanel>(form1, "Panel2");
    for (const auto& caso : casos) {
        dialogos.errores.clear();
        Memo1().SetText("fuente");
        Memo2().SetText("traducida");
        Edit1().SetText("fuente");
        Edit2().SetText("123");
        Edit3().SetText("<<");
        barra.setCaption(QStringLiteral("el informe"));
        abrir(caso.nombre);
        ASSERT_EQ(errores().size(), 1U) << caso.mensaje.toStdString();
        EXPECT_EQ(errores()[0], caso.mensaje);
        // What was being edited and translated is still there; only the
        // key field, emptied first, is not.
        EXPECT_EQ(Memo1().Text(), "fuente");
        EXPECT_EQ(Memo2().Text(), "traducida");
        EXPECT_EQ(Edit1().Text(), "fuente");
        EXPECT_EQ(Edit3().Text(), "<<");
        EXPECT_EQ(barra.caption(), QStringLiteral("el informe"));
        EXPECT_EQ(Edit2().Text(), "");
    }
}

TEST_F(PosixFiles, AFailedSaveLeavesTheOldFileAndNoPartialOne) {
    Memo2().SetText("traducida\r\n");
    guardarTraduccion(ruta("no-existe/n"));
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "Cannot create file " + ruta("no-existe/n.cod") + ".");

    // A file-size limit makes the write itself fail, as a full disk would,
    // even for root.
    escribir(ruta("n.cod"), "viejo");
    Memo2().SetText(std::string(256 * 1024, 'z'));
    dialogos.respuestas = {true};
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    rlimit limite = antes;
    limite.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limite);
    guardarTraduccion(ruta("n"));
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(errores().size(), 2U);
    EXPECT_EQ(errores()[1], "Stream write error.");
    EXPECT_EQ(leer(ruta("n.cod")), "viejo");
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"n.cod"});
}

// A name is its bytes, whatever encoding made them: one copied from an old
// system in Latin-1, one that ends in a byte no encoding uses. Named on the
// command line or dropped on the window, it opens; saved, its ".cod" is
// written under the same bytes; a message shows it readably.
TEST_F(PosixFiles, NamesThatAreNotUtf8OpenAndSaveUnderTheirOwnBytes) {
    const std::string carpetaEnBytes = rtl::rutaDelSistema(carpeta.path());
    for (const std::string nombre : {"caf\xE9.txt", "fin\xFF"}) {
        SCOPED_TRACE(nombre);
        const std::string enBytes = carpetaEnBytes + "/" + nombre;
        std::ofstream(enBytes, std::ios::binary) << "contenido";

        std::string argumento = enBytes;
        char* argv[] = {const_cast<char*>("tarvex"), argumento.data(), nullptr};
        app::TArgumentos argumentos;
        ASSERT_FALSE(app::leerArgumentos(2, argv, argumentos).has_value());
        ASSERT_EQ(argumentos.archivos.size(), 1);
        Memo1().SetText("");
        abrir(argumentos.archivos[0]);
        EXPECT_EQ(Memo1().Text(), "contenido");
        EXPECT_TRUE(errores().empty());

        // Dropped, as a file manager names it: its bytes percent-encoded.
        Memo1().SetText("");
        QMimeData datos;
        datos.setData(QStringLiteral("text/uri-list"),
                      "file://" + QByteArray::fromStdString(enBytes).toPercentEncoding("/") +
                          "\r\n");
        QDragEnterEvent entrar(QPoint(1, 1), Qt::CopyAction, &datos, Qt::LeftButton,
                               Qt::NoModifier);
        QApplication::sendEvent(&form1, &entrar);
        ASSERT_TRUE(entrar.isAccepted());
        QDropEvent caer(QPointF(1, 1), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form1, &caer);
        esperarLibre();
        EXPECT_EQ(Memo1().Text(), "contenido");
        EXPECT_TRUE(errores().empty());

        // Saved under it twice: the second time the question names it.
        Memo2().SetText("traducida");
        guardarTraduccion(argumentos.archivos[0]);
        dialogos.respuestas = {true};
        guardarTraduccion(argumentos.archivos[0]);
        std::ifstream guardado(enBytes + ".cod", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(guardado), {}), "traducida");
        ASSERT_EQ(dialogos.preguntas.size(), 1U);
        EXPECT_TRUE(dialogos.preguntas[0].texto.contains(QChar(QChar::ReplacementCharacter)));
        dialogos.preguntas.clear();
        EXPECT_TRUE(errores().empty());
    }
}

// Saved through a symbolic link, the file it names takes the text and the
// link stays a link.
TEST_F(PosixFiles, ASaveThroughALinkReplacesTheFileItNames) {
    escribir(ruta("real.cod"), "viejo");
    ASSERT_EQ(::symlink("real.cod", QFile::encodeName(ruta("enlace.cod")).constData()), 0);
    Memo2().SetText("nuevo");
    dialogos.respuestas = {true};
    guardarTraduccion(ruta("enlace"));
    EXPECT_TRUE(errores().empty());
    EXPECT_EQ(leer(ruta("real.cod")), "nuevo");
    EXPECT_TRUE(QFileInfo(ruta("enlace.cod")).isSymLink());
}

// A FIFO or a device named in the save dialog is written, not replaced by a
// regular file; with nobody reading the FIFO the save fails at once instead
// of freezing the window. A folder is never written.
TEST_F(PosixFiles, SavesWriteIntoSpecialFilesAndRefuseFolders) {
    Memo2().SetText("traducida\r\n");
    const QByteArray tuberia = QFile::encodeName(ruta("t.cod"));
    ASSERT_EQ(::mkfifo(tuberia.constData(), 0600), 0);
    dialogos.respuestas = {true, true, true};
    guardarTraduccion(ruta("t"));
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "Cannot create file " + ruta("t.cod") + ".");

    std::string leido;
    const int lector = ::open(tuberia.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    guardarTraduccion(ruta("t"));
    char bytes[64];
    const ssize_t n = ::read(lector, bytes, sizeof bytes);
    ::close(lector);
    EXPECT_EQ(errores().size(), 1U);
    EXPECT_EQ(std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0), "traducida\r\n");
    struct stat datos {};
    ASSERT_EQ(::lstat(tuberia.constData(), &datos), 0);
    EXPECT_TRUE(S_ISFIFO(datos.st_mode));

    QDir(carpeta.path()).mkdir(QStringLiteral("c.cod"));
    guardarTraduccion(ruta("c"));
    ASSERT_EQ(errores().size(), 2U);
    EXPECT_EQ(errores()[1], "Cannot create file " + ruta("c.cod") + ".");
    EXPECT_TRUE(QDir(ruta("c.cod")).isEmpty());
}

} // namespace
} // namespace tarvex
