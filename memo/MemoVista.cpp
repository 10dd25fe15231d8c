/*
 * Maps byte positions of the document to wrapped rows and pixels, and back. A query goes from
 * position to piece to QTextLine, with indiceEn and byteEn converting between document bytes and
 * indices in the laid-out text. Laid-out pieces and the row starts of long lines are cached by
 * line number, so each notice of an edit must renumber or drop them before the next query. The top
 * of the screen is kept as a byte position at a row's start, and scrolling walks rows from there,
 * adding up their heights.
 */
#include "memo/MemoVista.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tarvex::memo {

TVistaDeMemo::TVistaDeMemo(const core::TDocumento& documento)
    : documento_(documento), arriba_(documento, 0), codigo_(documento.codificacion()) {
    // The document is held by reference and must outlive the view, whose destructor takes it off
    // the observers again.
    documento_.agregarObservador(*this);
}

TVistaDeMemo::~TVistaDeMemo() {
    documento_.quitarObservador(*this);
}

void TVistaDeMemo::alCambiarTodo(const core::TDocumento& /*documento*/) {
    olvidar();
    // Brought up to date here so that a later alCambiarEstado finds no difference and does not
    // throw away the rows adopted below.
    codigo_ = documento_.codificacion();
    if (filasEsperadas_) {
        // Taken out and reset before use, so prepared rows serve one whole change of text and no
        // later one. Adopting comes after olvidar, which would clear them.
        auto [medida, filas] = std::move(*filasEsperadas_);
        filasEsperadas_.reset();
        adoptar(medida, std::move(filas));
    }
}

// Another encoding shows every byte anew.
void TVistaDeMemo::alCambiarEstado(const core::TDocumento& documento) {
    if (documento.codificacion() != codigo_) {
        codigo_ = documento.codificacion();
        olvidar();
    }
}

// A second call before the text arrives replaces the rows already waiting.
void TVistaDeMemo::esperarFilas(const TMedida& medida, std::vector<TFilasDeLinea> lineas) {
    filasEsperadas_.emplace(medida, std::move(lineas));
}

void TVistaDeMemo::ponerLetra(const QFont& letra) {
    // The rows are measured character by character, as they are drawn.
    letra_ = letra;
    // With kerning a character's advance would depend on its neighbour, and sums of single
    // advances would no longer match the drawn row.
    letra_.setKerning(false);
    // Both stores of measures belong to the old face: the map by character is emptied, the table
    // by byte only marked stale.
    medidas_.clear();
    avancesListos_ = false;
    olvidar();
}

void TVistaDeMemo::ponerTamano(QSize tamano) {
    // Rows depend on the width alone, so a change of height keeps everything laid out.
    if (tamano.width() != tamano_.width()) {
        olvidar();
    }
    tamano_ = tamano;
}

void TVistaDeMemo::ponerPreedicion(const QString& texto) {
    if (texto == preedicion_) {
        return;
    }
    preedicion_ = texto;
    // Only the caret's piece shows the composed text, so the others stay. Erasing a piece that was
    // never laid out does nothing.
    trozos_.erase(sitioDe(documento_.cursor()));
}

void TVistaDeMemo::olvidar() {
    trozos_.clear();
    largas_.clear();
}

// Only the lines an edit touched are laid out again; those after them
// move by the breaks it added or took.
void TVistaDeMemo::alCambiar(const core::TDocumento& /*documento*/, const core::TCambio& cambio) {
    const std::size_t ultima = cambio.linea + cambio.saltosQuitados;
    const auto corrida = [&](std::size_t linea) {
        return linea + cambio.saltosPuestos - cambio.saltosQuitados;
    };
    // Filled as a new map because renumbering in place could run into keys not yet moved. Pieces
    // of the touched lines match neither branch and go with the old map.
    std::unordered_map<TSitio, std::unique_ptr<TTrozo>, THash> trozos;
    for (auto& [sitio, t] : trozos_) {
        if (sitio.linea < cambio.linea) {
            trozos.emplace(sitio, std::move(t));
        } else if (sitio.linea > ultima) {
            // Signed, since an edit may shrink the text: 10 bytes replaced by 3 give -7, and a
            // piece at 100 to 160 moves to 93 to 153.
            const std::ptrdiff_t corrimiento = static_cast<std::ptrdiff_t>(cambio.puesto.size()) -
                                               static_cast<std::ptrdiff_t>(cambio.quitado.size());
            t->inicio =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(t->inicio) + corrimiento);
            t->fin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(t->fin) + corrimiento);
            trozos.emplace(TSitio{corrida(sitio.linea), sitio.trozo}, std::move(t));
        }
    }
    trozos_ = std::move(trozos);

    std::unordered_map<std::size_t, TFilasLargas> largas;
    for (auto& [linea, filas] : largas_) {
        if (linea < cambio.linea) {
            largas.emplace(linea, std::move(filas));
        } else if (linea > ultima) {
            // Row starts count from their line's start, so only the key changes here, not the
            // values.
            largas.emplace(corrida(linea), std::move(filas));
        } else if (cambio.saltosQuitados == 0 && cambio.saltosPuestos == 0 && esLarga(linea)) {
            // Within one long line: wrapped again from the row before the
            // edit until its rows meet the old ones.
            const std::size_t inicio = documento_.texto().inicioDeLinea(linea);
            const auto relativa = static_cast<std::uint32_t>(cambio.desde - inicio);
            // Counts the rows starting at or before the edit, so the edited row is fila - 1. With
            // starts 0, 80, 160 and an edit at 170, fila is 3 and wrapping restarts at 80. The row
            // before is included because a shortened word may now fit at its end.
            const auto fila = static_cast<std::size_t>(
                std::upper_bound(filas.begin(), filas.end(), relativa) - filas.begin());
            const std::size_t desde = fila >= 2 ? filas[fila - 2] : 0;
            const std::ptrdiff_t corrimiento = static_cast<std::ptrdiff_t>(cambio.puesto.size()) -
                                               static_cast<std::ptrdiff_t>(cambio.quitado.size());
            largas.emplace(linea,
                           envolver(linea, desde, &filas,
                                    cambio.desde - inicio + cambio.puesto.size(), corrimiento));
        }
    }
    largas_ = std::move(largas);
    // The first row may have lost rows below it.
    ponerArriba(arriba());
}

TVistaDeMemo::TFila TVistaDeMemo::filaDe(std::size_t posicion) const {
    const TSitio sitio = sitioDe(posicion);
    const TTrozo& t = trozo(sitio);
    const QTextLine fila = t.disposicion.lineForTextPosition(indiceEn(t, posicion));
    // A layout without lines gives row 0, which the other methods accept as the piece's only row.
    return {sitio, fila.isValid() ? fila.lineNumber() : std::max(0, t.disposicion.lineCount() - 1)};
}

std::size_t TVistaDeMemo::inicioDeFila(TFila fila) const {
    const TTrozo& t = trozo(fila.sitio);
    if (fila.fila == 0 || t.disposicion.lineCount() == 0) {
        return t.inicio;
    }
    return byteEn(t, t.disposicion.lineAt(fila.fila).textStart());
}

std::size_t TVistaDeMemo::finDeFila(TFila fila) const {
    // Compares lines, not pieces: the last row of a piece in mid-line also ends one character
    // before the next row's start.
    const auto siguiente = filaSiguiente(fila);
    return siguiente && siguiente->sitio.linea == fila.sitio.linea
               ? documento_.caracterAnterior(inicioDeFila(*siguiente))
               : documento_.texto().finDeLinea(fila.sitio.linea);
}

std::optional<TVistaDeMemo::TFila> TVistaDeMemo::filaSiguiente(TFila fila) const {
    if (fila.fila + 1 < trozo(fila.sitio).disposicion.lineCount()) {
        return TFila{fila.sitio, fila.fila + 1};
    }
    if (const auto siguiente = sitioSiguiente(fila.sitio)) {
        return TFila{*siguiente, 0};
    }
    return std::nullopt;
}

std::optional<TVistaDeMemo::TFila> TVistaDeMemo::filaAnterior(TFila fila) const {
    if (fila.fila > 0) {
        return TFila{fila.sitio, fila.fila - 1};
    }
    if (const auto anterior = sitioAnterior(fila.sitio)) {
        return TFila{*anterior, std::max(0, trozo(*anterior).disposicion.lineCount() - 1)};
    }
    return std::nullopt;
}

TVistaDeMemo::TFila TVistaDeMemo::filaA(TFila fila, int filas, int* movidas) const {
    int hechas = 0;
    // Each step needs the layout of the piece it enters, so a long jump costs in proportion to the
    // rows crossed.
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

qreal TVistaDeMemo::altoDe(TFila fila) const {
    const QTextLine linea = trozo(fila.sitio).disposicion.lineAt(fila.fila);
    // The fallback height keeps the walks that add up heights advancing over a piece without
    // lines.
    return linea.isValid() ? linea.height() : QFontMetricsF(letra_).lineSpacing();
}

qreal TVistaDeMemo::anchoDeFila() const {
    // At least 1, even before a size is set: a default QSize is -1 wide, which would give -9.
    return std::max(1, tamano_.width() - 2 * kMargen);
}

qreal TVistaDeMemo::altoUtil() const {
    return std::max(1, tamano_.height() - kMargen);
}

int TVistaDeMemo::filasVisibles() const {
    // An estimate from the face's line spacing; a row's own height may differ. A usable height of
    // 200 with spacing 18 gives 11 rows, and so a page of 10.
    return std::max(1, static_cast<int>(altoUtil() / QFontMetricsF(letra_).lineSpacing()));
}

int TVistaDeMemo::filasDePagina() const {
    return std::max(1, filasVisibles() - 1);
}

std::size_t TVistaDeMemo::enFila(std::size_t desde, int filas, double& columna) const {
    const TFila actual = filaDe(desde);
    // Written back to the caller, so that repeated moves through shorter rows return to the first
    // column.
    if (columna < 0) {
        const TTrozo& t = trozo(actual.sitio);
        columna = t.disposicion.lineAt(actual.fila).cursorToX(indiceEn(t, desde));
    }
    int movidas = 0;
    const TFila fila = filaA(actual, filas, &movidas);
    // Running out of rows goes to the very end or start of the text: 5 rows up from the fourth row
    // gives 0.
    if (movidas < std::abs(filas)) {
        return filas > 0 ? documento_.size() : 0;
    }
    const TTrozo& t = trozo(fila.sitio);
    return byteEn(t, t.disposicion.lineAt(fila.fila).xToCursor(columna));
}

std::size_t TVistaDeMemo::arriba() const {
    return arriba_.posicion();
}

void TVistaDeMemo::ponerArriba(std::size_t posicion) {
    // The position is first cut to the text's size, then taken back to its row's start. As
    // maximoArriba is also a row's start, the smaller of the two is one as well.
    const std::size_t inicio = inicioDeFila(filaDe(std::min(posicion, documento_.size())));
    arriba_.mover(std::min(inicio, maximoArriba()));
}

// The earliest row from which the rest of the text fits wholly in the area.
std::size_t TVistaDeMemo::maximoArriba() const {
    TFila fila = filaDe(documento_.size());
    qreal alto = altoDe(fila);
    while (const auto anterior = filaAnterior(fila)) {
        alto += altoDe(*anterior);
        // With rows of 18 and 200 usable, 11 rows make 198 and a twelfth 216, so the eleventh from
        // the end is the result. The last row counts even when it is taller than the area, and a
        // short text ends at its first row.
        if (alto > altoUtil()) {
            break;
        }
        fila = *anterior;
    }
    return inicioDeFila(fila);
}

std::size_t TVistaDeMemo::bytesEnPantalla() const {
    TFila fila = filaDe(arriba());
    qreal y = 0;
    // A row cut off by the bottom edge still counts as on screen.
    while (y < altoUtil()) {
        y += altoDe(fila);
        const auto siguiente = filaSiguiente(fila);
        if (!siguiente) {
            return documento_.size() - arriba();
        }
        fila = *siguiente;
    }
    return inicioDeFila(fila) - arriba();
}

void TVistaDeMemo::desplazar(int filas) {
    // filaA stops at the first row and ponerArriba holds the other end.
    ponerArriba(inicioDeFila(filaA(filaDe(arriba()), filas)));
}

bool TVistaDeMemo::asegurarVisible(std::size_t posicion) {
    const TFila buscada = filaDe(posicion);
    const std::size_t inicio = inicioDeFila(buscada);
    const std::size_t antes = arriba();
    if (inicio < antes) {
        arriba_.mover(inicio);
        return true;
    }
    // Seen already when its row ends within the area, counting from the top.
    TFila fila = filaDe(antes);
    qreal y = altoDe(fila);
    while (fila != buscada) {
        const auto siguiente = filaSiguiente(fila);
        if (!siguiente) {
            return false;
        }
        fila = *siguiente;
        y += altoDe(fila);
        // Stops once the area is full, so a distant target does not cost a walk through all the
        // rows between.
        if (y > altoUtil()) {
            break;
        }
    }
    if (y <= altoUtil()) {
        return false;
    }
    // Otherwise it becomes the last row wholly on screen.
    fila = buscada;
    y = altoDe(fila);
    while (const auto anterior = filaAnterior(fila)) {
        y += altoDe(*anterior);
        if (y > altoUtil()) {
            break;
        }
        fila = *anterior;
    }
    // Needs no cap: the rows up to the target fit from here, and this is never later than
    // maximoArriba.
    arriba_.mover(inicioDeFila(fila));
    return arriba() != antes;
}

std::size_t TVistaDeMemo::posicionEn(QPoint punto) const {
    TFila fila = filaDe(arriba());
    // Rows begin below the margin. A point above the first row passes the first test and falls in
    // that row.
    qreal y = kMargen;
    for (;;) {
        const TTrozo& t = trozo(fila.sitio);
        const QTextLine linea = t.disposicion.lineAt(fila.fila);
        const qreal alto = altoDe(fila);
        const auto siguiente = filaSiguiente(fila);
        // Below the area's last row is that row: the rows after it are not
        // on screen to be pointed at.
        if (punto.y() < y + alto || !siguiente || y + alto >= tamano_.height()) {
            return linea.isValid() ? byteEn(t, linea.xToCursor(punto.x() - kMargen)) : t.inicio;
        }
        y += alto;
        fila = *siguiente;
    }
}

QRect TVistaDeMemo::rectanguloEn(std::size_t posicion) const {
    TFila fila = filaDe(arriba());
    const TFila buscada = filaDe(posicion);
    qreal y = kMargen;
    // Looks a little past the estimated rows, to reach one partly shown: 11 visible rows mean 13
    // tried. A position above the top or further down gets the rectangle at the top left corner.
    for (int i = 0; i <= filasVisibles() + 1; ++i) {
        const TTrozo& t = trozo(fila.sitio);
        const QTextLine linea = t.disposicion.lineAt(fila.fila);
        if (fila == buscada && linea.isValid()) {
            const qreal x = linea.cursorToX(indiceEn(t, posicion));
            return QRect(qRound(x) + kMargen, qRound(y), 1, qRound(linea.height()));
        }
        y += altoDe(fila);
        const auto siguiente = filaSiguiente(fila);
        if (!siguiente) {
            break;
        }
        fila = *siguiente;
    }
    return QRect(kMargen, kMargen, 1, QFontMetricsF(letra_).height());
}

QString TVistaDeMemo::textoAlrededor(std::size_t posicion) const {
    return trozo(sitioDe(posicion)).muestra.texto;
}

QString TVistaDeMemo::textoDeFila(TFila fila) const {
    const TTrozo& t = trozo(fila.sitio);
    if (fila.fila >= t.disposicion.lineCount()) {
        return {};
    }
    const QTextLine linea = t.disposicion.lineAt(fila.fila);
    return t.muestra.texto.mid(linea.textStart(), linea.textLength());
}

int TVistaDeMemo::indiceAlrededor(std::size_t posicion, std::size_t en) const {
    const TTrozo& t = trozo(sitioDe(posicion));
    // `en` may lie in another piece and then becomes the nearer edge: for a piece at 5000 to 7000,
    // 100 counts as 5000.
    return indiceEn(t, std::clamp(en, t.inicio, t.fin));
}

} // namespace tarvex::memo
