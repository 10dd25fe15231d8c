/*
 * Runs the open, save and drop paths of the real window on files in a test folder, and compares
 * the bytes on disk with what the memos, the line field, the status bar and the dialogs show.
 * Names and answers are queued in dialogos before a command runs, and the dialogs and questions it
 * raises are recorded there in order. A successful load replaces Memo1 and empties the key and the
 * translation, so decoding needs the key again. Records and errors pile up until cleared, so
 * indexes and counts depend on the order of calls.
 */
#include "cipher/Traductor.h"
#include "rtl/Rutas.h"
#include "tests/apoyo/VentanaPrincipal.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

class FileCommands : public test::VentanaPrincipal {};

// A Spanish text in Windows-1252 whose every shifted character stays at 33
// or more, so that it comes back exactly.
const std::string kQuijote = "En un lugar de la Mancha, de cuyo nombre no quiero acordarme,\r\n"
                             "no ha mucho tiempo que viv\xED"
                             "a un hidalgo de los de lanza en "
                             "astillero, adarga antigua, roc\xEDn flaco y galgo corredor.\r\n"
                             "\r\n"
                             "\xBFQu\xE9 a\xF1o era? \xA1Qui\xE9"
                             "n lo sabe.\r\n";

TEST_F(FileCommands, AnEncodedFileOpensAgainAndDecodesToTheText) {
    escribir(ruta("quijote.txt"), kQuijote);
    abrir(ruta("quijote.txt"));
    ASSERT_EQ(Memo1().Text(), kQuijote);
    traducir("4721", 1);
    const std::string codificado(Memo2().Text());
    guardarTraduccion(ruta("quijote"));
    ASSERT_TRUE(errores().empty());
    // The save adds nothing to the translation and converts nothing: the file holds the bytes of
    // Memo2.
    EXPECT_EQ(leer(ruta("quijote.cod")), codificado);

    abrir(ruta("quijote.cod"));
    EXPECT_EQ(Edit2().Text(), "");
    EXPECT_EQ(Memo1().Text(), codificado); // every translated byte came back
    EXPECT_EQ(Memo2().Text(), "");
    // Mode 2 undoes mode 1 only with the same key, and opening the .cod has just emptied that
    // field.
    traducir("4721", 2);
    EXPECT_EQ(Memo2().Text(), kQuijote);
    EXPECT_TRUE(errores().empty());
}

// The status bar says how each memo shows its bytes, and the bytes of a
// UTF-8 text go through a run, a save and a run back unchanged.
TEST_F(FileCommands, AUtf8FileShowsAsUtf8AndComesBackByteForByte) {
    // Reads the label afresh on each call, since its text changes with every load and run.
    const auto barra = [&] { return test::control<QLabel>(form1, "Codificaciones")->text(); };
    const std::string texto =
        "El ni\xC3\xB1o comi\xC3\xB3 pan \xE2\x86\x92 \xD0\x9F\xD1\x80\xD0\xB8\r\n";
    escribir(ruta("utf8.txt"), texto);
    abrir(ruta("utf8.txt"));
    EXPECT_EQ(Memo1().codificacion(), core::TCodificacion::Utf8);
    // Memo2 is still empty here and counts as Windows-1252; it turns UTF-8 only when the decoded
    // text arrives below.
    EXPECT_EQ(barra(), QStringLiteral("Origen: UTF-8 · Traducción: Windows-1252"));
    // The line field shows the last line as the memo does.
    EXPECT_EQ(Edit1().text(), QString::fromUtf8(texto.substr(0, texto.size() - 2)));
    EXPECT_EQ(Edit1().Text(), texto.substr(0, texto.size() - 2));
    traducir("4721", 1);
    guardarTraduccion(ruta("utf8"));
    abrir(ruta("utf8.cod"));
    traducir("4721", 2);
    EXPECT_EQ(Memo2().Text(), texto);
    EXPECT_EQ(barra(), QStringLiteral("Origen: Windows-1252 · Traducción: UTF-8"));

    // What the code-page text of the source memo cannot hold is counted.
    QApplication::clipboard()->setText(QStringLiteral("\u2192\u2190"));
    // Memo1 holds the encoded text, so it keeps its code page, where an emptied memo would turn
    // UTF-8. Neither arrow exists in Windows-1252, so two characters become "?" and the bar says
    // 2.
    Memo1().paste();
    EXPECT_EQ(
        barra(),
        QStringLiteral("Origen: Windows-1252, 2 caracteres puestos como «?» · Traducción: UTF-8"));
    EXPECT_TRUE(errores().empty());
}

TEST_F(FileCommands, OpenLoadsTheWholeFileAndTheLinePassReadsItAsText) {
    const struct {
        const char* nombre;
        std::string bytes;
        // What Memo1 shows: the text up to the first byte 0, with a lone LF or CR turned into
        // CRLF.
        std::string memo;
        // What the line pass leaves in Edit1, the last line it read. It splits differently from
        // the memo: CR ends a line but a lone LF does not, so "uno\ndos\ntres" is one line. A byte
        // 0 does not stop it, so it reaches "fin", while 0x1A does, so it ends at "dos" and never
        // sees "tres".
        std::string campo;
    } casos[] = {
        {"crlf", "uno\r\ndos\r\n", "uno\r\ndos\r\n", "dos"},
        {"solo-lf", "uno\ndos\ntres", "uno\r\ndos\r\ntres", "uno\ndos\ntres"},
        {"solo-cr", "uno\rdos\r", "uno\r\ndos\r\n", "dos"},
        {"cero", std::string("antes\0despues\r\nfin", 18), "antes", "fin"},
        {"ctrl-z", "uno\r\ndos\x1A\r\ntres", "uno\r\ndos\x1A\r\ntres", "dos"},
        {"vacio", "", "", "previo"},
    };
    for (const auto& caso : casos) {
        const QString nombre = ruta(QString::fromLatin1(caso.nombre));
        escribir(nombre, caso.bytes);
        // Stays in the field only when the pass reads no line at all, as with the empty file.
        Edit1().SetText("previo");
        Memo2().SetText("borrame");
        abrir(nombre);
        EXPECT_EQ(Memo1().Text(), caso.memo) << caso.nombre;
        EXPECT_EQ(Edit1().Text(), caso.campo) << caso.nombre;
        EXPECT_EQ(Memo2().Text(), "") << caso.nombre;
    }
    EXPECT_TRUE(errores().empty());
}

TEST_F(FileCommands, AByte0EndsTheTextAndTheStatusBarSaysWhere) {
    auto& barra = *test::control<vcl::TPanel>(form1, "Panel2");
    escribir(ruta("cero.txt"), std::string("uno\ndos\0tres", 12));
    abrir(ruta("cero.txt"));
    EXPECT_EQ(Memo1().Text(), "uno\r\ndos");
    EXPECT_TRUE(barra.caption().contains(QString::fromUtf16(u"línea 2, columna 4")))
        << barra.caption().toStdString();
    // A file without a byte 0 must also take away the notice left by the one before.
    escribir(ruta("sin.txt"), "uno\r\n");
    abrir(ruta("sin.txt"));
    EXPECT_TRUE(barra.caption().isEmpty());
}

TEST_F(FileCommands, CancellingTheOpenDialogStillEmptiesTheKeyField) {
    Memo1().SetText("fuente");
    Memo2().SetText("traducida");
    Edit2().SetText("secreto");
    // An empty optional stands for a dialog closed without choosing. The key is lost even so, but
    // both memos stay.
    dialogos.archivos.push_back(std::nullopt);
    elegir("Codificar1");
    EXPECT_EQ(Edit2().Text(), "");
    EXPECT_EQ(Memo1().Text(), "fuente");
    EXPECT_EQ(Memo2().Text(), "traducida");
    ASSERT_EQ(dialogos.dialogos.size(), 1U);
    EXPECT_EQ(dialogos.dialogos[0].Title, "Abrir archivo");
    EXPECT_EQ(dialogos.dialogos[0].Filter, (QStringList{"Archivos de Texto ASCII (*.txt)",
                                                        "Otros archivos de Texto ASCII (*.*)"}));
}

TEST_F(FileCommands, SavesAppendCodAlwaysAndSaveTextFileSavesTheSource) {
    Memo1().SetText("fuente\r\nsin salto final");
    Memo2().SetText("traducida\r\n");
    guardarTraduccion(ruta("n"));
    EXPECT_EQ(leer(ruta("n.cod")), "traducida\r\n");
    // The dialog offers the last name, and the title once it was shown.
    guardarTraduccion(ruta("n.cod"));
    // The suffix is added even to a name that already ends in it.
    EXPECT_EQ(leer(ruta("n.cod.cod")), "traducida\r\n");
    dialogos.archivos.push_back(ruta("fuente.txt"));
    elegir("GuardarArchivo1");
    EXPECT_EQ(leer(ruta("fuente.txt")), "fuente\r\nsin salto final");

    ASSERT_EQ(dialogos.dialogos.size(), 3U);
    EXPECT_EQ(dialogos.dialogos[0].Title, "");
    EXPECT_EQ(dialogos.dialogos[1].Title, "Guardar en Archivo: ");
    // The name offered is the one given to the dialog, "n", not the "n.cod" that was written. The
    // source and translation saves share it: the third dialog, for the source, offers the name
    // last given for the translation.
    EXPECT_EQ(dialogos.dialogos[1].FileName, ruta("n"));
    EXPECT_EQ(dialogos.dialogos[2].FileName, ruta("n.cod"));
    EXPECT_TRUE(dialogos.dialogos[0].Filter.isEmpty());
    EXPECT_TRUE(errores().empty());
    // Three saves went to three new names, so nothing had to be replaced.
    EXPECT_TRUE(dialogos.preguntas.empty());
}

TEST_F(FileCommands, ReplacingAFileIsAskedAboutTheFileReallyWritten) {
    escribir(ruta("n.cod"), "viejo");
    // A neighbour with the bare name given to the dialog. The question must be about "n.cod", and
    // this file must survive both saves.
    escribir(ruta("n"), "no se toca");
    Memo2().SetText("nuevo\r\n");
    // Taken in order: the first save is refused and leaves "viejo", the second is allowed and
    // writes the new text.
    dialogos.respuestas = {false, true};
    guardarTraduccion(ruta("n"));
    ASSERT_EQ(dialogos.preguntas.size(), 1U);
    EXPECT_TRUE(dialogos.preguntas[0].texto.contains(rtl::rutaLegible(ruta("n.cod"))));
    EXPECT_EQ(leer(ruta("n.cod")), "viejo");
    guardarTraduccion(ruta("n"));
    EXPECT_EQ(leer(ruta("n.cod")), "nuevo\r\n");
    EXPECT_EQ(leer(ruta("n")), "no se toca");
    EXPECT_TRUE(errores().empty());
}

// The open and save dialogs open where the user last opened or saved a
// file, whichever way it was named, not in the program's own folder.
TEST_F(FileCommands, TheDialogsOpenInTheFolderOfTheFileLastOpenedOrSaved) {
    QDir(carpeta.path()).mkdir(QStringLiteral("otra"));
    escribir(ruta("otra/carta.txt"), "Hola");
    form1.abrirAlEmpezar({ruta("otra/carta.txt")}); // as from the command line
    // The names handed over above are opened on activation, so the load has to be waited for
    // before the records are cleared.
    form1.FormActivate();
    esperarLibre();
    dialogos.dialogos.clear();
    // This file does not exist. Its dialog still starts in "otra", where the command line file
    // was.
    abrir(ruta("carta-no.txt"));
    ASSERT_EQ(dialogos.dialogos.size(), 1U);
    EXPECT_EQ(dialogos.dialogos[0].InitialDir, QFileInfo(ruta("otra")).absoluteFilePath());
    dialogos.errores.clear();
    Memo2().SetText("traducida");
    guardarTraduccion(ruta("guardada"));
    abrir(ruta("otra/carta.txt"));
    ASSERT_EQ(dialogos.dialogos.size(), 3U);
    // The failed open already moved the starting folder: this save dialog begins where
    // "carta-no.txt" was looked for. The last dialog begins there too, now because of the file
    // just saved.
    EXPECT_EQ(dialogos.dialogos[1].InitialDir, QFileInfo(carpeta.path()).absoluteFilePath());
    EXPECT_EQ(dialogos.dialogos[2].InitialDir, QFileInfo(carpeta.path()).absoluteFilePath());
}

TEST_F(FileCommands, AFileOfLineFeedsOnlyPutsAllOfItInTheLineField) {
    // 16 MiB in lines ended by LF alone: the line pass reads one line.
    std::string texto;
    while (texto.size() < (16U << 20)) {
        texto += "una linea terminada solo en salto de linea\n";
    }
    escribir(ruta("lf.txt"), texto);
    form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
    abrir(ruta("lf.txt"));
    QCoreApplication::processEvents(); // its paint
    EXPECT_EQ(Edit1().Text(), texto);
    // Each line is 43 bytes with its LF, and the loop stops at 390168 lines, 16777224 bytes. The
    // memo does split at LF, and the final break opens no extra line.
    EXPECT_EQ(Memo1().Lines().Count(), static_cast<int>(texto.size() / 43));
    EXPECT_TRUE(errores().empty());
}

class DragAndDrop : public test::VentanaPrincipal {
protected:
    // Drags `datos` onto the middle of `donde` and drops it there; whether
    // someone took the drop.
    static bool soltar(QWidget* donde, const QMimeData& datos) {
        // The position is in the coordinates of the target itself, as the events are sent straight
        // to it.
        const QPointF medio = QRectF(donde->rect()).center();
        QDragEnterEvent entrar(medio.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton,
                               Qt::NoModifier);
        QApplication::sendEvent(donde, &entrar);
        // As in a real drag, a widget that refuses the enter event gets neither the move nor the
        // drop.
        if (!entrar.isAccepted()) {
            return false;
        }
        QDragMoveEvent mover(medio.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(donde, &mover);
        QDropEvent caer(medio, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(donde, &caer);
        return caer.isAccepted();
    }

    void SetUp() override {
        // The drop point comes from the target's size, so the window is shown and laid out first.
        form1.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
    }
};

TEST_F(DragAndDrop, AFileDroppedOnAMemoOpensAsIfChosenInTheDialog) {
    escribir(ruta("soltado.txt"), "uno\r\ndos");
    Memo1().SetText("antes");
    Memo2().SetText("vieja");
    Edit2().SetText("clave");
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(ruta("soltado.txt"))});
    // In a scroll area the viewport is the widget under the mouse, so the events go there and not
    // to the memo.
    EXPECT_TRUE(soltar(Memo1().viewport(), datos));
    esperarLibre();
    EXPECT_EQ(Memo1().Text(), "uno\r\ndos");
    EXPECT_EQ(Memo2().Text(), "");
    EXPECT_EQ(Edit2().Text(), "");
    EXPECT_EQ(Edit1().Text(), "dos");
    // The path comes from the dropped URL, so no dialog may appear, yet the key and the old
    // translation are cleared as in any open.
    EXPECT_TRUE(dialogos.dialogos.empty());

    QMimeData falta;
    falta.setUrls({QUrl::fromLocalFile(ruta("no-existe.txt"))});
    // The drop is accepted for its kind of data; that the file is missing only comes out when it
    // is opened, as an ordinary error message.
    EXPECT_TRUE(soltar(Memo2().viewport(), falta));
    esperarLibre();
    ASSERT_EQ(errores().size(), 1U);
    EXPECT_EQ(errores()[0], "File not found.");
}

TEST_F(DragAndDrop, TextDroppedIntoAMemoGoesInAsText) {
    Memo1().SetText("");
    QMimeData datos;
    // Text without any URL is inserted in the memo during the drop itself, so there is no load to
    // wait for.
    datos.setText(QStringLiteral("texto soltado"));
    EXPECT_TRUE(soltar(Memo1().viewport(), datos));
    EXPECT_EQ(Memo1().Text(), "texto soltado");
    EXPECT_TRUE(errores().empty());
}

} // namespace
} // namespace tarvex
