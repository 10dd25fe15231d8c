// The file commands on Windows: names in any script, devices that are no
// text to open, NUL written where it is, and a replaced file that keeps its
// attributes with no copy left beside it.
#include "tests/apoyo/VentanaPrincipal.h"

#include <QDir>

#include <gtest/gtest.h>

#include <windows.h>

namespace tarvex {
namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class WindowsFiles : public test::VentanaPrincipal {};

TEST_F(WindowsFiles, NamesInAnyScriptOpenAndSave) {
    // The first name needs a Latin letter and the second Cyrillic ones, which Windows-1252 and
    // Windows-1251 do not both hold, so a path narrowed to either code page would lose one of
    // them.
    for (const QString& nombre :
         {QStringLiteral("carta-\u00F1"), QStringLiteral("\u043F\u0438\u0441\u044C\u043C\u043E")}) {
        escribir(ruta(nombre + ".txt"), "Hola\r\n");
        abrir(ruta(nombre + ".txt"));
        EXPECT_EQ(Memo1().Text(), "Hola\r\n");
        Memo2().SetText("traducida\r\n");
        // The name goes in without an extension: the save has to add ".cod", as the read below
        // expects.
        guardarTraduccion(ruta(nombre));
        EXPECT_EQ(leer(ruta(nombre + ".cod")), "traducida\r\n") << nombre.toStdString();
    }
    EXPECT_TRUE(errores().empty());
}

TEST_F(WindowsFiles, OpenFailuresShowTheirMessagesAndKeepTheText) {
    // The folder must exist, or its case would end in "File not found." instead.
    QDir(carpeta.path()).mkdir(QStringLiteral("carpeta"));
    const struct {
        QString nombre;
        QString mensaje;
    } casos[] = {
        {ruta("no-existe.txt"), "File not found."},
        {ruta("carpeta"), "File access denied."},
        {QStringLiteral("NUL"), "Cannot open file NUL."},
    };
    for (const auto& caso : casos) {
        // Each case counts exactly one error, so those of the case before have to go first.
        dialogos.errores.clear();
        Memo1().SetText("fuente");
        abrir(caso.nombre);
        ASSERT_EQ(errores().size(), 1U) << caso.mensaje.toStdString();
        EXPECT_EQ(errores()[0], caso.mensaje);
        EXPECT_EQ(Memo1().Text(), "fuente");
    }
}

TEST_F(WindowsFiles, AReplacedFileKeepsItsAttributesAndNoCopyStays) {
    escribir(ruta("n.cod"), "viejo");
    const std::wstring cod = QDir::toNativeSeparators(ruta("n.cod")).toStdWString();
    // A file put in the old one's place would not be hidden unless the attribute were carried
    // over.
    ASSERT_NE(::SetFileAttributesW(cod.c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    Memo2().SetText("nuevo\r\n");
    dialogos.respuestas = {true};
    guardarTraduccion(ruta("n"));
    EXPECT_EQ(leer(ruta("n.cod")), "nuevo\r\n");
    EXPECT_NE(::GetFileAttributesW(cod.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
    // The question named the file as Windows writes paths.
    ASSERT_EQ(dialogos.preguntas.size(), 1U);
    EXPECT_TRUE(dialogos.preguntas[0].texto.contains(QDir::toNativeSeparators(ruta("n.cod"))));
    // Without QDir::Hidden the listing would leave out n.cod itself, and a hidden leftover too.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"n.cod"});
    EXPECT_TRUE(errores().empty());
}

TEST_F(WindowsFiles, SavesWriteIntoDevicesAndRefuseFolders) {
    Memo2().SetText("traducida\r\n");
    dialogos.respuestas = {true, true};
    guardarTraduccion(QStringLiteral("NUL"));
    EXPECT_TRUE(errores().empty());
    // Saving "c" leads to c.cod, where a folder now stands, so no file can be created there.
    QDir(carpeta.path()).mkdir(QStringLiteral("c.cod"));
    guardarTraduccion(ruta("c"));
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "Cannot create file " + QDir::toNativeSeparators(ruta("c.cod")) + ".");
}

} // namespace
} // namespace tarvex
