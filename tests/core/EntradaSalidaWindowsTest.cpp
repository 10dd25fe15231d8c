// Reading Windows' devices: NUL reads as an empty stream, and is no file to
// open as a text.
#include "core/EntradaSalida.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using core::TArchivoDeTexto;

TEST(FileReading, OnlyRegularFilesWhenAsked) {
    EXPECT_EQ(TArchivoDeTexto("NUL").leerTodo(), "");
    try {
        TArchivoDeTexto archivo("NUL", TArchivoDeTexto::TClase::SoloNormal);
        ADD_FAILURE() << "NUL was opened";
    } catch (const core::EStreamError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file NUL");
    }
}

} // namespace
} // namespace tarvex
