// The window on many files, driven as the file manager starts it: the key
// asked once, the replace question once, each result what the tool writes,
// one report, and a cancel that leaves no part of a file.
#include "forms/Lote.h"
#include "tests/apoyo/DialogosDePrueba.h"
#include "tests/apoyo/Ventanas.h"
#include "vcl/EditClave.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

class BatchWindow : public ::testing::Test {
protected:
    QString ruta(const QString& nombre) const { return carpeta.filePath(nombre); }
    static void escribir(const QString& ruta, const QByteArray& bytes) {
        QFile f(ruta);
        // A failure here leaves only this helper, not the test that called it. An assertion of
        // this kind also needs a function returning void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray leer(const QString& ruta) {
        QFile f(ruta);
        // A file that cannot be opened reads as empty, so a comparison with an empty result would
        // not show that the file is absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the tool, one file at a time, writes for `fuente`.
    static QByteArray uno(const QString& fuente, cipher::TModo modo) {
        // The result goes to a folder of its own so that the listing of `carpeta` holds only what
        // the window wrote. The key must be the one `aceptar` types by default, or the bytes would
        // differ. The file is read before the folder is removed on return.
        QTemporaryDir aparte;
        const std::vector<lote::TArchivo> archivo{{fuente, aparte.filePath("r")}};
        lote::TMarcador marcador(archivo);
        lote::traducir(archivo, "4721", {modo, false, false, 1}, marcador);
        return leer(aparte.filePath("r"));
    }
    // Types the key, presses "Aceptar" and waits for the report.
    void aceptar(forms::TFormLote& f, const QString& clave = QStringLiteral("4721")) {
        auto* campo = f.findChild<vcl::TEditClave*>(QStringLiteral("Edit1"));
        test::teclear(campo, clave);
        f.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        // Looked at straight after the click, before waiting: the field must be empty once the
        // work has started, not just when it ends.
        EXPECT_EQ(campo->Text(), "") << "the key stays in the field";
        ASSERT_TRUE(test::esperarA([&] { return !f.trabajando(); }));
    }
    QStringList nombres() const {
        // Hidden files are listed so that a temporary copy left under a hidden name would show;
        // folders are not.
        return QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir carpeta;
    test::DialogosDePrueba dialogos;
};

TEST_F(BatchWindow, EncodesEachFileBesideItAndReportsOnceWithEveryFailure) {
    escribir(ruta("carta.txt"), "Querido amigo:\r\nTe escribo desde C\xE1"
                                "diz.\r\n");
    escribir(ruta("nota.txt"), "una\nnota\n");
    escribir(ruta("existe.txt"), "nuevo");
    escribir(ruta("existe.txt.cod"), "anterior");
    QDir(carpeta.path()).mkdir(QStringLiteral("carpeta"));
    // Two files can be written; the other three each fail in their own way: a result already
    // there, a folder, and a name with no file.
    const QStringList archivos{ruta("carta.txt"), ruta("nota.txt"), ruta("existe.txt"),
                               ruta("carpeta"), ruta("no-existe.txt")};
    forms::TFormLote f(lote::TSentido::Codificar, archivos);
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->isChecked());
    dialogos.respuestas = {false}; // keep what is there
    aceptar(f);

    ASSERT_EQ(dialogos.preguntas.size(), 1U);
    EXPECT_TRUE(dialogos.preguntas[0].texto.startsWith("Ya existe existe.txt.cod."));
    for (const char* nombre : {"carta.txt", "nota.txt"}) {
        EXPECT_EQ(leer(ruta(nombre) + ".cod"), uno(ruta(nombre), cipher::TModo::moResta)) << nombre;
    }
    EXPECT_EQ(leer(ruta("existe.txt.cod")), "anterior");
    ASSERT_EQ(dialogos.informes.size(), 1U);
    // The failures come in the order the files were given, gathered into one report: 2 written and
    // 3 named make the 5. The file that was kept counts as not written.
    EXPECT_EQ(dialogos.informes[0].texto,
              "Se escribieron 2 de 5 archivos.\n\nNo se escribieron:\n"
              "existe.txt.cod: ya existe.\ncarpeta: File access denied.\n"
              "no-existe.txt: File not found.");
    EXPECT_FALSE(f.todoEscrito());
    EXPECT_EQ(nombres(), (QStringList{"carta.txt", "carta.txt.cod", "existe.txt", "existe.txt.cod",
                                      "nota.txt", "nota.txt.cod"}));
}

TEST_F(BatchWindow, DecodesWithModeTwoAndReplacesOnAYes) {
    escribir(ruta("carta.txt"), "Querido amigo:\r\n");
    // The encoded copy must be made while carta.txt still holds the original. The next line then
    // changes it, so the test can tell a replaced file from one left alone.
    escribir(ruta("carta.txt.cod"), uno(ruta("carta.txt"), cipher::TModo::moResta));
    escribir(ruta("carta.txt"), "otra cosa");
    // The result's name is the source's without .cod, which is the file already there, so the
    // window has to ask.
    forms::TFormLote f(lote::TSentido::Decodificar, {ruta("carta.txt.cod")});
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->isChecked());
    dialogos.respuestas = {true};
    aceptar(f);
    EXPECT_EQ(leer(ruta("carta.txt")), "Querido amigo:\r\n");
    ASSERT_EQ(dialogos.informes.size(), 1U);
    EXPECT_EQ(dialogos.informes[0].texto, "Se escribi\u00F3 el archivo.");
    EXPECT_TRUE(f.todoEscrito());
}

TEST_F(BatchWindow, WithoutAKeyNothingStarts) {
    escribir(ruta("carta.txt"), "Hola\r\n");
    forms::TFormLote f(lote::TSentido::Codificar, {ruta("carta.txt")});
    // Pressed directly, since `aceptar` would type a key and wait for work. The refusal is
    // immediate: one error, no work running and no new file.
    f.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    EXPECT_FALSE(f.trabajando());
    ASSERT_EQ(dialogos.errores.size(), 1U);
    EXPECT_EQ(dialogos.errores[0].texto, "Introduzca Password de cifrado.");
    EXPECT_EQ(nombres(), QStringList{"carta.txt"});
}

// However far the work had gone, a cancel leaves whole results and nothing
// else, and the report counts what was written.
TEST_F(BatchWindow, ACancelLeavesTheFilesDoneSoFarAndNoPartOfAnother) {
    QStringList archivos;
    for (int i = 0; i < 200; ++i) {
        const QString nombre = ruta(QStringLiteral("carta-%1.txt").arg(i));
        // The repeated line is 8 bytes, so the sizes run from 16000 to 17592 and no two files are
        // alike; a result written under another's name would not match.
        escribir(nombre, QByteArray("Se\xF1or:\r\n").repeated(2000 + i));
        archivos << nombre;
    }
    forms::TFormLote f(lote::TSentido::Codificar, archivos);
    test::teclear(f.findChild<vcl::TEditClave*>(QStringLiteral("Edit1")), QStringLiteral("4721"));
    f.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    // The cancel follows the start with no wait between, which is why `aceptar` is not used: it
    // returns only when the work is over.
    f.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    ASSERT_TRUE(test::esperarA([&] { return !f.trabajando(); }));

    // How many files finish depends on timing, so the test counts the results on disk and derives
    // the expected report from that count, not from a fixed number.
    int escritos = 0;
    for (const QString& fuente : archivos) {
        if (QFile::exists(fuente + ".cod")) {
            ++escritos;
            EXPECT_EQ(leer(fuente + ".cod"), uno(fuente, cipher::TModo::moResta))
                << fuente.toStdString();
        }
    }
    // With 3 results, say, the folder must hold 203 names; one more would be a temporary or
    // partial file.
    EXPECT_EQ(nombres().size(), archivos.size() + escritos) << "a copy was left behind";
    ASSERT_EQ(dialogos.informes.size(), 1U);
    // All 200 may be done before the cancel takes effect, and that has its own wording. Only the
    // start is compared, as failures may be listed after it.
    EXPECT_TRUE(dialogos.informes[0].texto.startsWith(
        escritos == archivos.size()
            ? QStringLiteral("Cancelado. Se escribieron los 200 archivos.")
            : QStringLiteral("Cancelado. Se escribieron %1 de 200 archivos.").arg(escritos)))
        << dialogos.informes[0].texto.toStdString();
}

} // namespace
} // namespace tarvex
