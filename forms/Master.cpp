#include "Master.h"

#include "Acerca.h"
#include "Align.h"
#include "Ansi.h"
#include "Archivos.h"
#include "ErrorBox.h"
#include "Espera.h"
#include "Glyph.h"
#include "Label.h"
#include "Letras.h"
#include "Memo.h"
#include "Mensajes.h"
#include "Panel.h"
#include "TextoPlano.h"
#include "ui_Master.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTimer>

#include <string_view>

namespace tarvex {

using plataforma::protegido;
using plataforma::TScrollStyle;

namespace {

QColor colorCara() {
    return QApplication::palette().color(QPalette::Button);
}
const QColor kLima(0, 255, 0);
const QString kTituloGuardar = QStringLiteral("Guardar en Archivo: ");

// The bytes of the file `nombre`, as many as a memo can hold: past that the
// memo refuses the text anyway. Room is kept behind them for the first
// edits. Only a regular file: a FIFO or a device named in the dialog would
// keep the window waiting, maybe for ever.
std::string leerParaMemo(const QString& nombre) {
    using plataforma::TArchivoDeTexto;
    try {
        TArchivoDeTexto archivo(QFile::encodeName(nombre).toStdString(),
                                TArchivoDeTexto::TClase::SoloNormal);
        return archivo.LeerTodo(plataforma::TMemo::kCapacidad, core::TTextoEnBytes::kHuecoInicial);
    } catch (const plataforma::EStreamError&) {
        throw plataforma::EStreamError("Cannot open file " + plataforma::qstringAAnsi(nombre));
    }
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()) {
    ui->setupUi(this);
    plataforma::ajustarLetras(*this);
    plataforma::aplicarAlineacion(ui->AreaCliente);
    crearComponentes();
    conectarComandos();
    ui->Edit1->setFocus();
    setAcceptDrops(true);
}

TForm1::~TForm1() = default;

void TForm1::crearComponentes() {
    ui->SpeedButton1->setIcon(plataforma::glifoDeDosEstados(QStringLiteral(":/padlock.xpm")));
    ui->Panel8->setColor(colorCara());

    OpenDialog1.tipo = plataforma::TFileDialog::Tipo::Abrir;
    OpenDialog1.Title = QStringLiteral("Abrir archivo");
    OpenDialog1.Filter = {QStringLiteral("Archivos de Texto ASCII (*.txt)"),
                          QStringLiteral("Otros archivos de Texto ASCII (*.*)")};
    SaveDialog1.tipo = plataforma::TFileDialog::Tipo::Guardar;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui->Copiartodoalportapapeles1);
    PopupMenu1->addAction(ui->Borrartodo1);
    PopupMenu1->addAction(ui->GuardarArchivoCodificado1);

    // The right end of the status bar says how each memo shows its bytes.
    Codificaciones = new plataforma::TLabel(ui->Panel2);
    Codificaciones->setObjectName(QStringLiteral("Codificaciones"));
    auto* barra = new QHBoxLayout(ui->Panel2);
    barra->setContentsMargins(0, 0, 8, 0);
    barra->addStretch();
    barra->addWidget(Codificaciones);
    mostrarCodificaciones();
    barra->activate();
}

// "Origen: UTF-8 · Traducción: Windows-1252", with how many characters a
// memo took as "?" because its code page has no byte for them.
void TForm1::mostrarCodificaciones() {
    const auto de = [](const char* nombre, const plataforma::TMemo& memo) {
        QString texto = QString::fromUtf8(nombre) + plataforma::nombreDe(memo.codificacion());
        if (memo.cambiados() > 0) {
            texto += QStringLiteral(", %1 %2 como «?»")
                         .arg(memo.cambiados())
                         .arg(memo.cambiados() == 1 ? QStringLiteral("carácter puesto")
                                                    : QStringLiteral("caracteres puestos"));
        }
        return texto;
    };
    Codificaciones->setCaption(de("Origen: ", *ui->Memo1) + QStringLiteral(" · ") +
                               de("Traducción: ", *ui->Memo2));
    ui->Panel2->setLateral(Codificaciones);
}

void TForm1::conectarComandos() {
    const auto alElegir = [this](QAction* accion, void (TForm1::*handler)()) {
        connect(accion, &QAction::triggered, this,
                protegido([this, handler] { (this->*handler)(); }));
    };
    alElegir(ui->Codificar1, &TForm1::Codificar1Click);
    alElegir(ui->GuardarArchivo1, &TForm1::GuardarArchivo1Click);
    alElegir(ui->Salir1, &TForm1::Salir1Click);
    alElegir(ui->Copiar1, &TForm1::Copiar1Click);
    alElegir(ui->PegarPaste1, &TForm1::PegarPaste1Click);
    alElegir(ui->CortarCut1, &TForm1::CortarCut1Click);
    alElegir(ui->SeleccionartodoSelectAll1, &TForm1::SeleccionartodoSelectAll1Click);
    alElegir(ui->Ayuda1, &TForm1::Ayuda1Click);
    alElegir(ui->Copiartodoalportapapeles1, &TForm1::Copiartodoalportapapeles1Click);
    alElegir(ui->Borrartodo1, &TForm1::Borrartodo1Click);
    alElegir(ui->GuardarArchivoCodificado1, &TForm1::GuardarArchivoCodificado1Click);
    // "Información del archivo - Text File Information" has no command.

    connect(ui->SpeedButton1, &QToolButton::clicked, this,
            protegido([this] { SpeedButton1Click(); }));
    connect(
        ui->Edit2, &plataforma::TEdit::KeyDown, this,
        protegido([this](int key, plataforma::TShiftState shift) { Edit2KeyDown(key, shift); }));
    for (plataforma::TMemo* memo : {ui->Memo1, ui->Memo2}) {
        connect(memo, &plataforma::TMemo::estadoCambiado, this, &TForm1::mostrarCodificaciones);
        connect(memo, &plataforma::TMemo::edicionRechazada, ui->Panel2,
                &plataforma::TPanel::setCaption);
    }
    connect(Timer1, &QTimer::timeout, this, protegido([this] { Timer1Timer(); }));
    connect(ui->Memo2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& donde) { PopupMenu1->popup(ui->Memo2->mapToGlobal(donde)); });
}

void TForm1::mostrarMaximizada() {
    resize(802, 601);
    QRect marco = frameGeometry();
    marco.moveCenter(screen()->availableGeometry().center());
    move(marco.topLeft());
    showMaximized();
}

bool TForm1::event(QEvent* evento) {
    // The About window comes up once, when the window first becomes active;
    // coming back from it or from another program does not bring it again.
    if (evento->type() == QEvent::WindowActivate && !activada_) {
        activada_ = true;
        QMetaObject::invokeMethod(this, protegido([this] { FormActivate(); }),
                                  Qt::QueuedConnection);
    }
    return QMainWindow::event(evento);
}

void TForm1::FormActivate() {
    if (Form2 != nullptr) {
        Form2->exec();
    }
}

void TForm1::Ayuda1Click() {
    if (Form2 != nullptr) {
        Form2->exec();
    }
}

void TForm1::Salir1Click() {
    QCoreApplication::quit();
}

void TForm1::SpeedButton1Click() {
    ui->Panel5->show();
    ui->Edit2->setFocus();
}

void TForm1::Edit2KeyDown(int key, plataforma::TShiftState /*shift*/) {
    const plataforma::TSinBarras sinBarras(*ui->Memo1);
    if (!Timer1->isActive()) {
        Timer1->start();
    }
    const std::string clave = ui->Edit2->Text();
    if (clave.empty()) {
        return;
    }
    Traductor.Iniciar(clave, ui->RadioButton3->isChecked() ? TModo::moResta : TModo::moSuma);
    if (key == plataforma::VK_RETURN) {
        const std::string informe = traducirTexto();
        ui->Panel2->setCaption(plataforma::ansiAQString(informe));
    }
}

// The source text goes through the cipher into the translation memo,
// behind what the translation field held. The result is built whole and
// shown at the end, so that a failing run leaves the translation memo and
// field as they were; the line field shows the line where the run stopped.
std::string TForm1::traducirTexto() {
    const std::string_view fuente = ui->Memo1->Text();
    if (fuente.empty()) {
        return {};
    }
    plataforma::TEspera espera(*ui->Panel2, fuente.size());
    espera.Paso(QStringLiteral("Traduciendo..."));
    std::string traduccion = ui->Edit3->Text();
    const TInforme& informe = Traductor.Informe();
    try {
        Traductor.TraducirTexto(fuente, traduccion);
    } catch (const EClaveNoNumerica&) {
        mostrarBajado(informe);
        mostrarLinea(plataforma::lineaDesde(fuente, informe.inicioDeLineaDelFallo));
        throw;
    }
    mostrarBajado(informe);
    mostrarLinea(plataforma::ultimaLineaDeMemo(fuente).value_or(std::string_view()));
    espera.Paso(QStringLiteral("Mostrando la traducción..."));
    // A translation the memo cannot hold is refused before anything of it
    // is written, and the translation field keeps what it had.
    ui->Memo2->Lines().AddStrings(std::move(traduccion));
    ui->Edit3->clear();
    return plataforma::informeDeVuelta(informe);
}

// A line of the source text in the line field, shown as the memo shows it.
void TForm1::mostrarLinea(std::string_view linea) {
    ui->Edit1->SetText(linea, ui->Memo1->codificacion());
}

// A run that lowered a character puts the indicator back to button face,
// from where the blinking goes on.
void TForm1::mostrarBajado(const TInforme& informe) {
    if (informe.bajado) {
        ui->Panel8->setColor(colorCara());
    }
}

void TForm1::Timer1Timer() {
    ui->Panel8->setColor(ui->Panel8->color() == colorCara() ? kLima : colorCara());
}

void TForm1::Codificar1Click() {
    ui->Edit2->clear();
    if (OpenDialog1.Execute(this)) {
        abrir(OpenDialog1.FileName);
    }
}

// The open command from the chosen file on: both memos cleared, the file
// loaded whole into the source memo, then read as text line by line. A
// byte 0 ends the memo's text; the status bar says where.
void TForm1::abrir(const QString& nombre) {
    ui->Memo1->Lines().Clear();
    ui->Memo2->Lines().Clear();
    ui->Panel2->setCaption(QString());

    std::string bytes = leerParaMemo(nombre);
    const TPosicion corte = plataforma::corteEnCero(bytes);
    std::optional<std::string> ultima;
    if (const auto linea = plataforma::ultimaLineaDeTexto(bytes)) {
        ultima.emplace(*linea);
    }
    {
        plataforma::TEspera espera(*ui->Panel2, bytes.size());
        espera.Paso(QStringLiteral("Abriendo ") + QFileInfo(nombre).fileName() +
                    QStringLiteral("..."));
        ui->Memo1->SetText(std::move(bytes));
        ui->Memo1->setFocus();
        if (ultima) {
            mostrarLinea(*ultima);
        }
    }
    if (corte) {
        ui->Panel2->setCaption(plataforma::ansiAQString(plataforma::avisoDeCorte(corte)));
    }
}

// A file dropped on the window opens as one chosen in the open dialog.
void TForm1::dragEnterEvent(QDragEnterEvent* evento) {
    if (!archivoSoltado(evento->mimeData()).isEmpty()) {
        evento->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* evento) {
    const QString nombre = archivoSoltado(evento->mimeData());
    if (nombre.isEmpty()) {
        return;
    }
    evento->acceptProposedAction();
    plataforma::protegido([this, nombre] {
        ui->Edit2->clear();
        abrir(nombre);
    })();
}

QString TForm1::archivoSoltado(const QMimeData* datos) {
    const QList<QUrl> urls = datos != nullptr ? datos->urls() : QList<QUrl>();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

void TForm1::GuardarArchivo1Click() {
    guardar(QString(), *ui->Memo1);
}

void TForm1::GuardarArchivoCodificado1Click() {
    guardar(QStringLiteral(".cod"), *ui->Memo2);
}

// Saves the memo's text under the name chosen in the save dialog plus
// `sufijo`. Asks before replacing a file, and replaces it only once all of
// the new text is written.
void TForm1::guardar(const QString& sufijo, plataforma::TMemo& memo) {
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    SaveDialog1.Title = kTituloGuardar;
    const QString nombre = SaveDialog1.FileName + sufijo;
    const std::string_view texto = memo.Text();
    if (QFileInfo::exists(nombre) &&
        !plataforma::TDialogos::actuales().preguntar(
            this, QCoreApplication::applicationName(),
            QStringLiteral("El archivo %1 ya existe.\n¿Desea reemplazarlo?").arg(nombre))) {
        return;
    }
    plataforma::TEspera espera(*ui->Panel2, texto.size());
    espera.Paso(QStringLiteral("Guardando ") + QFileInfo(nombre).fileName() +
                QStringLiteral("..."));
    plataforma::GuardarArchivo(nombre, texto);
}

void TForm1::Copiar1Click() {
    ui->Memo1->copy();
}

void TForm1::PegarPaste1Click() {
    ui->Memo1->paste();
}

void TForm1::CortarCut1Click() {
    ui->Memo1->cut();
}

void TForm1::SeleccionartodoSelectAll1Click() {
    ui->Memo1->selectAll();
}

void TForm1::Copiartodoalportapapeles1Click() {
    ui->Memo2->setScrollBars(TScrollStyle::ssNone);
    ui->Memo2->selectAll();
    ui->Memo2->copy();
    ui->Memo2->setScrollBars(TScrollStyle::ssVertical);
}

void TForm1::Borrartodo1Click() {
    ui->Memo2->Lines().Clear();
}

} // namespace tarvex
