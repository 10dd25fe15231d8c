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
#include <QTemporaryDir>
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
    // A file the memo cannot hold is refused from its size, before any of
    // it is read (sparse here, so that it takes no disk).
    {
        QFile enorme(ruta("enorme.txt"));
        ASSERT_TRUE(enorme.open(QIODevice::WriteOnly));
        ASSERT_TRUE(enorme.resize(static_cast<qint64>(memo::TMemo::kCapacidad)));
    }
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
        {ruta("enorme.txt"), "Text exceeds memo capacity."},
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

// Saved through a symbolic link, the file the chain of links names takes the
// text, whether or not it was there, and every link stays a link. A chain
// that never ends is refused.
TEST_F(PosixFiles, ASaveThroughALinkWritesTheFileItNamesAndKeepsTheLink) {
    QDir(carpeta.path()).mkdir(QStringLiteral("sub"));
    // A folder on another file system, when the machine has one at hand.
    QTemporaryDir otra(QStringLiteral("/dev/shm/tarvex-XXXXXX"));
    struct stat aqui {};
    struct stat alli {};
    const bool otroSistema = otra.isValid() &&
                             ::stat(QFile::encodeName(carpeta.path()).constData(), &aqui) == 0 &&
                             ::stat(QFile::encodeName(otra.path()).constData(), &alli) == 0 &&
                             aqui.st_dev != alli.st_dev;
    struct Caso {
        const char* como;
        std::vector<std::pair<QString, QString>> enlaces; // name, what it names
        QString real;                                     // where the text goes
        bool habia;                                       // "real" was there before
    };
    const QString o = otra.path();
    std::vector<Caso> casos = {
        {"to a file", {{"a.cod", "real-a.cod"}}, "real-a.cod", true},
        {"dangling", {{"b.cod", "nuevo-b.cod"}}, "nuevo-b.cod", false},
        {"to a link", {{"c.cod", "c2.cod"}, {"c2.cod", "real-c.cod"}}, "real-c.cod", true},
        {"to a dangling link",
         {{"d.cod", "d2.cod"}, {"d2.cod", "sub/nuevo-d.cod"}},
         "sub/nuevo-d.cod",
         false},
        {"relative, from a folder", {{"sub/e.cod", "../real-e.cod"}}, "real-e.cod", true},
        {"absolute", {{"f.cod", ruta("sub/real-f.cod")}}, "sub/real-f.cod", true},
    };
    if (otroSistema) {
        casos.push_back(
            {"into another file system, there", {{"g.cod", o + "/g.cod"}}, o + "/g.cod", true});
        casos.push_back(
            {"into another file system, dangling", {{"h.cod", o + "/h.cod"}}, o + "/h.cod", false});
    }
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.como);
        const QString real = caso.real.startsWith('/') ? caso.real : ruta(caso.real);
        if (caso.habia) {
            escribir(real, "viejo");
        }
        for (const auto& [nombre, destino] : caso.enlaces) {
            ASSERT_EQ(::symlink(QFile::encodeName(destino).constData(),
                                QFile::encodeName(ruta(nombre)).constData()),
                      0);
        }
        const QString enlace = ruta(caso.enlaces.front().first);
        Memo2().SetText("nuevo");
        dialogos.respuestas = {true};
        guardarTraduccion(enlace.chopped(4));
        EXPECT_TRUE(errores().empty());
        EXPECT_EQ(leer(real), "nuevo");
        for (const auto& [nombre, destino] : caso.enlaces) {
            EXPECT_TRUE(QFileInfo(ruta(nombre)).isSymLink()) << nombre.toStdString();
        }
        dialogos.errores.clear();
    }

    ASSERT_EQ(::symlink("bucle.cod", QFile::encodeName(ruta("bucle.cod")).constData()), 0);
    Memo2().SetText("nuevo");
    dialogos.respuestas = {true};
    guardarTraduccion(ruta("bucle"));
    EXPECT_EQ(errores(), std::vector<QString>{"Cannot create file " + ruta("bucle.cod") + "."});
    EXPECT_TRUE(QFileInfo(ruta("bucle.cod")).isSymLink());
}

// Every name the system takes is saved, however close to its limit; one
// past it is refused with the name that could not be made. The copy that is
// written first never needs a longer name than the file's.
TEST_F(PosixFiles, NamesUpToTheSystemsLimitAreSavedAndOnePastItIsRefused) {
    for (const int largo : {200, 250, 251, 254, 255, 256, 300}) {
        SCOPED_TRACE(largo);
        // The name with ".cod", `largo` bytes in all.
        const QString base(largo - 4, QChar(u'n'));
        const QString nombre = ruta(base + ".cod");
        Memo2().SetText("nuevo");
        guardarTraduccion(ruta(base));
        if (largo <= 255) {
            EXPECT_TRUE(errores().empty());
            EXPECT_EQ(leer(nombre), "nuevo");
        } else {
            EXPECT_EQ(errores(), std::vector<QString>{"Cannot create file " + nombre + "."});
        }
        EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  largo <= 255 ? 1 : 0);
        QFile::remove(nombre);
        dialogos.errores.clear();
    }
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
