// The main window's file commands: a file opened into the source memo
// (from the dialog, the command line or a drop) on a thread of its own,
// and a memo saved under the name the user gives, ".cod" added for the
// translation.
#include "forms/Master.h"

#include "cipher/Secreto.h"
#include "core/Mensajes.h"
#include "core/TextoEnCurso.h"
#include "core/TextoPlano.h"
#include "forms/Acerca.h"
#include "memo/Memo.h"
#include "resources/ui_Master.h"
#include "rtl/Ansi.h"
#include "rtl/Archivos.h"
#include "rtl/Rutas.h"
#include "trabajo/Ocupacion.h"
#include "vcl/Align.h"
#include "vcl/ErrorBox.h"
#include "vcl/Foco.h"
#include "vcl/Glyph.h"
#include "vcl/Label.h"
#include "vcl/Letras.h"
#include "vcl/MainMenu.h"
#include "vcl/Panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <string_view>
#include <utility>

namespace tarvex::forms {

using vcl::protegido;

// A file made ready for the source memo, away from the window's thread.
// A file made ready for the source memo, away from the window's thread.
struct TAbierto {
    memo::TTextoParaMemo texto;
    cipher::TPosicion corte;
    // The last line that reading the file as text line by line gives.
    std::optional<std::string> ultima;
};

namespace {

// A file's own name, without its folder, as messages write it.
QString soloNombre(const QString& archivo) {
    return rtl::rutaLegible(QFileInfo(archivo).fileName());
}

const QString kTituloGuardar = QStringLiteral("Guardar en Archivo: ");

// The file `ruta` (as the system spells it; `nombre` for messages) read
// and made ready for the memo, with as many bytes as a memo can hold:
// past that the memo refuses the text anyway. Room is kept behind them
// for the first edits. Only a regular file: a FIFO or a device named in
// the dialog would keep the window waiting, maybe for ever. Each piece is
// looked at as it comes in, on a thread beside, while the next is read:
// that one pass is all the memo needs to take the bytes as they are.
TAbierto abrirParaMemo(const std::string& ruta, const std::string& nombre,
                       const memo::TVistaDeMemo::TMedida& medida, trabajo::TProgreso& progreso) {
    using core::TArchivoDeTexto;
    std::optional<core::TTextoEnCurso> leido;
    try {
        TArchivoDeTexto archivo(ruta, TArchivoDeTexto::TClase::SoloNormal);
        const std::size_t tamano = archivo.tamano();
        // A file the memo cannot hold is refused before any of it is read;
        // one that grows past the capacity while it is read still is, below.
        if (tamano >= memo::TMemo::kCapacidad) {
            throw std::length_error(memo::TMemo::kMasQueLaCapacidad);
        }
        progreso.ponerTotal(tamano);
        leido.emplace(tamano);
        archivo.leerTodoEn(leido->bytes(), tamano, memo::TMemo::kCapacidad,
                           core::TTextoEnBytes::kHuecoInicial,
                           [&](std::string_view bytes, std::size_t proximo) {
                               leido->llegaron(bytes.size(), proximo);
                               progreso.avanzar(bytes.size());
                           });
    } catch (const core::EStreamError&) {
        throw core::EStreamError("Cannot open file " + nombre);
    }
    auto [bytes, hechos] = leido->terminar();
    TAbierto abierto;
    if (hechos.cero != core::THechos::kNinguno) {
        abierto.corte = core::corteEnCero(bytes);
    }
    if (const auto linea = core::ultimaLineaDeTexto(bytes, hechos.finDeArchivo)) {
        abierto.ultima.emplace(*linea);
    }
    abierto.texto = memo::TMemo::preparar(std::move(bytes), std::move(hechos), medida);
    return abierto;
}

} // namespace

// The open command from the chosen file on: the file loaded whole, made
// ready for the source memo and read as text line by line on the work's
// thread; then both memos replaced. A byte 0 ends the memo's text; the
// status bar says where. An open that fails or is given up leaves the
// window as it was, with what was being edited.
void TForm1::abrir(const QString& nombre) {
    vcl::TFileDialog::recordar(nombre);
    const QString archivo = soloNombre(nombre);
    trabajo::TTarea tarea{QStringLiteral("Abriendo ") + archivo + QStringLiteral("..."),
                          trabajo::TCancelable::Si,
                          {ui->Memo1, ui->Memo2, ui->Edit1}};
    ocupacion_->lanzarCon(
        std::move(tarea),
        [ruta = rtl::rutaDelSistema(nombre), ansi = rtl::qstringAAnsi(rtl::rutaLegible(nombre)),
         medida = ui->Memo1->vista().medida()](trabajo::TProgreso& progreso) {
            return abrirParaMemo(ruta, ansi, medida, progreso);
        },
        [this](const trabajo::TFin<TAbierto>& fin) {
            if (!fin.cancelado()) {
                mostrarAbierto(fin.valor());
            }
        });
}

void TForm1::mostrarAbierto(TAbierto& abierto) {
    ui->Memo2->Lines().Clear();
    ui->Memo1->SetText(std::move(abierto.texto));
    ui->Memo1->setFocus();
    if (abierto.ultima) {
        mostrarLinea(*abierto.ultima);
    }
    ui->Panel2->anunciar(abierto.corte ? rtl::ansiAQString(core::avisoDeCorte(abierto.corte))
                                       : QString());
}

void TForm1::GuardarArchivo1Click() {
    guardar(QString(), *ui->Memo1);
}

void TForm1::GuardarArchivoCodificado1Click() {
    guardar(QStringLiteral(".cod"), *ui->Memo2);
}

// Saves the memo's text under the name chosen in the save dialog plus
// `sufijo`. Asks before replacing a file, and replaces it only once all of
// the new text is written; the memo takes no edit meanwhile.
void TForm1::guardar(const QString& sufijo, memo::TMemo& memo) {
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    SaveDialog1.Title = kTituloGuardar;
    const QString nombre = SaveDialog1.FileName + sufijo;
    vcl::TFileDialog::recordar(nombre);
    if (rtl::existeRuta(nombre) &&
        !vcl::TDialogos::actuales().preguntar(
            this, QCoreApplication::applicationName(),
            QStringLiteral("El archivo %1 ya existe.\n¿Desea reemplazarlo?")
                .arg(rtl::rutaLegible(nombre)))) {
        return;
    }
    const QString archivo = soloNombre(nombre);
    trabajo::TTarea tarea{QStringLiteral("Guardando ") + archivo + QStringLiteral("..."),
                          trabajo::TCancelable::No,
                          {&memo}};
    ocupacion_->lanzar(
        std::move(tarea),
        [nombre, texto = memo.Text()](trabajo::TProgreso& /*progreso*/) {
            rtl::guardarArchivo(nombre, texto);
        },
        // The status bar says that it is written, and where; a failure
        // keeps what it said.
        [this, archivo](const trabajo::TFinDeTrabajo& fin) {
            fin.comprobar();
            ui->Panel2->anunciar(QStringLiteral("Guardado ") + archivo);
        });
}

} // namespace tarvex::forms
