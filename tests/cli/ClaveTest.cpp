// Where the command-line tool takes the key from.
#include "cli/Clave.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvex {
namespace {

// Only the first line counts: "4721\r\nresto\n" yields "4721", and an empty file yields an empty
// key, not an exception.
TEST(KeyReading, TheFirstLineOfAFileWithoutItsLineEnd) {
    const auto ruta = std::filesystem::temp_directory_path() / "tarvex-clave-prueba";
    const struct {
        const char* contenido;
        const char* clave;
    } casos[] = {{"4721\n", "4721"}, {"4721\r\nresto\n", "4721"}, {"99", "99"}, {"", ""}};
    for (const auto& caso : casos) {
        // The temporary stream closes at the semicolon, so the bytes are on file before the read;
        // binary mode stops Windows turning "\n" into "\r\n".
        std::ofstream(ruta, std::ios::binary) << caso.contenido;
        EXPECT_EQ(cli::claveDeArchivo(ruta.string()).texto(), caso.clave) << caso.contenido;
    }
    std::filesystem::remove(ruta);
}

TEST(KeyReading, AnEnvironmentVariableLeavesTheEnvironment) {
#ifdef _WIN32
    ::_putenv_s("TARVEX_PRUEBA_CLAVE", "123");
#else
    ::setenv("TARVEX_PRUEBA_CLAVE", "123", 1);
#endif
    // This read also removes the variable, so both checks below depend on it running first.
    EXPECT_EQ(cli::claveDeEntorno("TARVEX_PRUEBA_CLAVE").texto(), "123");
    EXPECT_EQ(std::getenv("TARVEX_PRUEBA_CLAVE"), nullptr);
    EXPECT_THROW(cli::claveDeEntorno("TARVEX_PRUEBA_CLAVE"), cli::ESinClave);
}

} // namespace
} // namespace tarvex
