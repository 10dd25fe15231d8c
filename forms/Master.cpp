#include "forms/Master.h"

#include "cipher/Secreto.h"
#include "core/Mensajes.h"
#include "core/Sistema.h"
#include "core/TextoEnCurso.h"
#include "core/TextoPlano.h"
#include "forms/Acerca.h"
#include "memo/Memo.h"
#include "resources/ui_Master.h"
#include "rtl/Ansi.h"
#include "rtl/Archivos.h"
#include "rtl/Rutas.h"
#include "trabajo/Ocupacion.h"
#include "trabajo/VistaEnVentana.h"
#include "vcl/Align.h"
#include "vcl/ErrorBox.h"
#include "vcl/Foco.h"
#include "vcl/Glyph.h"
#include "vcl/Label.h"
#include "vcl/Letras.h"
#include "vcl/MainMenu.h"
#include "vcl/Marco.h"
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

using memo::TScrollStyle;
using vcl::protegido;

// What a run gives: the translation, made ready for the translation memo.
struct TTraducido {
    memo::TTextoParaMemo texto;
};

namespace {

// The run's work, on the work's thread: the translation behind what the
// translation field held, made ready for the translation memo; the long
// lines of an empty one are wrapped here as well. Each piece the engine
// writes is looked at by the one pass on a thread beside, while the next
// is translated.
TTraducido traducirParaMemo(cipher::TTraductor& traductor, std::string_view fuente,
                            const std::string& previo, bool vacia,
                            const memo::TVistaDeMemo::TMedida& medida,
                            trabajo::TProgreso& progreso) {
    // The translation is written into room for all of it and for the
    // memo's first edits, in large pages where the system gives them: a
    // fresh buffer of a big text costs its page faults.
    const std::size_t previsto = previo.size() + fuente.size() + 2;
    core::TTextoEnCurso traducido(previsto);
    std::string& texto = traducido.bytes();
    texto.reserve(previsto + core::TTextoEnBytes::kHuecoInicial);
    core::sistema::pedirPaginasGrandes(texto.data(), previsto);
    texto = previo;
    progreso.ponerTotal(fuente.size());
    traductor.traducirTexto(fuente, texto, [&](cipher::TTraductor::TAvance a) {
        traducido.llegaron(a.escritos, a.proximo);
        progreso.avanzar(a.leidos);
    });
    auto [bytes, hechos] = traducido.terminar();
    if (vacia) {
        return {memo::TMemo::preparar(std::move(bytes), std::move(hechos), medida)};
    }
    return {memo::TTextoParaMemo{
        memo::TMemo::preparar(std::move(bytes), std::move(hechos)), medida, {}}};
}

QColor colorCara() {
    return QApplication::palette().color(QPalette::Button);
}
const QColor kLima(0, 255, 0);
// Acts as the padlock does.
const QKeySequence kAtajoDeLaClave(Qt::CTRL | Qt::Key_L);
} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()) {
    ui->setupUi(this);
    vcl::ajustarLetras(*this);
    vcl::aplicarAlineacion(ui->AreaCliente);
    ocupacion_ = std::make_unique<trabajo::TOcupacion>(*this);
    ocupacion_->ponerVista(std::make_unique<trabajo::TVistaEnVentana>(
        *this, *ui->Panel2, [this] { ocupacion_->cancelar(); }));
    crearComponentes();
    conectarComandos();
    ui->Edit1->setFocus();
    setAcceptDrops(true);
}

TForm1::~TForm1() = default;

void TForm1::crearComponentes() {
    ui->SpeedButton1->setIcon(vcl::glifoDeDosEstados(QStringLiteral(":/padlock.xpm")));
    // The padlock takes no focus, as a speed button does; its shortcut is
    // the keyboard's way to the key bar.
    ui->SpeedButton1->setToolTip(ui->SpeedButton1->toolTip() + QStringLiteral(" (") +
                                 kAtajoDeLaClave.toString(QKeySequence::NativeText) +
                                 QStringLiteral(")"));
    ui->SpeedButton1->setAccessibleName(QStringLiteral("Abrir la barra de la clave"));
    ui->SpeedButton1->setAccessibleDescription(ui->SpeedButton1->toolTip());
    ui->Label1->setFocusControl(ui->Edit2);
    ui->Edit1->setAccessibleName(QStringLiteral("Línea en traducción"));
    // The run's working field lies under the translation memo, where
    // nobody sees what would be typed into it.
    ui->Edit3->setAccessibleName(QStringLiteral("Traducción de la línea"));
    ui->Edit3->setFocusPolicy(Qt::NoFocus);
    ui->Edit3->setReadOnly(true);
    ui->Edit3->setAcceptDrops(false);
    // Nobody sees it there, and a screen reader must not find it showing.
    ui->Edit3->hide();
    // The modes' captions say nothing to a reader who cannot see the
    // panes: the description tells which way the first character goes.
    ui->RadioButton3->setAccessibleDescription(QStringLiteral("empieza restando"));
    ui->RadioButton4->setAccessibleDescription(QStringLiteral("empieza sumando"));
    ui->Panel2->setEsBarraDeEstado(true);
    ui->Panel2->setAccessibleDescription(QStringLiteral("Barra de estado"));
    ui->Panel8->setColor(colorCara());

    OpenDialog1.tipo = vcl::TFileDialog::TTipo::Abrir;
    OpenDialog1.Title = QStringLiteral("Abrir archivo");
    OpenDialog1.Filter = {QStringLiteral("Archivos de Texto ASCII (*.txt)"),
                          QStringLiteral("Otros archivos de Texto ASCII (*.*)")};
    SaveDialog1.tipo = vcl::TFileDialog::TTipo::Guardar;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui->Copiartodoalportapapeles1);
    PopupMenu1->addAction(ui->Borrartodo1);
    PopupMenu1->addAction(ui->GuardarArchivoCodificado1);

    // The right end of the status bar says how each memo shows its bytes.
    codificaciones_ = new vcl::TLabel(ui->Panel2);
    codificaciones_->setObjectName(QStringLiteral("Codificaciones"));
    auto* barra = new QHBoxLayout(ui->Panel2);
    barra->setContentsMargins(0, 0, 8, 0);
    barra->addStretch();
    barra->addWidget(codificaciones_);
    mostrarCodificaciones();
    barra->activate();
}

// "Origen: UTF-8 · Traducción: Windows-1252", with how many characters a
// memo took as "?" because its code page has no byte for them.
void TForm1::mostrarCodificaciones() {
    const auto puestos = [](int cambiados) {
        return QStringLiteral("%1 %2 como «?»")
            .arg(cambiados)
            .arg(cambiados == 1 ? QStringLiteral("carácter puesto")
                                : QStringLiteral("caracteres puestos"));
    };
    const auto de = [&](const char* nombre, const memo::TMemo& memo) {
        QString texto = QString::fromUtf8(nombre) + rtl::nombreDe(memo.codificacion());
        if (memo.cambiados() > 0) {
            texto += QStringLiteral(", ") + puestos(memo.cambiados());
        }
        return texto;
    };
    QString nota =
        de("Origen: ", *ui->Memo1) + QStringLiteral(" · ") + de("Traducción: ", *ui->Memo2);
    const int enCampos = ui->Edit1->cambiados() + ui->Edit2->cambiados() + ui->Edit3->cambiados();
    if (enCampos > 0) {
        nota += QStringLiteral(" · Campos: ") + puestos(enCampos);
    }
    codificaciones_->setCaption(nota);
    ui->Panel2->setLateral(codificaciones_);
}

// Input waits while work goes on, but a command can still come another way
// (a screen reader's action), and is refused aloud.
template <typename F> auto TForm1::orden(F handler) {
    return protegido([ this, handler = std::move(handler) ]<typename... A>(
        A && ... args) requires std::invocable<const F&, A...> {
        ocupacion_->rechazarSiOcupada();
        handler(std::forward<A>(args)...);
    });
}

void TForm1::conectarComandos() {
    const auto alElegir = [this](QAction* accion, void (TForm1::*handler)()) {
        connect(accion, &QAction::triggered, this, orden([this, handler] { (this->*handler)(); }));
    };
    alElegir(ui->Codificar1, &TForm1::Codificar1Click);
    alElegir(ui->GuardarArchivo1, &TForm1::GuardarArchivo1Click);
    // Leaving is never refused: it waits for a run or a save to finish.
    connect(ui->Salir1, &QAction::triggered, this, protegido([this] { Salir1Click(); }));
    alElegir(ui->Copiar1, &TForm1::Copiar1Click);
    alElegir(ui->PegarPaste1, &TForm1::PegarPaste1Click);
    alElegir(ui->CortarCut1, &TForm1::CortarCut1Click);
    alElegir(ui->SeleccionartodoSelectAll1, &TForm1::SeleccionartodoSelectAll1Click);
    alElegir(ui->Ayuda1, &TForm1::Ayuda1Click);
    alElegir(ui->Copiartodoalportapapeles1, &TForm1::Copiartodoalportapapeles1Click);
    alElegir(ui->Borrartodo1, &TForm1::Borrartodo1Click);
    alElegir(ui->GuardarArchivoCodificado1, &TForm1::GuardarArchivoCodificado1Click);
    // "Información del archivo - Text File Information" has no command.

    connect(ui->SpeedButton1, &QToolButton::clicked, this, orden([this] { SpeedButton1Click(); }));
    connect(ui->Edit2, &vcl::TEdit::KeyDown, this,
            orden([this](int key, vcl::TShiftState shift) { Edit2KeyDown(key, shift); }));
    // An emptied key field takes the key out of the engine too (a run under
    // way, which needs it, keeps the field as it is).
    connect(ui->Edit2, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty() && !ocupacion_->ocupada()) {
            traductor_.olvidar();
        }
    });
    for (memo::TMemo* memo : {ui->Memo1, ui->Memo2}) {
        connect(memo, &memo::TMemo::estadoCambiado, this, &TForm1::mostrarCodificaciones);
        connect(memo, &memo::TMemo::edicionRechazada, ui->Panel2, &vcl::TPanel::setCaption);
    }
    for (vcl::TEdit* campo : std::initializer_list<vcl::TEdit*>{ui->Edit1, ui->Edit2, ui->Edit3}) {
        connect(campo, &vcl::TEdit::cambiadosCambiaron, this, &TForm1::mostrarCodificaciones);
    }
    auto* clave = new QShortcut(kAtajoDeLaClave, this);
    connect(clave, &QShortcut::activated, this, orden([this] { SpeedButton1Click(); }));
    // F10 opens the menu bar, as on Windows.
    auto* menus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menus, &QShortcut::activated, ui->MainMenu1, &vcl::TMainMenu::abrirConTeclado);
    connect(Timer1, &QTimer::timeout, this, protegido([this] { Timer1Timer(); }));
    connect(ui->Memo2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& donde) { PopupMenu1->popup(ui->Memo2->mapToGlobal(donde)); });
#ifndef QT_NO_SESSIONMANAGER
    // Logging out: a run or a save is finished, an open given up, before
    // the session ends.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& /*sesion*/) { ocupacion_->terminarYa(); });
#endif
}

void TForm1::mostrarMaximizada() {
    resize(802, 601);
    // Centred frame and all, as the About window is: the window is placed
    // by its own corner, inside the frame the window manager will add.
    const QMargins margenes = vcl::marcoPrevisto(*this);
    QRect marco = geometry().marginsAdded(margenes);
    marco.moveCenter(screen()->availableGeometry().center());
    setGeometry(marco.marginsRemoved(margenes));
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

// The close box, "Salir" or the end of the program while work goes on: an
// open is given up, and a run or a save finishes before the window closes,
// so that no text is lost half way and no file is left half written.
void TForm1::closeEvent(QCloseEvent* evento) {
    if (ocupacion_->ocupada()) {
        evento->ignore();
        ocupacion_->cerrarAlTerminar();
        return;
    }
    QMainWindow::closeEvent(evento);
}

void TForm1::FormActivate() {
    mostrarAcerca();
    if (archivosIniciales_.isEmpty()) {
        return;
    }
    const QString primero = archivosIniciales_.takeFirst();
    for (const QString& otro : std::exchange(archivosIniciales_, {})) {
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--"), otro});
    }
    ui->Edit2->clear();
    abrir(primero);
}

void TForm1::Ayuda1Click() {
    mostrarAcerca();
}

void TForm1::mostrarAcerca() {
    if (Form2 != nullptr) {
        const vcl::TFocoDevuelto vuelta(this);
        Form2->exec();
    }
}

void TForm1::Salir1Click() {
    if (ocupacion_->ocupada()) {
        close();
        return;
    }
    QCoreApplication::quit();
}

void TForm1::SpeedButton1Click() {
    ui->Panel5->show();
    ui->Edit2->setFocus();
}

void TForm1::Edit2KeyDown(int key, vcl::TShiftState /*shift*/) {
    // The source memo has no scroll bars until the key-down is done: with
    // a run, once the run is.
    auto sinBarras = std::make_shared<memo::TSinBarras>(*ui->Memo1);
    if (!Timer1->isActive()) {
        Timer1->start();
    }
    std::string clave = ui->Edit2->Text();
    if (clave.empty()) {
        return;
    }
    traductor_.Iniciar(std::move(clave), ui->RadioButton3->isChecked() ? cipher::TModo::moResta
                                                                       : cipher::TModo::moSuma);
    cipher::borrarMemoria(clave); // a short key stays in its own bytes when moved
    if (key == vcl::VK_RETURN) {
        // A run that fails leaves no word of an earlier one.
        ui->Panel2->setCaption(QString());
        traducirTexto(std::move(sinBarras));
    }
}

// The source text goes through the cipher into the translation memo,
// behind what the translation field held. The result is built whole on the
// work's thread and shown at the end, so that a failing run leaves the
// translation memo and field as they were; the line field shows the line
// where the run stopped. The memos and fields it reads and fills take no
// edit meanwhile.
void TForm1::traducirTexto(std::shared_ptr<memo::TSinBarras> sinBarras) {
    const std::string_view fuente = ui->Memo1->Text();
    if (fuente.empty()) {
        return;
    }
    const bool vacia = ui->Memo2->documento().size() == 0;
    trabajo::TTarea tarea{QStringLiteral("Traduciendo..."),
                          trabajo::TCancelable::No,
                          {ui->Memo1, ui->Memo2, ui->Edit1, ui->Edit3}};
    ocupacion_->lanzarCon(
        std::move(tarea),
        [this, fuente, vacia, medida = ui->Memo2->vista().medida(),
         previo = ui->Edit3->Text()](trabajo::TProgreso& progreso) {
            return traducirParaMemo(traductor_, fuente, previo, vacia, medida, progreso);
        },
        [this, fuente, sinBarras = std::move(sinBarras)](const trabajo::TFin<TTraducido>& fin) {
            mostrarTraducido(fuente, fin);
        });
}

void TForm1::mostrarTraducido(std::string_view fuente, const trabajo::TFin<TTraducido>& fin) {
    // The run is over, however it ended: nothing of the key stays behind
    // but the key field.
    traductor_.olvidar();
    const cipher::TInforme& informe = traductor_.informe();
    try {
        fin.comprobar();
    } catch (const cipher::EClaveNoNumerica&) {
        mostrarBajado(informe);
        mostrarLinea(core::lineaDesde(fuente, informe.inicioDeLineaDelFallo));
        throw;
    }
    mostrarBajado(informe);
    mostrarLinea(core::ultimaLineaDeMemo(fuente).value_or(std::string_view()));
    // A translation the memo cannot hold is refused before anything of it
    // is written, and the translation field keeps what it had.
    ui->Memo2->Lines().AddStrings(std::move(fin.valor().texto));
    ui->Edit3->clear();
    ui->Panel2->anunciar(rtl::ansiAQString(core::informeDeVuelta(informe)));
}

// A line of the source text in the line field, shown as the memo shows it.
void TForm1::mostrarLinea(std::string_view linea) {
    ui->Edit1->SetText(linea, ui->Memo1->codificacion());
}

// A run that lowered a character puts the indicator back to button face,
// from where the blinking goes on.
void TForm1::mostrarBajado(const cipher::TInforme& informe) {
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
    orden([this, nombre] {
        ui->Edit2->clear();
        abrir(nombre);
    })();
}

QString TForm1::archivoSoltado(const QMimeData* datos) {
    const QList<QUrl> urls = datos != nullptr ? datos->urls() : QList<QUrl>();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return QString();
    }
    return rtl::rutaDeUrl(urls.front());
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
    // What the status bar said of the translation is gone with it.
    ui->Panel2->setCaption(QString());
}

} // namespace tarvex::forms
