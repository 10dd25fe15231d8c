/*
 * Lays out a document's text in wrapped rows, paints it, and converts between byte positions, rows
 * and pixels. The unit of layout is a chunk, which is a whole short line or a run of rows of a
 * long one. Chunks are laid out when first asked for and kept in trozos_, while the row starts of
 * long lines are computed first and kept in largas_. Movement, scrolling, hit testing and painting
 * go from a byte position to its chunk, then to a row inside it, and step from row to row from
 * there. The view observes the document, so each edit shifts or drops what is kept, and a change
 * of font, width or encoding drops it all.
 */
#include "MemoVista.h"

#include "Ansi.h"
#include "Letras.h"
#include "Utf8.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace tarvex::plataforma {
namespace {

// Rows of a long line that make one chunk. The functions that count, find and lay out chunks all
// divide by this number, so row 70 is in chunk 2, as its seventh row.
constexpr std::size_t kFilasPorTrozo = 32;
// Pixels left free at the left, right and top. Row layout starts at x = 0, so painting adds the
// margin and hit testing takes it off again.
constexpr int kMargen = 4;
// Laid-out pieces kept for painting again; a screen needs some dozens.
constexpr std::size_t kTrozosGuardados = 512;

// The symbols that control codes show as, in a face that has them.
QList<QTextLayout::FormatRange> simbolos(const QString& texto, const QFont& letra) {
    // Neighbouring symbols share one range: in a text with symbols at 1, 2 and 5 the result is a
    // range at 1 of length 2 and another at 5 of length 1.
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

qreal distanciaDeTab(const QFont& letra) {
    // Used both for Qt's tab stops and for the wrap of long lines. If the two differed, rows would
    // break in other places than the drawn text needs.
    return 8 * QFontMetricsF(letra).horizontalAdvance(QLatin1Char(' '));
}

} // namespace

TVistaDeMemo::TVistaDeMemo(const core::TDocumento& documento)
    : documento_(documento), arriba_(documento, 0), codigo_(documento.codificacion()) {
    // The document calls back into this object from here on, so it must outlive the view, whose
    // destructor signs off again.
    documento_.agregarObservador(*this);
}

TVistaDeMemo::~TVistaDeMemo() {
    documento_.quitarObservador(*this);
}

void TVistaDeMemo::alCambiarTodo(const core::TDocumento& /*documento*/) {
    // Must come before adopting, which writes into largas_; clearing afterwards would throw the
    // adopted rows away.
    olvidar();
    codigo_ = documento_.codificacion();
    if (filasEsperadas_) {
        // Rows wrapped in advance are taken out before the reset, so they serve for one reload and
        // can't be applied to a later text.
        auto [medida, filas] = std::move(*filasEsperadas_);
        filasEsperadas_.reset();
        adoptar(medida, std::move(filas));
    }
}

// Another encoding shows every byte anew.
void TVistaDeMemo::alCambiarEstado(const core::TDocumento& documento) {
    // Other changes of state leave the layout as it is; only the encoding alters which characters
    // the bytes stand for.
    if (documento.codificacion() != codigo_) {
        codigo_ = documento.codificacion();
        olvidar();
    }
}

void TVistaDeMemo::alMoverCursor(const core::TDocumento& /*documento*/) {}

void TVistaDeMemo::esperarFilas(const TMedida& medida, std::vector<TFilasDeLinea> lineas) {
    // Holds the rows until the next alCambiarTodo, so it has to be called before that notice
    // comes. A second call replaces rows still waiting.
    filasEsperadas_.emplace(medida, std::move(lineas));
}

void TVistaDeMemo::ponerLetra(const QFont& letra) {
    // The rows are measured character by character, as they are drawn.
    letra_ = letra;
    // With kerning a pair of letters could be narrower than the sum of their advances, and the
    // computed breaks would no longer match the drawing.
    letra_.setKerning(false);
    avances_.clear();
    // Marks the table of byte advances as stale; medida() fills it again from the new font when
    // next called.
    avancesListos_ = false;
    olvidar();
}

void TVistaDeMemo::ponerTamano(QSize tamano) {
    // Only the width decides where rows break. A new height changes how many are shown, so the
    // layout is kept.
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
    // The preedit text is laid out inside the chunk that holds the cursor, so dropping that one is
    // enough. It is built again with the new text when next asked for.
    trozos_.erase(sitioDe(documento_.cursor()));
}

void TVistaDeMemo::olvidar() {
    // The two caches go together, because the chunks of a long line are cut at the row starts in
    // largas_.
    trozos_.clear();
    largas_.clear();
}

// Only the lines an edit touched are laid out again; those after them
// move by the breaks it added or took.
void TVistaDeMemo::alCambiar(const core::TDocumento& /*documento*/, const core::TCambio& cambio) {
    const std::size_t ultima = cambio.linea + cambio.saltosQuitados;
    const auto corrida = [&](std::size_t linea) {
        // Adds before it subtracts, so the unsigned sum can't go below zero for lines after the
        // edit.
        return linea + cambio.saltosPuestos - cambio.saltosQuitados;
    };
    // A new map is filled because line numbers are part of the key: renumbering in place could run
    // into an entry that has not been moved yet.
    std::unordered_map<TSitio, std::unique_ptr<TTrozo>, THash> trozos;
    for (auto& [sitio, t] : trozos_) {
        if (sitio.linea < cambio.linea) {
            trozos.emplace(sitio, std::move(t));
        } else if (sitio.linea > ultima) {
            const std::ptrdiff_t corrimiento = static_cast<std::ptrdiff_t>(cambio.puesto.size()) -
                                               static_cast<std::ptrdiff_t>(cambio.quitado.size());
            // The bytes of the chunk are the same, only further on or back, so its finished layout
            // stays valid. Chunks of the touched lines match neither branch and are dropped.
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
            largas.emplace(corrida(linea), std::move(filas));
        } else if (cambio.saltosQuitados == 0 && cambio.saltosPuestos == 0 && esLarga(linea)) {
            // Within one long line: wrapped again from the row before the
            // edit until its rows meet the old ones.
            const std::size_t inicio = documento_.texto().InicioDeLinea(linea);
            const auto relativa = static_cast<std::uint32_t>(cambio.desde - inicio);
            // Number of rows that start at or before the edit, so the edit is in row fila - 1.
            // With rows at 0, 80, 160 and 240 and an edit at 170 this is 3.
            const auto fila = static_cast<std::size_t>(
                std::upper_bound(filas.begin(), filas.end(), relativa) - filas.begin());
            // One row earlier than the edited one, 80 in that example, because a word made shorter
            // at the start of a row may now fit on the row above.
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

qreal TVistaDeMemo::avance(char32_t punto) const {
    // Measuring through font metrics is slow compared with a lookup, so each character is measured
    // once per font.
    const auto guardado = avances_.find(punto);
    if (guardado != avances_.end()) {
        return guardado->second;
    }
    QString texto;
    if (punto < 0x20) {
        // A control character is measured as the symbol it is shown as, 0x01 as U+2401, and in the
        // symbol font, as simbolos() sets it for drawing.
        texto = QChar(static_cast<char16_t>(0x2400 + punto));
    } else {
        texto = QString::fromUcs4(&punto, 1);
    }
    const QFont letra = punto < 0x20 ? letraDeSimbolos(letra_) : letra_;
    const qreal ancho = QFontMetricsF(letra).horizontalAdvance(texto);
    avances_.emplace(punto, ancho);
    return ancho;
}

bool TVistaDeMemo::esLarga(std::size_t linea) const {
    const core::TTextoEnBytes& t = documento_.texto();
    // Measured in bytes, not characters. Lines up to and including kLineaLarga are wrapped by Qt
    // in one chunk, longer ones by envolver().
    return t.FinDeLinea(linea) - t.InicioDeLinea(linea) > kLineaLarga;
}

namespace {

// Qt measures in 64ths of a pixel, and so does the wrap: in whole numbers
// the sums are Qt's exactly, and cheaper than in doubles.
std::int64_t enFijo(qreal pixeles) {
    return static_cast<std::int64_t>(std::llround(pixeles * 64));
}

// Where a long line's rows break, as Qt's WrapAtWordBoundaryOrAnywhere
// breaks them: after the last blank that fits (a blank may hang past the
// row's end), or anywhere inside a word longer than a row. Both walks of a
// line go through it; x is in 64ths of a pixel.
struct TCortes {
    explicit TCortes(std::size_t inicio) : inicioDeFila(inicio) {}
    // A blank, `avance` wide, ends before `despues`: a row may break there.
    void blanco(std::size_t despues, std::int64_t avance) {
        // The width is not checked here, which is how a blank comes to hang past the end of the
        // row. The next other character then starts the new row.
        x += avance;
        corte = despues;
        xEnCorte = x;
    }
    // Whether the character at `i`, `w` wide, is past a row of `ancho`; if
    // so a new row starts, at the last blank or at `i`.
    bool romper(std::size_t i, std::int64_t w, std::int64_t ancho) {
        // The second condition gives each row at least one character. Without it, a character
        // wider than the area would break again and again at the same place.
        if (x + w <= ancho || i <= inicioDeFila) {
            return false;
        }
        const bool enBlanco = corte != std::string::npos && corte > inicioDeFila;
        inicioDeFila = enBlanco ? corte : i;
        // What follows the blank moves to the new row with its width. With a row of 640 and
        // characters of 128, "abc defg" breaks at e: x is 640 and xEnCorte 512, so the row starts
        // at d with x = 128.
        x = enBlanco ? x - xEnCorte : 0;
        // The blank now lies before the row, so it must not be used for a second break.
        corte = std::string::npos;
        return true;
    }

    std::int64_t x = 0;
    std::size_t inicioDeFila;
    std::size_t corte = std::string::npos; // after the last blank of the row
    std::int64_t xEnCorte = 0;
};

} // namespace

// The wrap of a whole line of code-page bytes, the common case of a big
// file, in a walk of its own with nothing but the byte's advance to look
// up: the rows of a 16 MiB line come in a few tens of milliseconds. It
// breaks as the general walk below does.
TVistaDeMemo::TFilasLargas TVistaDeMemo::envolverAnsi(std::string_view bytes,
                                                      const TMedida& medida) {
    const std::array<std::int64_t, 256>& avances = medida.avances;
    const std::int64_t ancho = medida.ancho;
    const std::int64_t tab = medida.tab;
    // Row starts are byte offsets from the start of the line. The first is 0, so even an empty
    // line has one row.
    TFilasLargas filas{0};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    TCortes cortes(0);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned b = p[i];
        if (b == ' ' || b == '\t') {
            // A tab reaches to the next stop: with stops every 512 and x at 700, it is 512 - 188 =
            // 324 wide and ends at 1024. Exactly on a stop, it takes a full 512.
            cortes.blanco(i + 1, b == '\t' ? tab - cortes.x % tab : avances[b]);
            continue;
        }
        const std::int64_t w = avances[b];
        if (cortes.romper(i, w, ancho)) {
            filas.push_back(static_cast<std::uint32_t>(cortes.inicioDeFila));
        }
        cortes.x += w;
    }
    return filas;
}

TVistaDeMemo::TMedida TVistaDeMemo::medida() const {
    // Filled once per font, as 256 measurements are too many for each wrap.
    if (!avancesListos_) {
        const std::array<char16_t, 256>& ansi = tablaAnsi();
        for (std::size_t b = 0; b < avancesDeBytes_.size(); ++b) {
            avancesDeBytes_[b] = enFijo(avance(ansi[b]));
        }
        avancesListos_ = true;
    }
    TMedida m;
    // Rounded down, so that the wrap never counts on a fraction of width that the row doesn't
    // have.
    m.ancho = static_cast<std::int64_t>(std::floor(anchoDeFila() * 64));
    // At least 1, because the wrap takes the remainder of a division by it.
    m.tab = std::max<std::int64_t>(1, enFijo(distanciaDeTab(letra_)));
    m.avances = avancesDeBytes_;
    return m;
}

void TVistaDeMemo::adoptar(const TMedida& medida, std::vector<TFilasDeLinea> lineas) {
    // Rows wrapped for another font, width or tab distance would break in the wrong places, and
    // the byte advances hold for the Ansi encoding alone. In such cases nothing is adopted and the
    // rows are computed when needed.
    if (!(medida == this->medida()) || documento_.codificacion() != core::TCodificacion::Ansi) {
        return;
    }
    for (TFilasDeLinea& l : lineas) {
        // The lines come from outside, so numbers past the end are skipped, as are short lines,
        // which keep no rows here.
        if (l.linea < documento_.texto().Lineas() && esLarga(l.linea)) {
            largas_[l.linea] = std::move(l.filas);
        }
    }
}

// A long line wrapped as a text box wraps it: after the last blank that
// fits, or anywhere in a word longer than a row; blanks at a row's end may
// hang past it. From row start `desde` on; when `viejas` are given, it
// stops where a row starts where an old one did, shifted by the edit, and
// takes the old rows from there.
TVistaDeMemo::TFilasLargas TVistaDeMemo::envolver(std::size_t linea, std::size_t desde,
                                                  const TFilasLargas* viejas,
                                                  std::size_t hastaEdicion,
                                                  std::ptrdiff_t corrimiento) const {
    const core::TTextoEnBytes& t = documento_.texto();
    const std::size_t inicio = t.InicioDeLinea(linea);
    const std::size_t largo = t.FinDeLinea(linea) - inicio;
    std::string copia;
    // The bytes are read in place when the text can give them as one stretch. Otherwise they are
    // copied, and `copia` has to live as long as `bytes` looks into it.
    const std::optional<std::string_view> enSitio = t.Tramo(inicio, largo);
    if (!enSitio) {
        copia = t.Extraer(inicio, largo);
    }
    const std::string_view bytes = enSitio ? *enSitio : std::string_view(copia);
    const bool utf8 = documento_.codificacion() == core::TCodificacion::Utf8;
    const TMedida m = medida();
    // The fast walk knows neither UTF-8 nor old rows, so it serves only a whole line wrapped from
    // its start.
    if (!utf8 && viejas == nullptr && desde == 0) {
        return envolverAnsi(bytes, m);
    }
    const std::array<char16_t, 256>& ansi = tablaAnsi();

    TFilasLargas filas;
    if (viejas != nullptr) {
        // Rows up to and including `desde` come before the change and are kept as they are.
        const auto hasta =
            std::upper_bound(viejas->begin(), viejas->end(), static_cast<std::uint32_t>(desde));
        filas.assign(viejas->begin(), hasta);
    }
    // Without old rows the list is still empty here; with them it usually ends in `desde`, which
    // must not be entered twice.
    if (filas.empty() || filas.back() != desde) {
        filas.push_back(static_cast<std::uint32_t>(desde));
    }
    // The old rows after the edit, for meeting them again.
    auto vieja = viejas != nullptr ? viejas->begin() : TFilasLargas::const_iterator();
    const auto empalmar = [&](std::size_t fila) {
        // A row that starts before the end of the inserted text can't stand for an old one, even
        // if the numbers happen to agree.
        if (viejas == nullptr || fila <= hastaEdicion) {
            return false;
        }
        // Offset the row had before the edit. After inserting 3 bytes, a new row at 243 is looked
        // up as 240; if an old row began there, the next old one, 320, is added as 323.
        const auto buscada = static_cast<std::ptrdiff_t>(fila) - corrimiento;
        // New row starts only grow, so the search goes on from where it stopped and passes over
        // the old rows once in all.
        while (vieja != viejas->end() && static_cast<std::ptrdiff_t>(*vieja) < buscada) {
            ++vieja;
        }
        if (vieja == viejas->end() || static_cast<std::ptrdiff_t>(*vieja) != buscada) {
            return false;
        }
        // The matching row itself is already in the list, so copying begins after it. From an
        // equal start with equal bytes the breaks come out equal, so nothing more needs measuring.
        for (auto v = vieja + 1; v != viejas->end(); ++v) {
            filas.push_back(
                static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(*v) + corrimiento));
        }
        return true;
    };

    TCortes cortes(desde);
    for (std::size_t i = desde; i < bytes.size();) {
        std::size_t largo = 1;
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t punto = ansi[b];
        std::int64_t w = m.avances[b];
        // Bytes below 0x80 take their character and advance from the tables in both encodings;
        // only longer sequences are decoded and measured singly.
        if (utf8 && b >= 0x80) {
            // Its own length, so that the common path keeps `largo` in a
            // register.
            std::size_t deUtf8 = 1;
            punto = core::caracterUtf8(bytes.substr(i), deUtf8);
            largo = deUtf8;
            w = enFijo(avance(punto));
        }
        if (punto == U' ' || punto == U'\t') {
            // The row may break after the whole character, so the offset passed on is that of the
            // next one.
            cortes.blanco(i + largo, punto == U'\t' ? m.tab - cortes.x % m.tab : w);
            i += largo;
            continue;
        }
        if (cortes.romper(i, w, m.ancho)) {
            filas.push_back(static_cast<std::uint32_t>(cortes.inicioDeFila));
            if (empalmar(cortes.inicioDeFila)) {
                return filas;
            }
        }
        cortes.x += w;
        i += largo;
    }
    return filas;
}

const TVistaDeMemo::TFilasLargas& TVistaDeMemo::filasLargas(std::size_t linea) const {
    auto guardadas = largas_.find(linea);
    if (guardadas == largas_.end()) {
        // Wrapped on first use. The reference returned holds until the entry is dropped by an edit
        // or by olvidar(); adding other lines doesn't move it.
        guardadas = largas_.emplace(linea, envolver(linea, 0, nullptr, 0, 0)).first;
    }
    return guardadas->second;
}

std::size_t TVistaDeMemo::trozosDe(std::size_t linea) const {
    if (!esLarga(linea)) {
        return 1;
    }
    // Rounds up: 32 rows make one chunk, 33 make two.
    return (filasLargas(linea).size() + kFilasPorTrozo - 1) / kFilasPorTrozo;
}

std::size_t TVistaDeMemo::inicioDeTrozo(std::size_t linea, std::size_t k) const {
    const core::TTextoEnBytes& t = documento_.texto();
    if (k == 0) {
        return t.InicioDeLinea(linea);
    }
    const TFilasLargas& filas = filasLargas(linea);
    // One past the last chunk gives the end of the line.
    if (k * kFilasPorTrozo >= filas.size()) {
        return t.FinDeLinea(linea);
    }
    return t.InicioDeLinea(linea) + filas[k * kFilasPorTrozo];
}

TVistaDeMemo::TSitio TVistaDeMemo::sitioDe(std::size_t posicion) const {
    const core::TTextoEnBytes& t = documento_.texto();
    TSitio sitio;
    sitio.linea = t.LineaDe(std::min(posicion, t.size()));
    if (esLarga(sitio.linea)) {
        const TFilasLargas& filas = filasLargas(sitio.linea);
        const auto relativa = static_cast<std::uint32_t>(
            std::min(posicion, t.FinDeLinea(sitio.linea)) - t.InicioDeLinea(sitio.linea));
        // The last row that starts at or before the position. The first row starts at 0, so the
        // subtraction can't go below zero. A position exactly on a row start belongs to that row,
        // and so to the later chunk where two meet.
        const auto fila =
            static_cast<std::size_t>(std::upper_bound(filas.begin(), filas.end(), relativa) -
                                     filas.begin()) -
            1;
        sitio.trozo = fila / kFilasPorTrozo;
    }
    return sitio;
}

const TVistaDeMemo::TTrozo& TVistaDeMemo::trozo(TSitio sitio) const {
    // Creates an empty entry when there is none, which the rest of the function fills.
    auto& guardado = trozos_[sitio];
    if (guardado) {
        return *guardado;
    }
    // A full cache is emptied whole, which also destroys the entry just made, so the call starts
    // over. Chunks obtained before are gone too: don't keep a reference to one while asking for
    // another.
    if (trozos_.size() > kTrozosGuardados) {
        trozos_.clear();
        return trozo(sitio);
    }
    guardado = std::make_unique<TTrozo>();
    TTrozo& t = *guardado;
    t.inicio = inicioDeTrozo(sitio.linea, sitio.trozo);
    t.fin = sitio.trozo + 1 < trozosDe(sitio.linea) ? inicioDeTrozo(sitio.linea, sitio.trozo + 1)
                                                    : documento_.texto().FinDeLinea(sitio.linea);
    mostrar(documento_.extraer(t.inicio, t.fin), documento_.codificacion(), t.muestra);
    t.disposicion.setText(t.muestra.texto);
    t.disposicion.setFont(letra_);
    const bool larga = esLarga(sitio.linea);
    QTextOption opcion;
    // The breaks of a long line are already decided, so Qt may split anywhere and just takes the
    // number of characters given to it. Breaking at words here could move them.
    opcion.setWrapMode(larga ? QTextOption::WrapAnywhere
                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    opcion.setTabStopDistance(distanciaDeTab(letra_));
    t.disposicion.setTextOption(opcion);
    t.disposicion.setFormats(simbolos(t.muestra.texto, letra_));
    const std::size_t cursor = documento_.cursor();
    int preeditEn = -1;
    // A cursor between two chunks is within the bounds of both. Comparing with sitioDe() picks
    // one, so that the preedit text doesn't appear twice.
    if (!preedicion_.isEmpty() && cursor >= t.inicio && cursor <= t.fin &&
        sitioDe(cursor) == sitio) {
        preeditEn = indiceEn(t, cursor);
        t.disposicion.setPreeditArea(preeditEn, preedicion_);
    }
    const qreal ancho = anchoDeFila();
    t.disposicion.beginLayout();
    if (larga) {
        // The rows the line was wrapped into, each exactly as many
        // characters as it holds.
        const TFilasLargas& filas = filasLargas(sitio.linea);
        const std::size_t base = documento_.texto().InicioDeLinea(sitio.linea);
        const std::size_t primera = sitio.trozo * kFilasPorTrozo;
        const std::size_t ultima = std::min(filas.size(), primera + kFilasPorTrozo);
        for (std::size_t f = primera; f < ultima; ++f) {
            const std::size_t fin = f + 1 < ultima ? base + filas[f + 1] : t.fin;
            const int desde = indiceEn(t, base + filas[f]);
            int columnas = indiceEn(t, fin) - desde;
            // The preedit takes up columns that the text itself doesn't have: a row of 80 with a
            // preedit of 3 needs 83. The last row also accepts a cursor standing at its very end,
            // which no later row would take.
            if (preeditEn >= desde && (preeditEn < desde + columnas || f + 1 == ultima)) {
                columnas += static_cast<int>(preedicion_.size());
            }
            QTextLine fila = t.disposicion.createLine();
            if (!fila.isValid()) {
                break;
            }
            // An empty row still asks for one column.
            fila.setNumColumns(std::max(columnas, 1), ancho);
            fila.setPosition(QPointF(0, t.alto));
            t.alto += fila.height();
        }
    } else {
        for (QTextLine fila = t.disposicion.createLine(); fila.isValid();
             fila = t.disposicion.createLine()) {
            fila.setLineWidth(ancho);
            fila.setPosition(QPointF(0, t.alto));
            t.alto += fila.height();
        }
    }
    t.disposicion.endLayout();
    return t;
}

std::optional<TVistaDeMemo::TSitio> TVistaDeMemo::sitioSiguiente(TSitio sitio) const {
    if (sitio.trozo + 1 < trozosDe(sitio.linea)) {
        return TSitio{sitio.linea, sitio.trozo + 1};
    }
    if (sitio.linea + 1 < documento_.texto().Lineas()) {
        return TSitio{sitio.linea + 1, 0};
    }
    return std::nullopt;
}

std::optional<TVistaDeMemo::TSitio> TVistaDeMemo::sitioAnterior(TSitio sitio) const {
    if (sitio.trozo > 0) {
        return TSitio{sitio.linea, sitio.trozo - 1};
    }
    if (sitio.linea > 0) {
        // Going back enters the previous line at its last chunk, which for a long line means that
        // all its rows must be known.
        return TSitio{sitio.linea - 1, trozosDe(sitio.linea - 1) - 1};
    }
    return std::nullopt;
}

TVistaDeMemo::TFila TVistaDeMemo::filaDe(std::size_t posicion) const {
    const TSitio sitio = sitioDe(posicion);
    const TTrozo& t = trozo(sitio);
    const QTextLine fila = t.disposicion.lineForTextPosition(indiceEn(t, posicion));
    // When Qt finds no row for the index, the last one is used, or 0 if there is none.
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
    // The start of the next wrapped row already counts as that row, so the last position in this
    // one is a character earlier: 159 when the next starts at 160. The last row of a line reaches
    // the line's end.
    const auto siguiente = filaSiguiente(fila);
    return siguiente && siguiente->sitio.linea == fila.sitio.linea
               ? documento_.caracterAnterior(inicioDeFila(*siguiente))
               : documento_.texto().FinDeLinea(fila.sitio.linea);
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
        // The row count of the chunk before is known only once it is laid out, so stepping back
        // may lay it out.
        return TFila{*anterior, std::max(0, trozo(*anterior).disposicion.lineCount() - 1)};
    }
    return std::nullopt;
}

TVistaDeMemo::TFila TVistaDeMemo::filaA(TFila fila, int filas, int* movidas) const {
    int hechas = 0;
    // Stops early at either end of the text. The count of steps made lets the caller tell that
    // from a full move.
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

int TVistaDeMemo::indiceEn(const TTrozo& t, std::size_t posicion) {
    // Positions outside the chunk are clamped to its ends; painting relies on this for a selection
    // that runs over several chunks.
    const std::size_t relativa = std::min(posicion, t.fin) - std::min(posicion, t.inicio);
    // An empty table means that each byte is shown as one unit, so offset and index are the same
    // number.
    if (t.muestra.desde.empty()) {
        return static_cast<int>(relativa);
    }
    // A position inside a character goes to the index after it: with the table {0, 1, 3}, offset 1
    // gives 1, while 2 and 3 both give 2.
    const auto donde = std::lower_bound(t.muestra.desde.begin(), t.muestra.desde.end(), relativa);
    return static_cast<int>(donde - t.muestra.desde.begin());
}

std::size_t TVistaDeMemo::byteEn(const TTrozo& t, int indice) {
    const auto i = static_cast<std::size_t>(std::max(0, indice));
    if (t.muestra.desde.empty()) {
        return t.inicio + std::min(i, t.fin - t.inicio);
    }
    // An index past the end gives the table's last entry: with {0, 1, 3}, index 5 gives offset 3.
    return t.inicio + t.muestra.desde[std::min(i, t.muestra.desde.size() - 1)];
}

qreal TVistaDeMemo::altoDe(TFila fila) const {
    const QTextLine linea = trozo(fila.sitio).disposicion.lineAt(fila.fila);
    return linea.isValid() ? linea.height() : QFontMetricsF(letra_).lineSpacing();
}

qreal TVistaDeMemo::anchoDeFila() const {
    // Never below 1, so that a view without a size yet can still be laid out.
    return std::max(1, tamano_.width() - 2 * kMargen);
}

qreal TVistaDeMemo::altoUtil() const {
    return std::max(1, tamano_.height() - kMargen);
}

int TVistaDeMemo::filasVisibles() const {
    return std::max(1, static_cast<int>(altoUtil() / QFontMetricsF(letra_).lineSpacing()));
}

int TVistaDeMemo::filasDePagina() const {
    // One row less than fits, so a page down leaves a row of the old page in sight.
    return std::max(1, filasVisibles() - 1);
}

std::size_t TVistaDeMemo::enFila(std::size_t desde, int filas, double& columna) const {
    const TFila actual = filaDe(desde);
    // A negative column means that none is set yet. It is then taken from the caret's x in pixels,
    // and a caller that passes the same variable again keeps it while crossing shorter rows.
    if (columna < 0) {
        const TTrozo& t = trozo(actual.sitio);
        columna = t.disposicion.lineAt(actual.fila).cursorToX(indiceEn(t, desde));
    }
    int movidas = 0;
    const TFila fila = filaA(actual, filas, &movidas);
    // With fewer rows left than asked for, the result is the very end or start of the text, not
    // the same column in the last row reached.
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
    const std::size_t inicio = inicioDeFila(filaDe(std::min(posicion, documento_.size())));
    // Bounded so that the view can't scroll past the point where the end of the text fills the
    // area.
    arriba_.mover(std::min(inicio, maximoArriba()));
}

// The earliest row from which the rest of the text fits wholly in the area.
std::size_t TVistaDeMemo::maximoArriba() const {
    TFila fila = filaDe(documento_.size());
    qreal alto = altoDe(fila);
    while (const auto anterior = filaAnterior(fila)) {
        alto += altoDe(*anterior);
        // With 100 pixels and rows of 18, five rows take 90 and a sixth would make 108, so the
        // fifth from the end is the limit. The last row is accepted even when it is taller than
        // the area.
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
    // A row cut off by the lower edge is counted whole.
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
    ponerArriba(inicioDeFila(filaA(filaDe(arriba()), filas)));
}

bool TVistaDeMemo::asegurarVisible(std::size_t posicion) {
    const TFila buscada = filaDe(posicion);
    const std::size_t inicio = inicioDeFila(buscada);
    const std::size_t antes = arriba();
    if (inicio < antes) {
        // A row above the top becomes the first one, so the view moves no further than it must.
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
        // Leaves the walk once the area is full, so a distant position costs no more than a screen
        // of rows.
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
    arriba_.mover(inicioDeFila(fila));
    // The top may come out unchanged, as when the row is already first and taller than the area by
    // itself; then nothing was scrolled.
    return arriba() != antes;
}

std::size_t TVistaDeMemo::posicionEn(QPoint punto) const {
    TFila fila = filaDe(arriba());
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
    // Looks through little more than a screen of rows. A position above the top or further below
    // isn't found and gets the rectangle at the upper left corner.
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
    // The text of one chunk, not of the whole line. Indices from indiceAlrededor() fit it when
    // both are given the same `posicion`.
    return trozo(sitioDe(posicion)).muestra.texto;
}

int TVistaDeMemo::indiceAlrededor(std::size_t posicion, std::size_t en) const {
    const TTrozo& t = trozo(sitioDe(posicion));
    return indiceEn(t, std::clamp(en, t.inicio, t.fin));
}

void TVistaDeMemo::pintar(QPainter& pintor, const QPalette& colores, bool conCursor,
                          std::optional<std::size_t> soltarEn) const {
    pintor.setPen(colores.color(QPalette::Text));
    const TFila primera = filaDe(arriba());
    TSitio sitio = primera.sitio;
    qreal y = kMargen;
    int desdeFila = primera.fila;
    const qreal bajo = tamano_.height();
    const std::size_t selDesde = documento_.inicioDeSeleccion();
    const std::size_t selHasta = documento_.finDeSeleccion();
    const std::size_t cursor = documento_.cursor();
    const TSitio sitioDelCursor = sitioDe(cursor);
    // The empty value is a filler; it is compared only when soltarEn is set.
    const TSitio sitioDeSoltar = soltarEn ? sitioDe(*soltarEn) : TSitio{};
    while (y < bajo) {
        const TTrozo& t = trozo(sitio);
        // Chunks are drawn whole, so the first is moved up until its top row meets the margin. If
        // that row is at y = 90 in its chunk, the origin is 4 - 90 = -86.
        const qreal arribaDelTrozo = desdeFila > 0 && desdeFila < t.disposicion.lineCount()
                                         ? t.disposicion.lineAt(desdeFila).y()
                                         : 0;
        const QPointF origen(kMargen, y - arribaDelTrozo);
        QList<QTextLayout::FormatRange> marcas;
        // Each chunk marks its own part of the selection, with both ends clamped to it by
        // indiceEn().
        if (selDesde < selHasta && selDesde <= t.fin && selHasta >= t.inicio) {
            QTextLayout::FormatRange marca;
            marca.start = indiceEn(t, selDesde);
            marca.length = indiceEn(t, selHasta) - marca.start;
            marca.format.setBackground(colores.brush(QPalette::Highlight));
            marca.format.setForeground(colores.brush(QPalette::HighlightedText));
            marcas.push_back(marca);
        }
        t.disposicion.draw(&pintor, origen, marcas, QRectF(0, 0, tamano_.width(), bajo));
        if (conCursor && sitio == sitioDelCursor) {
            // The caret stands after the preedit text, which is laid out at the cursor but is not
            // part of the document.
            t.disposicion.drawCursor(&pintor, origen, indiceEn(t, cursor) + preedicion_.size(), 1);
        }
        if (soltarEn && sitio == sitioDeSoltar) {
            t.disposicion.drawCursor(&pintor, origen, indiceEn(t, *soltarEn), 2);
        }
        // Only the part of the chunk below the top row takes up space on screen; later chunks
        // start at row 0 and count in full.
        y += t.alto - arribaDelTrozo;
        const auto siguiente = sitioSiguiente(sitio);
        if (!siguiente) {
            break;
        }
        sitio = *siguiente;
        desdeFila = 0;
    }
}

} // namespace tarvex::plataforma
