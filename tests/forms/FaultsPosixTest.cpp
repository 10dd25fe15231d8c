// Faults only a POSIX system can stage: a read that fails with EIO, and a
// file an ordinary user may not read, with root given up in a child.
#include "core/EntradaSalida.h"
#include "tests/apoyo/VentanaPrincipal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tarvex {
namespace {

class PosixFaults : public test::VentanaPrincipal {};

TEST_F(PosixFaults, AReadErrorShowsTheSystemsNumberAndTheProgramGoesOn) {
    // Reading this process's own memory at offset 0 fails at once with EIO.
    abrir(QStringLiteral("/proc/self/mem"));
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "I/O error 5.");
    EXPECT_EQ(Memo1().Text(), "");
    // The program goes on.
    escribir(ruta("bien.txt"), "bien");
    abrir(ruta("bien.txt"));
    EXPECT_EQ(Memo1().Text(), "bien");
}

// A file without read permission, opened by an ordinary user: as root that
// takes a child process that gives up root first.
TEST(FaultsWithoutRoot, AFileWithoutPermissionIsAccessDenied) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("privado.txt"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("secreto");
    }
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    const auto intentar = [&]() -> int {
        try {
            core::TArchivoDeTexto archivo(ruta.toStdString());
            return 0;
        } catch (const core::EInOutError& e) {
            return e.ErrorCode == 5 && std::string(e.what()) == "File access denied" ? 5 : 1;
        }
    };
    if (geteuid() != 0) {
        QFile::setPermissions(ruta, QFileDevice::Permissions());
        EXPECT_EQ(intentar(), 5);
        return;
    }
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        const bool sinRoot = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(sinRoot ? intentar() : 9);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 5);
}

} // namespace
} // namespace tarvex
