// Bad input and failing files through the real window: each ends with the
// expected text or the expected message, and the program goes on.
#include "cipher/Traductor.h"
#include "core/EntradaSalida.h"
#include "core/TextoPlano.h"
#include "tests/apoyo/VentanaPrincipal.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace tarvex {
namespace {

class Faults : public test::VentanaPrincipal {
protected:
    // Open, translate with mode "(1)", save as .cod, open that and translate
    // back with "(2)": what comes back.
    std::string idaYVuelta(const std::string& bytes, const std::string& clave) {
        escribir(ruta("f.txt"), bytes);
        abrir(ruta("f.txt"));
        traducir(clave, 1);
        dialogos.respuestas.push_back(true);
        guardarTraduccion(ruta("f"));
        abrir(ruta("f.cod"));
        traducir(clave, 2);
        return std::string(Memo2().Text());
    }
};

TEST_F(Faults, ATextOfEveryByteComesBackAsFarAsTheCipherAllows) {
    std::string todos;
    for (int b = 0; b < 256; ++b) {
        todos.push_back(static_cast<char>(b));
    }
    // The memo keeps what comes before the byte 0, so start after it.
    const std::string texto = todos.substr(1) + "\r\n" + todos.substr(1);
    const std::string vuelta = idaYVuelta(texto, "0");
    EXPECT_EQ(vuelta, core::textoDeMemo(texto) + "\r\n");
    EXPECT_TRUE(errores().empty());
}

TEST_F(Faults, RandomBytesOpenTranslateAndSaveWithoutAMessage) {
    std::mt19937 rng(42);
    std::string basura(1 << 20, '\0');
    for (char& c : basura) {
        c = static_cast<char>(rng());
    }
    idaYVuelta(basura, "31415");
    EXPECT_TRUE(errores().empty());
    // What the .cod holds is exactly the translation that was shown.
    EXPECT_EQ(leer(ruta("f.cod")), Memo1().Text());
}

TEST_F(Faults, ASingleLineOf16MiBGoesThroughWhole) {
    std::string linea(16U << 20, 'a');
    for (std::size_t i = 0; i < linea.size(); i += 7) {
        linea[i] = ' ';
    }
    // Compared as booleans: a failure must not print 16 MiB.
    EXPECT_TRUE(idaYVuelta(linea + "\r\n", "987654321") == linea + "\r\n");
    EXPECT_TRUE(Edit1().Text() + "\r\n" == Memo1().Text()); // the encoded line
    EXPECT_TRUE(errores().empty());
}

TEST_F(Faults, KeysOfEveryKind) {
    Memo1().SetText("A B");
    form1.SpeedButton1Click();

    // A non-digit reached only by a blank is never read.
    traducir("1x", 1);
    EXPECT_EQ(Memo2().Text(), "@ A\r\n");

    // A key of 1 MiB.
    std::string larga(1U << 20, '7');
    traducir(larga, 1);
    EXPECT_EQ(Edit2().Text(), larga);
    EXPECT_EQ(Memo2().Text(), "@ A\r\n: ;\r\n");

    // A pasted key character outside the code page is a "?", and fails.
    Edit2().clear();
    QApplication::clipboard()->setText(QString::fromUtf16(u"1\u4E2D"));
    Edit2().paste();
    EXPECT_EQ(Edit2().Text(), "1?");
    Memo1().SetText("AB");
    QTest::keyClick(&Edit2(), Qt::Key_Return);
    esperarLibre();
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "'?' is not a valid integer value.");
    EXPECT_EQ(Memo2().Text(), "@ A\r\n: ;\r\n");
}

TEST_F(Faults, TheKeyIsWrittenNowhere) {
    const std::string clave = "80604020013579246801";
    escribir(ruta("f.txt"), "Un texto cualquiera para guardar.\r\n");
    abrir(ruta("f.txt"));
    traducir(clave, 1);
    guardarTraduccion(ruta("f"));
    dialogos.archivos.push_back(ruta("fuente.txt"));
    elegir("GuardarArchivo1");
    QDirIterator archivos(carpeta.path(), QDir::Files, QDirIterator::Subdirectories);
    int vistos = 0;
    while (archivos.hasNext()) {
        EXPECT_EQ(leer(archivos.next()).find(clave), std::string::npos);
        ++vistos;
    }
    EXPECT_EQ(vistos, 3);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(Faults, A128MiBFileOpensTranslatesAndSaves) {
    std::string texto;
    texto.reserve(129U << 20);
    const std::string linea =
        "Cuando el texto es grande, la ventana sigue respondiendo. \xBFS\xED?\r\n";
    while (texto.size() < (128U << 20)) {
        texto += linea;
    }
    escribir(ruta("grande.txt"), texto);
    abrir(ruta("grande.txt"));
    ASSERT_EQ(Memo1().Text().size(), texto.size());
    traducir("2468", 1);
    guardarTraduccion(ruta("grande"));
    EXPECT_TRUE(errores().empty());
    EXPECT_EQ(QFile(ruta("grande.cod")).size(), static_cast<qint64>(texto.size()));
    EXPECT_EQ(Memo2().Lines().Count(), static_cast<int>(texto.size() / linea.size()));
}
#endif

} // namespace
} // namespace tarvex
