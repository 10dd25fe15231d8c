#include "memo/Memo.h"

#include "core/Lineas.h"
#include "core/TextoPlano.h"
#include "core/Utf8.h"
#include "rtl/Ansi.h"
#include "vcl/Colores.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace tarvex::memo {
namespace {

// The primary selection is what is selected when another program asks for
// it, so it is read from the memo then; selecting with Shift held on a text
// of megabytes would otherwise copy all of it at every key.
class TSeleccionViva : public QMimeData {
public:
    explicit TSeleccionViva(const TMemo& memo) : memo_(&memo) {}
    // Whether the primary selection is already `memo`'s.
    static bool esDe(const QMimeData* datos, const TMemo& memo) {
        const auto* viva = dynamic_cast<const TSeleccionViva*>(datos);
        return viva != nullptr && viva->memo_ == &memo;
    }
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& tipo) const override {
        return tipo == QLatin1String("text/plain");
    }

protected:
    QVariant retrieveData(const QString& tipo, QMetaType /*como*/) const override {
        return memo_ && hasFormat(tipo) ? memo_->textoPrimario() : QVariant();
    }

private:
    QPointer<const TMemo> memo_;
};

// Rows worked out beside a text for the view, which takes them in when the
// text goes in, and forgets them however that ends.
class TEsperaDeFilas {
public:
    TEsperaDeFilas(TVistaDeMemo& vista, const TVistaDeMemo::TMedida& medida,
                   std::vector<TVistaDeMemo::TFilasDeLinea> filas)
        : vista_(vista) {
        vista_.esperarFilas(medida, std::move(filas));
    }
    ~TEsperaDeFilas() { vista_.dejarDeEsperar(); }
    TEsperaDeFilas(const TEsperaDeFilas&) = delete;
    TEsperaDeFilas& operator=(const TEsperaDeFilas&) = delete;

private:
    TVistaDeMemo& vista_;
};

} // namespace

int TLineas::Count() const {
    return static_cast<int>(core::contarLineas(memo_.documento_));
}

std::string TLineas::Get(int i) const {
    return i < 0 ? std::string() : core::lineaDe(memo_.documento_, static_cast<std::size_t>(i));
}

void TLineas::Add(std::string_view linea) {
    std::string conSalto(linea);
    conSalto += "\r\n";
    AddStrings(std::move(conSalto));
}

void TLineas::AddStrings(std::string lineas) {
    core::agregarLineas(memo_.documento_, std::move(lineas));
}

void TLineas::AddStrings(TTextoParaMemo lineas) {
    // Rows are taken in only by an empty memo, which the text fills whole.
    const TEsperaDeFilas espera(memo_.vista_, lineas.medida, std::move(lineas.filas));
    core::agregarLineas(memo_.documento_, std::move(lineas.texto));
}

void TLineas::Clear() {
    memo_.documento_.ponerTexto(std::string());
}

TSinBarras::TSinBarras(TMemo& memo) : memo_(memo) {
    memo_.setScrollBars(TScrollStyle::ssNone);
}

TSinBarras::~TSinBarras() {
    memo_.setScrollBars(TScrollStyle::ssVertical);
}

const QString TMemo::kFormatoDeBytes = QStringLiteral("application/x-tarvex-bytes");

TMemo::TMemo(QWidget* parent)
    : QAbstractScrollArea(parent), vista_(documento_), comandos_(documento_, vista_),
      avisos_(*this), primariaDesde_(documento_, 0), primariaHasta_(documento_, 0) {
    documento_.agregarObservador(*this);
    vista_.ponerLetra(font());
    setScrollBars(TScrollStyle::ssVertical);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TMemo::alAccionDeBarra);
    instalarAccesibilidadDeMemos();
}

TMemo::~TMemo() {
    documento_.quitarObservador(*this);
}

TTextoParaMemo TMemo::preparar(std::string texto, core::THechos hechos,
                               const TVistaDeMemo::TMedida& medida) {
    TTextoParaMemo listo{preparar(std::move(texto), std::move(hechos)), medida, {}};
    core::TTextoEnBytes& t = listo.texto.texto;
    if (listo.texto.codigo != core::TCodificacion::Ansi) {
        return listo;
    }
    // The first line, and the last two: a text ending in a break ends in
    // an empty line, after the one that sets where the screen can reach.
    const std::string_view todo = t.todo();
    const std::size_t ultima = t.lineas() - 1;
    std::vector<std::size_t> lineas{0};
    for (const std::size_t l : {ultima > 0 ? ultima - 1 : 0, ultima}) {
        if (l > lineas.back()) {
            lineas.push_back(l);
        }
    }
    for (const std::size_t linea : lineas) {
        const std::size_t inicio = t.inicioDeLinea(linea);
        const std::string_view bytes = todo.substr(inicio, t.finDeLinea(linea) - inicio);
        if (TVistaDeMemo::esLarga(bytes)) {
            listo.filas.push_back({linea, TVistaDeMemo::envolverAnsi(bytes, medida)});
        }
    }
    return listo;
}

void TMemo::SetText(TTextoParaMemo texto) {
    const TEsperaDeFilas espera(vista_, texto.medida, std::move(texto.filas));
    SetText(std::move(texto.texto));
}

core::TTextoListo TMemo::preparar(std::string texto) {
    core::THechos hechos = core::analizar(texto);
    return preparar(std::move(texto), std::move(hechos));
}

// What the one pass found decides: a text already in the memo's form goes
// in as it is, with the line index, the count and the encoding it found;
// any other is put in that form first, which is rare.
core::TTextoListo TMemo::preparar(std::string texto, core::THechos hechos) {
    if (hechos.cero != core::THechos::kNinguno || !hechos.soloPares) {
        texto = core::textoDeMemo(texto);
        hechos = core::analizar(texto);
    }
    if (texto.size() >= kCapacidad) {
        throw std::length_error(kMasQueLaCapacidad);
    }
    return core::TDocumento::preparar(std::move(texto), std::move(hechos));
}

void TMemo::alCambiar(const core::TDocumento& /*documento*/, const core::TCambio& /*cambio*/) {
    actualizarBarra();
    viewport()->update();
}

void TMemo::alCambiarTodo(const core::TDocumento& /*documento*/) {
    actualizarBarra();
    viewport()->update();
}

void TMemo::alCambiarEstado(const core::TDocumento& /*documento*/) {
    viewport()->update();
    emit estadoCambiado();
}

void TMemo::alMoverCursor(const core::TDocumento& /*documento*/) {
    mostrarCursor();
}

void TMemo::ponerCursor(std::size_t posicion, bool extender) {
    documento_.ponerCursor(posicion, extender);
}

void TMemo::seleccionar(std::size_t ancla, std::size_t cursor) {
    documento_.seleccionar(ancla, cursor);
}

// After every move of the caret: it shows at once, wholly on screen. A
// page's move has turned the screen already.
void TMemo::mostrarCursor() {
    cursorVisible_ = true;
    if (parpadeo_.isActive()) {
        parpadeo_.start(QApplication::cursorFlashTime() / 2, this);
    }
    if (vista_.preedicion().isEmpty()) {
        vista_.asegurarVisible(documento_.cursor());
    }
    actualizarBarra();
    viewport()->update();
}

QString TMemo::textoSeleccionado() const {
    return textoEntre(inicioDeSeleccion(), finDeSeleccion());
}

QString TMemo::textoEntre(std::size_t desde, std::size_t hasta) const {
    return rtl::comoTexto(documento_.extraer(desde, hasta), codificacion());
}

void TMemo::escribir(QStringView texto, bool tecleado) {
    hecho(comandos_.escribir(texto.toUtf8().toStdString(), tecleado));
}

// Text from the clipboard or a drop. The memo's own bytes come back as
// they were when the memo they left shows them as this one would, and only
// when they are what they claim to be: any program can put them there.
void TMemo::insertarDatos(const QMimeData* datos) {
    if (datos == nullptr) {
        return;
    }
    const QByteArray propios = datos->data(kFormatoDeBytes);
    QString texto = datos->text();
    if (!propios.isEmpty() && (propios.front() == 'U' || propios.front() == 'A')) {
        const auto codigo =
            propios.front() == 'U' ? core::TCodificacion::Utf8 : core::TCodificacion::Ansi;
        std::string_view bytes(propios.constData() + 1,
                               static_cast<std::size_t>(propios.size() - 1));
        // A byte 0 ends the text here as it ends an opened file: nothing
        // after it comes in, wherever the bytes came from.
        bytes = bytes.substr(0, bytes.find('\0'));
        const QString hastaElCero = texto.left(texto.indexOf(QChar(u'\0')));
        if ((codigo == core::TCodificacion::Ansi || core::esUtf8(bytes)) &&
            rtl::paraElPortapapeles(bytes, codigo) == hastaElCero) {
            hecho(documento_.ponerBytes(bytes, codigo));
            return;
        }
    }
    if (!texto.isEmpty()) {
        escribir(texto);
    }
}

void TMemo::hecho(core::TResultado resultado) {
    if (resultado == core::TResultado::Capacidad) {
        emit edicionRechazada(
            QStringLiteral("El texto no cabe en el memo: no se ha cambiado nada"));
    }
}

void TMemo::undo() {
    hecho(comandos_.ejecutar(core::TComando::Deshacer));
}

void TMemo::redo() {
    hecho(comandos_.ejecutar(core::TComando::Rehacer));
}

void TMemo::borrarSeleccion() {
    hecho(comandos_.ejecutar(core::TComando::BorrarSeleccion));
}

QMimeData* TMemo::datosDeSeleccion() const {
    auto* datos = new QMimeData;
    datos->setText(textoParaElPortapapeles(inicioDeSeleccion(), finDeSeleccion()));
    QByteArray propios(1, codificacion() == core::TCodificacion::Utf8 ? 'U' : 'A');
    const std::string bytes = documento_.extraer(inicioDeSeleccion(), finDeSeleccion());
    propios.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
    datos->setData(kFormatoDeBytes, propios);
    return datos;
}

void TMemo::copy() {
    if (haySeleccion()) {
        QApplication::clipboard()->setMimeData(datosDeSeleccion());
    }
}

void TMemo::cut() {
    hecho(comandos_.cortar([this] { copy(); }));
}

void TMemo::paste() {
    insertarDatos(QApplication::clipboard()->mimeData());
}

void TMemo::selectAll() {
    comandos_.ejecutar(core::TComando::SeleccionarTodo);
    alSeleccionar();
}

QString TMemo::textoPrimario() const {
    const std::size_t desde = primariaDesde_.posicion();
    return textoParaElPortapapeles(desde, std::max(desde, primariaHasta_.posicion()));
}

QString TMemo::textoParaElPortapapeles(std::size_t desde, std::size_t hasta) const {
    return rtl::paraElPortapapeles(documento_.extraer(desde, hasta), codificacion());
}

// On X11 what is selected is also the primary selection, which a middle
// click pastes anywhere, this memo too. It is the text selected when the
// selection was made, and stays so after the selection goes, as in other
// X11 text boxes; it is read only when asked for, never copied at each key.
void TMemo::alSeleccionar() {
    if (!haySeleccion()) {
        return;
    }
    primariaDesde_.mover(inicioDeSeleccion());
    primariaHasta_.mover(finDeSeleccion());
    QClipboard* portapapeles = QApplication::clipboard();
    if (portapapeles->supportsSelection() &&
        !TSeleccionViva::esDe(portapapeles->mimeData(QClipboard::Selection), *this)) {
        portapapeles->setMimeData(new TSeleccionViva(*this), QClipboard::Selection);
    }
}

QMenu* TMemo::createStandardContextMenu() {
    auto* menu = new QMenu(this);
    const auto poner = [&](const char* texto, QKeySequence::StandardKey tecla, bool activa,
                           void (TMemo::*hacer)()) {
        // Qt's own words for a text box's menu, from its catalogue.
        QAction* accion = menu->addAction(QCoreApplication::translate("QWidgetTextControl", texto));
        accion->setShortcut(tecla);
        accion->setEnabled(activa);
        connect(accion, &QAction::triggered, this, hacer);
    };
    const bool escribible = !isReadOnly();
    poner("&Undo", QKeySequence::Undo, escribible && isUndoAvailable(), &TMemo::undo);
    poner("&Redo", QKeySequence::Redo, escribible && isRedoAvailable(), &TMemo::redo);
    menu->addSeparator();
    poner("Cu&t", QKeySequence::Cut, escribible && haySeleccion(), &TMemo::cut);
    poner("&Copy", QKeySequence::Copy, haySeleccion(), &TMemo::copy);
    poner("&Paste", QKeySequence::Paste, escribible && !QApplication::clipboard()->text().isEmpty(),
          &TMemo::paste);
    poner("Delete", QKeySequence::UnknownKey, escribible && haySeleccion(),
          &TMemo::borrarSeleccion);
    menu->addSeparator();
    poner("Select All", QKeySequence::SelectAll, documento_.size() > 0, &TMemo::selectAll);
    return menu;
}

// The bar counts bytes: its range ends where the last rows just fill the
// screen, and its page is the bytes on screen, so that its handle shows
// how much of the text that is.
void TMemo::actualizarBarra() {
    QScrollBar* barra = verticalScrollBar();
    const QSignalBlocker sinAvisos(barra);
    barra->setRange(0, static_cast<int>(vista_.maximoArriba()));
    barra->setPageStep(static_cast<int>(std::max<std::size_t>(1, vista_.bytesEnPantalla())));
    barra->setValue(static_cast<int>(vista_.arriba()));
}

void TMemo::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The bar was dragged or clicked: its value is a byte, the top row is
    // the one holding it.
    const auto valor = static_cast<std::size_t>(verticalScrollBar()->value());
    if (valor != vista_.arriba()) {
        vista_.ponerArriba(valor);
        viewport()->update();
    }
}

void TMemo::desplazar(int filas) {
    vista_.desplazar(filas);
    actualizarBarra();
    viewport()->update();
}

// The bar's arrows and page clicks move by rows, not bytes.
void TMemo::alAccionDeBarra(int accion) {
    switch (accion) {
    case QAbstractSlider::SliderSingleStepAdd:
        desplazar(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        desplazar(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        desplazar(vista_.filasDePagina());
        break;
    case QAbstractSlider::SliderPageStepSub:
        desplazar(-vista_.filasDePagina());
        break;
    default:
        return;
    }
    // The bar applies its own position when the action ends.
    verticalScrollBar()->setSliderPosition(static_cast<int>(vista_.arriba()));
}

void TMemo::paintEvent(QPaintEvent* /*evento*/) {
    QPainter pintor(viewport());
    vista_.pintar(pintor, palette(), hasFocus() && cursorVisible_, soltarEn_);
}

void TMemo::resizeEvent(QResizeEvent* evento) {
    QAbstractScrollArea::resizeEvent(evento);
    vista_.ponerTamano(tamanoDeTexto());
    vista_.ponerArriba(vista_.arriba());
    actualizarBarra();
}

// A new face or size lays every row out again.
void TMemo::changeEvent(QEvent* evento) {
    QAbstractScrollArea::changeEvent(evento);
    if (evento->type() == QEvent::FontChange) {
        vista_.ponerLetra(font());
        vista_.ponerArriba(vista_.arriba());
        actualizarBarra();
    }
}

// The text wraps at the width it has beside the scroll bar, shown or not:
// the program takes the bar away only for as long as a run or a copy of
// the whole text lasts, and laying a long line out anew, twice, for that
// while would cost more than the run itself.
QSize TMemo::tamanoDeTexto() const {
    QSize tamano = viewport()->size();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        tamano.rwidth() -= anchoDeBarra_;
    }
    return tamano;
}

void TMemo::setScrollBars(TScrollStyle estilo) {
    if (estilo == TScrollStyle::ssNone && scrollBars() == TScrollStyle::ssVertical &&
        verticalScrollBar()->isVisible()) {
        anchoDeBarra_ = verticalScrollBar()->width();
    }
    setVerticalScrollBarPolicy(estilo == TScrollStyle::ssVertical ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TScrollStyle TMemo::scrollBars() const {
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? TScrollStyle::ssNone
                                                               : TScrollStyle::ssVertical;
}

QColor TMemo::color() const {
    return palette().color(QPalette::Base);
}

void TMemo::setColor(const QColor& c) {
    vcl::ponerColor(*this, QPalette::Base, c);
}

QColor TMemo::fontColor() const {
    return palette().color(QPalette::Text);
}

void TMemo::setFontColor(const QColor& c) {
    vcl::ponerColor(*this, QPalette::Text, c);
}

} // namespace tarvex::memo
