// Reading FIFOs and devices, which only POSIX systems have as files.
#include "core/EntradaSalida.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tarvex {
namespace {

using core::TArchivoDeTexto;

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
    EXPECT_EQ(TArchivoDeTexto("/dev/zero").leerTodo(3), std::string(3, '\0'));
    std::filesystem::remove(tuberia);
}

} // namespace
} // namespace tarvex
