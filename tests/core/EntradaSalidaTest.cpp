// Reading files for the commands: as much as asked for and no more, and
// only regular files where waiting on a FIFO or a device would hang; names
// in any script.
#include "core/EntradaSalida.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
        EXPECT_EQ(archivo.leerTodo(caso.hasta), caso.esperado) << caso.hasta;
    }
    EXPECT_EQ(TArchivoDeTexto(ruta.string()).leerTodo(), "0123456789");
    std::filesystem::remove(ruta);
}

// A name as the system spells it: its own bytes on POSIX, UTF-8 on Windows,
// whose names are wide strings; these names are UTF-8 on both.
std::string comoElSistema(const std::filesystem::path& ruta) {
    const std::u8string u8 = ruta.u8string();
    return {u8.begin(), u8.end()};
}

TEST(FileReading, NamesInAnyScriptOpenAndAFolderIsAccessDenied) {
    const auto carpeta = std::filesystem::temp_directory_path() / "tarvex-nombres-prueba";
    std::filesystem::create_directories(carpeta);
    for (const char8_t* nombre :
         {u8"carta-\u00F1.txt", u8"\u043F\u0438\u0441\u044C\u043C\u043E.txt"}) {
        const auto ruta = carpeta / std::filesystem::path(nombre);
        std::ofstream(ruta, std::ios::binary) << "hola";
        EXPECT_EQ(TArchivoDeTexto(comoElSistema(ruta)).leerTodo(), "hola") << comoElSistema(ruta);
    }
    try {
        TArchivoDeTexto abierta(comoElSistema(carpeta));
        ADD_FAILURE() << "a folder was opened";
    } catch (const core::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 5);
    }
    std::filesystem::remove_all(carpeta);
}

} // namespace
} // namespace tarvex
