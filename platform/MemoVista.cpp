// How a memo lays out and paints the rows on screen, and scrolls over its
// text: the scroll bar counts bytes, so that a line of megabytes scrolls as
// smoothly as a million short ones, and only the pieces on screen are ever
// laid out.
#include "Memo.h"

#include "Letras.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextOption>

#include <algorithm>

namespace tarvex::plataforma {
namespace {

// The longest piece laid out at once, and how far back from its end a
// blank is looked for to end it on.
constexpr std::size_t kTrozo = 4096;
constexpr std::size_t kBuscarBlanco = 256;
constexpr int kMargen = 4;
// Laid-out pieces kept for painting again; a screen needs some dozens.
constexpr std::size_t kTrozosGuardados = 512;

// The symbols that control codes show as, in a face that has them.
QList<QTextLayout::FormatRange> simbolos(const QString& texto, const QFont& letra) {
    QList<QTextLayout::FormatRange> rangos;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (u < 0x2400 || u > 0x241F) {
            continue;
        }
        if (!rangos.isEmpty() && rangos.back().start + rangos.back().length == i) {
            ++rangos.back().length;
            continue;
        }
        QTextLayout::FormatRange rango;
        rango.start = static_cast<int>(i);
        rango.length = 1;
        rango.format.setFont(letraDeSimbolos(letra));
        rangos.push_back(rango);
    }
    return rangos;
}

} // namespace

std::size_t TMemo::limite(std::size_t linea, std::size_t k) const {
    const std::size_t inicio = texto_.InicioDeLinea(linea);
    const std::size_t fin = texto_.FinDeLinea(linea);
    if (k == 0 || fin - inicio <= k * kTrozo) {
        return k == 0 ? inicio : fin;
    }
    const std::size_t corte = inicio + k * kTrozo;
    std::size_t p = corte;
    while (p > corte - kBuscarBlanco && texto_[p - 1] != ' ') {
        --p;
    }
    if (p == corte - kBuscarBlanco) {
        p = corte;
    }
    if (codigo_ == TCodificacion::Utf8) {
        for (int i = 0; i < 3 && esSeguida(texto_[p]); ++i) {
            --p;
        }
    }
    return p;
}

std::size_t TMemo::trozosDe(std::size_t linea) const {
    const std::size_t largo = texto_.FinDeLinea(linea) - texto_.InicioDeLinea(linea);
    return std::max<std::size_t>(1, (largo + kTrozo - 1) / kTrozo);
}

TMemo::TSitio TMemo::sitioDe(std::size_t posicion) const {
    TSitio sitio;
    sitio.linea = texto_.LineaDe(std::min(posicion, texto_.size()));
    const std::size_t inicio = texto_.InicioDeLinea(sitio.linea);
    const std::size_t ultimo = trozosDe(sitio.linea) - 1;
    sitio.trozo = std::min(ultimo, (posicion - inicio) / kTrozo);
    if (sitio.trozo < ultimo && posicion >= limite(sitio.linea, sitio.trozo + 1)) {
        ++sitio.trozo;
    }
    return sitio;
}

const TMemo::TTrozo& TMemo::trozo(TSitio sitio) const {
    const std::size_t inicio = limite(sitio.linea, sitio.trozo);
    auto& guardado = trozos_[inicio];
    if (guardado) {
        return *guardado;
    }
    if (trozos_.size() > kTrozosGuardados) {
        trozos_.clear();
        return trozo(sitio);
    }
    guardado = std::make_unique<TTrozo>();
    TTrozo& t = *guardado;
    t.inicio = inicio;
    t.fin = limite(sitio.linea, sitio.trozo + 1);
    mostrar(texto_.Extraer(t.inicio, t.fin - t.inicio), codigo_, t.muestra);
    t.disposicion.setText(t.muestra.texto);
    t.disposicion.setFont(font());
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opcion.setTabStopDistance(8 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    t.disposicion.setTextOption(opcion);
    t.disposicion.setFormats(simbolos(t.muestra.texto, font()));
    if (!preedicion_.isEmpty() && cursor_ >= t.inicio && cursor_ <= t.fin &&
        sitioDe(cursor_) == sitio) {
        t.disposicion.setPreeditArea(indiceEn(t, cursor_), preedicion_);
    }
    const qreal ancho = anchoDeFila();
    t.disposicion.beginLayout();
    for (QTextLine fila = t.disposicion.createLine(); fila.isValid();
         fila = t.disposicion.createLine()) {
        fila.setLineWidth(ancho);
        fila.setPosition(QPointF(0, t.alto));
        t.alto += fila.height();
    }
    t.disposicion.endLayout();
    return t;
}

std::optional<TMemo::TSitio> TMemo::sitioSiguiente(TSitio sitio) const {
    if (sitio.trozo + 1 < trozosDe(sitio.linea)) {
        return TSitio{sitio.linea, sitio.trozo + 1};
    }
    if (sitio.linea + 1 < texto_.Lineas()) {
        return TSitio{sitio.linea + 1, 0};
    }
    return std::nullopt;
}

std::optional<TMemo::TSitio> TMemo::sitioAnterior(TSitio sitio) const {
    if (sitio.trozo > 0) {
        return TSitio{sitio.linea, sitio.trozo - 1};
    }
    if (sitio.linea > 0) {
        return TSitio{sitio.linea - 1, trozosDe(sitio.linea - 1) - 1};
    }
    return std::nullopt;
}

TMemo::TFila TMemo::filaDe(std::size_t posicion) const {
    const TSitio sitio = sitioDe(posicion);
    const TTrozo& t = trozo(sitio);
    const QTextLine fila = t.disposicion.lineForTextPosition(indiceEn(t, posicion));
    return {sitio, fila.isValid() ? fila.lineNumber() : 0};
}

std::size_t TMemo::inicioDeFila(TFila fila) const {
    const TTrozo& t = trozo(fila.sitio);
    if (fila.fila == 0 || t.disposicion.lineCount() == 0) {
        return t.inicio;
    }
    return byteEn(t, t.disposicion.lineAt(fila.fila).textStart());
}

std::optional<TMemo::TFila> TMemo::filaSiguiente(TFila fila) const {
    if (fila.fila + 1 < trozo(fila.sitio).disposicion.lineCount()) {
        return TFila{fila.sitio, fila.fila + 1};
    }
    if (const auto siguiente = sitioSiguiente(fila.sitio)) {
        return TFila{*siguiente, 0};
    }
    return std::nullopt;
}

std::optional<TMemo::TFila> TMemo::filaAnterior(TFila fila) const {
    if (fila.fila > 0) {
        return TFila{fila.sitio, fila.fila - 1};
    }
    if (const auto anterior = sitioAnterior(fila.sitio)) {
        return TFila{*anterior, std::max(0, trozo(*anterior).disposicion.lineCount() - 1)};
    }
    return std::nullopt;
}

int TMemo::indiceEn(const TTrozo& t, std::size_t posicion) {
    const std::size_t relativa = std::min(posicion, t.fin) - std::min(posicion, t.inicio);
    if (t.muestra.desde.empty()) {
        return static_cast<int>(relativa);
    }
    const auto donde = std::lower_bound(t.muestra.desde.begin(), t.muestra.desde.end(), relativa);
    return static_cast<int>(donde - t.muestra.desde.begin());
}

std::size_t TMemo::byteEn(const TTrozo& t, int indice) {
    const auto i = static_cast<std::size_t>(std::max(0, indice));
    if (t.muestra.desde.empty()) {
        return t.inicio + std::min(i, t.fin - t.inicio);
    }
    return t.inicio + t.muestra.desde[std::min(i, t.muestra.desde.size() - 1)];
}

qreal TMemo::anchoDeFila() const {
    return std::max(1, viewport()->width() - 2 * kMargen);
}

int TMemo::filasVisibles() const {
    return std::max(1, (viewport()->height() - kMargen) / fontMetrics().lineSpacing());
}

void TMemo::olvidarDisposicion() {
    trozos_.clear();
}

// The top row becomes the one that holds `posicion`.
void TMemo::ponerArriba(std::size_t posicion) {
    arriba_ = inicioDeFila(filaDe(std::min(posicion, texto_.size())));
    actualizarBarra();
    viewport()->update();
}

// The row `filas` rows after `fila` (before it, when negative), stopping
// at the text's first or last row; `movidas` says how many rows it went.
TMemo::TFila TMemo::filaA(TFila fila, int filas, int* movidas) const {
    int hechas = 0;
    for (; hechas < std::abs(filas); ++hechas) {
        const auto otra = filas > 0 ? filaSiguiente(fila) : filaAnterior(fila);
        if (!otra) {
            break;
        }
        fila = *otra;
    }
    if (movidas != nullptr) {
        *movidas = hechas;
    }
    return fila;
}

// The bar's range ends where the last rows just fill the screen, and its
// page is the bytes on screen, so that its handle shows how much of the
// text that is.
void TMemo::actualizarBarra() {
    const std::size_t maximo = inicioDeFila(filaA(filaDe(texto_.size()), 1 - filasVisibles()));
    const std::size_t trasLaPantalla = inicioDeFila(filaA(filaDe(arriba_), filasVisibles()));
    QScrollBar* barra = verticalScrollBar();
    const QSignalBlocker sinAvisos(barra);
    barra->setRange(0, static_cast<int>(maximo));
    barra->setPageStep(static_cast<int>(std::max<std::size_t>(1, trasLaPantalla - arriba_)));
    barra->setValue(static_cast<int>(arriba_));
}

void TMemo::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The bar was dragged or clicked: its value is a byte, the top row is
    // the one holding it.
    const auto valor = static_cast<std::size_t>(verticalScrollBar()->value());
    if (valor != arriba_) {
        arriba_ = inicioDeFila(filaDe(valor));
        viewport()->update();
    }
}

// Scrolls by rows, no further than the bar's end.
void TMemo::desplazar(int filas) {
    const std::size_t inicio = inicioDeFila(filaA(filaDe(arriba_), filas));
    ponerArriba(std::min(inicio, static_cast<std::size_t>(verticalScrollBar()->maximum())));
}

int TMemo::filasDePagina() const {
    return std::max(1, filasVisibles() - 1);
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
        desplazar(filasDePagina());
        break;
    case QAbstractSlider::SliderPageStepSub:
        desplazar(-filasDePagina());
        break;
    default:
        return;
    }
    // The bar applies its own position when the action ends.
    verticalScrollBar()->setSliderPosition(static_cast<int>(arriba_));
}

std::size_t TMemo::enFila(std::size_t desde, int filas) {
    const TFila actual = filaDe(desde);
    if (columna_ < 0) {
        const TTrozo& t = trozo(actual.sitio);
        columna_ = t.disposicion.lineAt(actual.fila).cursorToX(indiceEn(t, desde));
    }
    int movidas = 0;
    const TFila fila = filaA(actual, filas, &movidas);
    if (movidas < std::abs(filas)) {
        return filas > 0 ? texto_.size() : 0;
    }
    const TTrozo& t = trozo(fila.sitio);
    return byteEn(t, t.disposicion.lineAt(fila.fila).xToCursor(columna_));
}

void TMemo::asegurarVisible() {
    const TFila fila = filaDe(cursor_);
    if (inicioDeFila(fila) < arriba_) {
        ponerArriba(inicioDeFila(fila));
        return;
    }
    // Within the screen's rows from the top, it is seen already.
    TFila f = filaDe(arriba_);
    for (int i = 1; f != fila; ++i) {
        const auto siguiente = filaSiguiente(f);
        if (!siguiente) {
            return;
        }
        if (i == filasVisibles()) {
            ponerArriba(inicioDeFila(filaA(fila, 1 - filasVisibles())));
            return;
        }
        f = *siguiente;
    }
}

std::size_t TMemo::posicionEn(QPoint punto) const {
    TFila fila = filaDe(arriba_);
    qreal y = kMargen;
    for (;;) {
        const TTrozo& t = trozo(fila.sitio);
        const QTextLine linea = t.disposicion.lineAt(fila.fila);
        const qreal alto = linea.isValid() ? linea.height() : fontMetrics().lineSpacing();
        const auto siguiente = filaSiguiente(fila);
        // Below the screen's last row is that row: the rows after it are not
        // on screen to be pointed at.
        if (punto.y() < y + alto || !siguiente || y + alto >= viewport()->height()) {
            return linea.isValid() ? byteEn(t, linea.xToCursor(punto.x() - kMargen)) : t.inicio;
        }
        y += alto;
        fila = *siguiente;
    }
}

QRect TMemo::rectanguloEn(std::size_t posicion) const {
    TFila fila = filaDe(arriba_);
    const TFila buscada = filaDe(posicion);
    qreal y = kMargen;
    for (int i = 0; i <= filasVisibles(); ++i) {
        const TTrozo& t = trozo(fila.sitio);
        const QTextLine linea = t.disposicion.lineAt(fila.fila);
        if (fila == buscada && linea.isValid()) {
            const qreal x = linea.cursorToX(indiceEn(t, posicion));
            return QRect(qRound(x) + kMargen, qRound(y), 1, qRound(linea.height()));
        }
        y += linea.isValid() ? linea.height() : fontMetrics().lineSpacing();
        const auto siguiente = filaSiguiente(fila);
        if (!siguiente) {
            break;
        }
        fila = *siguiente;
    }
    return QRect(kMargen, kMargen, 1, fontMetrics().height());
}

void TMemo::paintEvent(QPaintEvent* /*evento*/) {
    QPainter pintor(viewport());
    const QPalette colores = palette();
    pintor.setPen(colores.color(QPalette::Text));
    const TFila primera = filaDe(arriba_);
    TSitio sitio = primera.sitio;
    qreal y = kMargen;
    int desdeFila = primera.fila;
    const qreal bajo = viewport()->height();
    const std::size_t selDesde = inicioDeSeleccion();
    const std::size_t selHasta = finDeSeleccion();
    const bool conCursor = hasFocus() && cursorVisible_;
    const TSitio sitioDelCursor = sitioDe(cursor_);
    const TSitio sitioDeSoltar = soltarEn_ ? sitioDe(*soltarEn_) : TSitio{};
    while (y < bajo) {
        const TTrozo& t = trozo(sitio);
        const qreal arribaDelTrozo = desdeFila > 0 && desdeFila < t.disposicion.lineCount()
                                         ? t.disposicion.lineAt(desdeFila).y()
                                         : 0;
        const QPointF origen(kMargen, y - arribaDelTrozo);
        QList<QTextLayout::FormatRange> marcas;
        if (selDesde < selHasta && selDesde <= t.fin && selHasta >= t.inicio) {
            QTextLayout::FormatRange marca;
            marca.start = indiceEn(t, selDesde);
            marca.length = indiceEn(t, selHasta) - marca.start;
            marca.format.setBackground(colores.brush(QPalette::Highlight));
            marca.format.setForeground(colores.brush(QPalette::HighlightedText));
            marcas.push_back(marca);
        }
        t.disposicion.draw(&pintor, origen, marcas, QRectF(0, 0, viewport()->width(), bajo));
        if (conCursor && sitio == sitioDelCursor) {
            t.disposicion.drawCursor(&pintor, origen, indiceEn(t, cursor_) + preedicion_.size(), 1);
        }
        if (soltarEn_ && sitio == sitioDeSoltar) {
            t.disposicion.drawCursor(&pintor, origen, indiceEn(t, *soltarEn_), 2);
        }
        y += t.alto - arribaDelTrozo;
        const auto siguiente = sitioSiguiente(sitio);
        if (!siguiente) {
            break;
        }
        sitio = *siguiente;
        desdeFila = 0;
    }
}

void TMemo::resizeEvent(QResizeEvent* evento) {
    QAbstractScrollArea::resizeEvent(evento);
    olvidarDisposicion();
    ponerArriba(arriba_);
}

// A new face or size lays every row out again.
void TMemo::changeEvent(QEvent* evento) {
    QAbstractScrollArea::changeEvent(evento);
    if (evento->type() == QEvent::FontChange) {
        olvidarDisposicion();
        ponerArriba(arriba_);
    }
}

} // namespace tarvex::plataforma
