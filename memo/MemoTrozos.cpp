// A memo view's layout cache: each line, or each piece of rows of a long
// one, laid out by Qt when it is first needed and kept for painting again,
// up to some hundreds, and where positions fall in a piece.
#include "memo/MemoVista.h"

#include "vcl/Letras.h"

#include <QTextOption>

#include <algorithm>

namespace tarvex::memo {
namespace {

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
        // Neighbouring symbols share one range, so symbols at 4, 5 and 9 give a range of two from
        // 4 and another of one at 9.
        if (!rangos.isEmpty() && rangos.back().start + rangos.back().length == i) {
            ++rangos.back().length;
            continue;
        }
        QTextLayout::FormatRange rango;
        rango.start = static_cast<int>(i);
        rango.length = 1;
        rango.format.setFont(vcl::letraDeSimbolos(letra));
        rangos.push_back(rango);
    }
    return rangos;
}

} // namespace

TVistaDeMemo::TSitio TVistaDeMemo::sitioDe(std::size_t posicion) const {
    const core::TTextoEnBytes& t = documento_.texto();
    TSitio sitio;
    sitio.linea = t.lineaDe(std::min(posicion, t.size()));
    if (esLarga(sitio.linea)) {
        const TFilasLargas& filas = filasLargas(sitio.linea);
        // The row is the last one that starts at or before the position. With rows starting at 0,
        // 80 and 160, position 80 belongs to the second. The first row starts at 0, so the
        // subtraction of one cannot go below zero.
        const auto relativa = static_cast<std::uint32_t>(
            std::min(posicion, t.finDeLinea(sitio.linea)) - t.inicioDeLinea(sitio.linea));
        const auto fila =
            static_cast<std::size_t>(std::upper_bound(filas.begin(), filas.end(), relativa) -
                                     filas.begin()) -
            1;
        sitio.trozo = fila / kFilasPorTrozo;
    }
    return sitio;
}

const TVistaDeMemo::TTrozo& TVistaDeMemo::trozo(TSitio sitio) const {
    // The lookup itself creates an empty entry, which the rest of the method fills.
    auto& guardado = trozos_[sitio];
    if (guardado) {
        return *guardado;
    }
    // When the cache is full everything is dropped, the entry just created included, so the lookup
    // starts over, once, in an empty map. A reference to a piece must therefore not be kept across
    // a call for another one.
    if (trozos_.size() > kTrozosGuardados) {
        trozos_.clear();
        return trozo(sitio);
    }
    guardado = std::make_unique<TTrozo>();
    TTrozo& t = *guardado;
    t.inicio = inicioDeTrozo(sitio.linea, sitio.trozo);
    t.fin = sitio.trozo + 1 < trozosDe(sitio.linea) ? inicioDeTrozo(sitio.linea, sitio.trozo + 1)
                                                    : documento_.texto().finDeLinea(sitio.linea);
    mostrar(documento_.extraer(t.inicio, t.fin), documento_.codificacion(), t.muestra);
    t.disposicion.setText(t.muestra.texto);
    t.disposicion.setFont(letra_);
    const bool larga = esLarga(sitio.linea);
    QTextOption opcion;
    // A long line's breaks are already decided by envolver, and each row is given its number of
    // characters; breaking anywhere keeps Qt from moving a break back to a word boundary.
    opcion.setWrapMode(larga ? QTextOption::WrapAnywhere
                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    opcion.setTabStopDistance(distanciaDeTab(letra_));
    t.disposicion.setTextOption(opcion);
    t.disposicion.setFormats(simbolos(t.muestra.texto, letra_));
    const std::size_t cursor = documento_.cursor();
    int preeditEn = -1;
    // The byte where one piece ends and the next begins lies within both, so sitioDe decides which
    // of them shows the composed text; otherwise it would appear twice.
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
        const std::size_t base = documento_.texto().inicioDeLinea(sitio.linea);
        const std::size_t primera = sitio.trozo * kFilasPorTrozo;
        const std::size_t ultima = std::min(filas.size(), primera + kFilasPorTrozo);
        for (std::size_t f = primera; f < ultima; ++f) {
            const std::size_t fin = f + 1 < ultima ? base + filas[f + 1] : t.fin;
            const int desde = indiceEn(t, base + filas[f]);
            int columnas = indiceEn(t, fin) - desde;
            // Qt counts the composed text among the columns, so its row must grow by as much or
            // its last characters would slip into the next row. The last row also takes it at its
            // very end. Without a composition the index is -1 and no row matches.
            if (preeditEn >= desde && (preeditEn < desde + columnas || f + 1 == ultima)) {
                columnas += static_cast<int>(preedicion_.size());
            }
            QTextLine fila = t.disposicion.createLine();
            if (!fila.isValid()) {
                break;
            }
            fila.setNumColumns(std::max(columnas, 1), ancho);
            // alto is the top of the row being placed and, after the last one, the height of the
            // whole piece, by which pintar moves down.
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
    if (sitio.linea + 1 < documento_.texto().lineas()) {
        return TSitio{sitio.linea + 1, 0};
    }
    return std::nullopt;
}

std::optional<TVistaDeMemo::TSitio> TVistaDeMemo::sitioAnterior(TSitio sitio) const {
    if (sitio.trozo > 0) {
        return TSitio{sitio.linea, sitio.trozo - 1};
    }
    if (sitio.linea > 0) {
        // Going back enters the previous line by its last piece, which may mean wrapping that line
        // first if it is long.
        return TSitio{sitio.linea - 1, trozosDe(sitio.linea - 1) - 1};
    }
    return std::nullopt;
}

int TVistaDeMemo::indiceEn(const TTrozo& t, std::size_t posicion) {
    // Positions outside the piece are clamped to its ends, which pintar relies on for selections
    // that span pieces: in a piece from 100 to 150, a selection from 40 to 120 runs from index 0
    // to 20 when each byte shows as one character.
    const std::size_t relativa = std::min(posicion, t.fin) - std::min(posicion, t.inicio);
    if (t.muestra.desde.empty()) {
        return static_cast<int>(relativa);
    }
    // desde holds the byte offset of each shown character, in order; when empty, bytes and
    // characters match one to one. With offsets 0, 1 and 3, byte 1 is index 1, and byte 2, inside
    // that character, gives index 2.
    const auto donde = std::lower_bound(t.muestra.desde.begin(), t.muestra.desde.end(), relativa);
    return static_cast<int>(donde - t.muestra.desde.begin());
}

std::size_t TVistaDeMemo::byteEn(const TTrozo& t, int indice) {
    // The way back from indiceEn: a negative index gives the start of the piece, and one past the
    // end gives the last offset known.
    const auto i = static_cast<std::size_t>(std::max(0, indice));
    if (t.muestra.desde.empty()) {
        return t.inicio + std::min(i, t.fin - t.inicio);
    }
    return t.inicio + t.muestra.desde[std::min(i, t.muestra.desde.size() - 1)];
}

} // namespace tarvex::memo
