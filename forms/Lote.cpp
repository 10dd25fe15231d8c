/*
 * Takes one batch of files through the cipher from a dialog: it collects the paths with the names
 * of their results, takes the key and the mode, translates on the work's thread and ends with one
 * report. Button1Click prepares the shared members and then creates trabajo_; while that pointer
 * is set, the batch counts as running and the file list is closed. During the run the timer reads
 * progress from marcador_, and a cancel only asks marcador_ to stop. alTerminar then waits for the
 * work, wipes the key, pairs each result with its file by index and closes the dialog.
 */
#include "forms/Lote.h"

#include "cipher/Secreto.h"
#include "core/Mensajes.h"
#include "resources/ui_Lote.h"
#include "rtl/Ansi.h"
#include "rtl/Archivos.h"
#include "rtl/Rutas.h"
#include "trabajo/Trabajo.h"
#include "vcl/Dialogs.h"
#include "vcl/ErrorBox.h"
#include "vcl/Letras.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace tarvex::forms {

namespace {

// No report lists more than this many files; the rest are counted.
constexpr int kLineasDelInforme = 15;
// The window polls marcador_ at this period, ten times a second, so the work need not signal its
// progress.
constexpr int kAvanceMs = 100;

QString titulo(lote::TSentido sentido) {
    return sentido == lote::TSentido::Codificar ? QStringLiteral("Codificar con Tarvex")
                                                : QStringLiteral("Decodificar con Tarvex");
}

QString nombreCorto(const QString& ruta) {
    return QFileInfo(rtl::rutaLegible(ruta)).fileName();
}

// "carta.txt, nota.txt, ...": the first few names of `rutas`.
QString algunos(const QStringList& rutas) {
    // mid() stops at the end of a shorter list. Three names are shown whole; with five, the first
    // three are followed by ", ...".
    QStringList nombres;
    for (const QString& r : rutas.mid(0, 3)) {
        nombres << nombreCorto(r);
    }
    return nombres.join(QStringLiteral(", ")) +
           (rutas.size() > 3 ? QStringLiteral(", ...") : QString());
}

// Why a file was not written, as the window says it.
QString motivo(const lote::TResultado& r) {
    // The type inside an exception_ptr shows only when it is thrown again. The pointer must not be
    // null here, and alTerminar asks only for results marked Fallido.
    try {
        std::rethrow_exception(r.fallo);
    } catch (const rtl::EYaExiste&) {
        return QStringLiteral("ya existe.");
    } catch (const std::exception& e) {
        return rtl::ansiAQString(core::conPunto(e.what()));
    }
}

// Lines of a list, the ones past the limit counted.
void agregarLista(QString& texto, const QString& encabezado, const QStringList& lineas) {
    if (lineas.isEmpty()) {
        return;
    }
    texto += QStringLiteral("\n\n") + encabezado;
    for (const QString& l : lineas.mid(0, kLineasDelInforme)) {
        texto += QStringLiteral("\n") + l;
    }
    // With 18 lines, 15 are listed and the last line reads "... y 3 más."
    if (lineas.size() > kLineasDelInforme) {
        texto += QStringLiteral("\n... y %1 m\u00E1s.").arg(lineas.size() - kLineasDelInforme);
    }
}

} // namespace

TFormLote::TFormLote(lote::TSentido sentido, const QStringList& archivos, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormLote>()), sentido_(sentido) {
    ui->setupUi(this);
    vcl::ajustarLetras(*this);
    setWindowTitle(titulo(sentido));
    ui->Label1->setFocusControl(ui->Edit1);
    // Decoding starts on the second mode. Button1Click reads RadioButton1 as moResta and otherwise
    // takes moSuma.
    ui->RadioButton2->setChecked(sentido == lote::TSentido::Decodificar);
    agregar(archivos);
    setFixedSize(size());
    connect(ui->Button1, &QPushButton::clicked, this, vcl::protegido([this] { Button1Click(); }));
    connect(ui->Button2, &QPushButton::clicked, this, vcl::protegido([this] { Button2Click(); }));
    avance_.setInterval(kAvanceMs);
    connect(&avance_, &QTimer::timeout, this, &TFormLote::mostrarAvance);
    ui->Edit1->setFocus();
}

TFormLote::~TFormLote() {
    // The stop is asked for first, to shorten the wait below. A dialog whose batch never began has
    // no marker.
    if (marcador_) {
        marcador_->parar();
    }
    trabajo_.reset(); // waits for the files being done to be left as they were
    // Wiped only after the work has ended, because the work reads this same string through `this`.
    cipher::borrarMemoria(clave_);
}

void TFormLote::agregar(const QStringList& archivos) {
    // The running work reads archivos_ by reference, and a push_back could move its elements under
    // that thread.
    if (trabajo_) {
        return;
    }
    for (const QString& a : archivos) {
        archivos_.push_back({a, lote::nombreDeResultado(a, sentido_)});
    }
    fuentes_ << archivos;
    mostrarArchivos();
}

void TFormLote::mostrarArchivos() {
    // The names are filled in last, so a "%1" or "%2" inside a file name is not taken for a place
    // to fill.
    ui->Label2->setCaption(
        fuentes_.size() == 1
            ? QStringLiteral("1 archivo: %1").arg(algunos(fuentes_))
            : QStringLiteral("%1 archivos: %2").arg(fuentes_.size()).arg(algunos(fuentes_)));
}

void TFormLote::Button1Click() {
    if (trabajo_) {
        return;
    }
    std::string clave = ui->Edit1->Text();
    if (clave.empty()) {
        vcl::TDialogos::actuales().error(this, windowTitle(),
                                         QStringLiteral("Introduzca Password de cifrado."));
        ui->Edit1->setFocus();
        return;
    }
    // The exchange leaves ultimos_ empty, so it is asked once. It comes after the key check, so a
    // click without a key does not use it up, and before reemplazar(), so the late files are
    // covered by that question too.
    if (ultimos_) {
        agregar(std::exchange(ultimos_, nullptr)());
    }
    lote::TOpciones opciones;
    opciones.modo = ui->RadioButton1->isChecked() ? cipher::TModo::moResta : cipher::TModo::moSuma;
    // Answering no does not call the batch off; it goes on without leave to replace.
    opciones.reemplazar = reemplazar();
    // The key leaves the field for the work, which wipes it at its end.
    cipher::borrarMemoria(clave_);
    clave_ = std::move(clave);
    cipher::borrarMemoria(clave); // a short key stays in its own bytes when moved
    ui->Edit1->clear();

    for (QWidget* control : {static_cast<QWidget*>(ui->GroupBox1), static_cast<QWidget*>(ui->Edit1),
                             static_cast<QWidget*>(ui->Button1)}) {
        control->setEnabled(false);
    }
    ui->ProgressBar1->show();
    ui->Button2->setFocus();
    // Built after the last change to archivos_ and before trabajo_, whose lambda dereferences it.
    marcador_ = std::make_unique<lote::TMarcador>(archivos_);
    mostrarAvance();
    avance_.start();
    // Only the options are copied. The files, key, marker and results are reached through `this`,
    // so they must stay put until alTerminar, which is named by a string and has to keep that
    // name.
    trabajo_ = std::make_unique<trabajo::TTrabajo>(
        [this, opciones](trabajo::TProgreso&) {
            resultados_ = lote::traducir(archivos_, clave_, opciones, *marcador_);
        },
        *this, "alTerminar");
}

bool TFormLote::reemplazar() {
    QStringList existentes;
    for (const lote::TArchivo& a : archivos_) {
        if (rtl::existeRuta(a.resultado)) {
            existentes << a.resultado;
        }
    }
    // With nothing in the way there is no question, and no leave is given for a result that turns
    // up later.
    if (existentes.isEmpty()) {
        return false;
    }
    const QString texto =
        existentes.size() == 1
            ? QStringLiteral("Ya existe %1.\n\u00BFDesea reemplazarlo?").arg(algunos(existentes))
            : QStringLiteral("Ya existen %1 de los archivos que se van a escribir (%2).\n"
                             "\u00BFDesea reemplazarlos?")
                  .arg(existentes.size())
                  .arg(algunos(existentes));
    return vcl::TDialogos::actuales().preguntar(this, windowTitle(), texto);
}

void TFormLote::Button2Click() {
    reject();
}

void TFormLote::reject() {
    if (!trabajo_) {
        QDialog::reject();
        return;
    }
    // The dialog stays open until alTerminar closes it, since the work still uses its members.
    marcador_->parar();
    ui->Button2->setEnabled(false);
    ui->Label2->setCaption(QStringLiteral("Cancelando..."));
}

void TFormLote::closeEvent(QCloseEvent* evento) {
    if (trabajo_) {
        evento->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(evento);
}

void TFormLote::mostrarAvance() {
    if (!marcador_) {
        return;
    }
    // At least 1, so that a batch of empty files does not divide by zero.
    const std::size_t bytes = std::max<std::size_t>(marcador_->bytes(), 1);
    // Counted in thousandths, multiplying first because the division drops fractions: 512 of 2048
    // bytes gives 250.
    ui->ProgressBar1->setValue(
        static_cast<int>(std::min<std::size_t>(1000, marcador_->bytesHechos() * 1000 / bytes)));
    // Once a stop is asked for, the caption is left alone and "Cancelando..." stays.
    if (!marcador_->parado()) {
        ui->Label2->setCaption(QStringLiteral("%1 %2 de %3 archivos...")
                                   .arg(sentido_ == lote::TSentido::Codificar
                                            ? QStringLiteral("Codificando")
                                            : QStringLiteral("Decodificando"))
                                   .arg(marcador_->archivosHechos())
                                   .arg(marcador_->archivos()));
    }
}

void TFormLote::alTerminar() {
    avance_.stop();
    const bool parado = marcador_->parado();
    {
        // What the work threw is none of a file's: it goes to the error box.
        const std::unique_ptr<trabajo::TTrabajo> acabado = std::move(trabajo_);
        acabado->esperar();
        cipher::borrarMemoria(clave_);
        clave_.clear();
        if (const std::exception_ptr fallo = acabado->fallo()) {
            vcl::mostrarExcepcion(fallo);
            done(QDialog::Rejected);
            return;
        }
    }
    // The timer has stopped, so the final figures need one more reading.
    mostrarAvance();

    std::size_t escritos = 0;
    QStringList fallos;
    QStringList avisos;
    for (std::size_t i = 0; i < resultados_.size(); ++i) {
        const lote::TResultado& r = resultados_[i];
        if (r.estado == lote::TResultado::TEstado::Fallido) {
            fallos << nombreCorto(r.sobre) + QStringLiteral(": ") + motivo(r);
        }
        // A result neither Hecho nor Fallido is not listed; it shows only as the gap between
        // written and total.
        if (r.estado != lote::TResultado::TEstado::Hecho) {
            continue;
        }
        ++escritos;
        const QString nombre = nombreCorto(archivos_[i].fuente) + QStringLiteral(": ");
        if (r.corte) {
            avisos << nombre + rtl::ansiAQString(core::avisoDeCorte(r.corte));
        }
        if (!r.informe.vuelve()) {
            avisos << nombre + rtl::ansiAQString(core::informeDeVuelta(r.informe));
        }
    }
    const std::size_t todos = archivos_.size();
    // Compared with the files asked for, not with the results, so a file left without a result
    // also counts as unwritten.
    todoEscrito_ = escritos == todos;
    // A cancel can come too late to matter: the text then says "Cancelado." and that all were
    // written, and the dialog is still accepted.
    QString texto = parado ? QStringLiteral("Cancelado. ") : QString();
    if (todoEscrito_) {
        texto += todos == 1 ? QStringLiteral("Se escribi\u00F3 el archivo.")
                            : QStringLiteral("Se escribieron los %1 archivos.").arg(todos);
    } else {
        texto += QStringLiteral("Se escribieron %1 de %2 archivos.").arg(escritos).arg(todos);
        if (parado) {
            texto += QStringLiteral(" Los dem\u00E1s quedan como estaban.");
        }
    }
    agregarLista(texto, QStringLiteral("No se escribieron:"), fallos);
    agregarLista(texto, QStringLiteral("Avisos:"), avisos);
    vcl::TDialogos::actuales().informar(this, windowTitle(), texto,
                                        !todoEscrito_ || !avisos.isEmpty());
    done(todoEscrito_ ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace tarvex::forms
