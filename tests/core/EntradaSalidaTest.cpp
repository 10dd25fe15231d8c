// Reading files for the commands: as much as asked for and no more, and
// only regular files where waiting on a FIFO or a device would hang.
#include "EntradaSalida.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tarvex {
namespace {

using core::TArchivoDeTexto;

TEST(FileReading, ReadsWholeFilesUpToTheLimit) {
    const auto ruta = std::filesystem::temp_directory_path() / "tarvex-leer-prueba";
    std::ofstream(ruta, std::ios::binary) << "0123456789";
    const struct {
        std::size_t hasta;
        const char* esperado;
    } casos[] = {{0, ""}, {1, "0"}, {9, "012345678"}, {10, "0123456789"}, {11, "0123456789"}};
    for (const auto& caso : casos) {
        TArchivoDeTexto archivo(ruta.string(), TArchivoDeTexto::TClase::SoloNormal);
        EXPECT_EQ(archivo.LeerTodo(caso.hasta), caso.esperado) << caso.hasta;
    }
    EXPECT_EQ(TArchivoDeTexto(ruta.string()).LeerTodo(), "0123456789");
    std::filesystem::remove(ruta);
}

TEST(FileReading, OnlyRegularFilesWhenAskedAndWithoutWaiting) {
    const auto tuberia = std::filesystem::temp_directory_path() / "tarvex-fifo-prueba";
    std::filesystem::remove(tuberia);
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0600), 0);
    for (const std::string& ruta : {tuberia.string(), std::string("/dev/zero")}) {
        try {
            TArchivoDeTexto archivo(ruta, TArchivoDeTexto::TClase::SoloNormal);
            ADD_FAILURE() << ruta << " was opened";
        } catch (const core::EStreamError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + ruta);
        }
    }
    // Anything that reads like a file does for a stream.
    EXPECT_EQ(TArchivoDeTexto("/dev/zero").LeerTodo(3), std::string(3, '\0'));
    std::filesystem::remove(tuberia);
}

} // namespace
} // namespace tarvex
