// How a memo's view paints the rows on screen: the text, the selection,
// what an input method composes, the caret and where a drag would drop.
#include "memo/MemoVista.h"

#include <QPainter>

#include <algorithm>

namespace tarvex::memo {

void TVistaDeMemo::pintar(QPainter& pintor, const QPalette& colores, bool conCursor,
                          std::optional<std::size_t> soltarEn) const {
    pintor.setPen(colores.color(QPalette::Text));
    // A piece is drawn whole from where it starts: the rows above the
    // first one on screen would otherwise show their feet in the margin.
    pintor.setClipRect(QRectF(0, kMargen, tamano_.width(), tamano_.height() - kMargen));
    const TFila primera = filaDe(arriba());
    TSitio sitio = primera.sitio;
    qreal y = kMargen;
    int desdeFila = primera.fila;
    const qreal bajo = tamano_.height();
    const std::size_t selDesde = documento_.inicioDeSeleccion();
    const std::size_t selHasta = documento_.finDeSeleccion();
    const std::size_t cursor = documento_.cursor();
    const TSitio sitioDelCursor = sitioDe(cursor);
    const TSitio sitioDeSoltar = soltarEn ? sitioDe(*soltarEn) : TSitio{};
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
        t.disposicion.draw(&pintor, origen, marcas, QRectF(0, 0, tamano_.width(), bajo));
        if (conCursor && sitio == sitioDelCursor) {
            t.disposicion.drawCursor(&pintor, origen, indiceEn(t, cursor) + preedicion_.size(), 1);
        }
        if (soltarEn && sitio == sitioDeSoltar) {
            t.disposicion.drawCursor(&pintor, origen, indiceEn(t, *soltarEn), 2);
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

} // namespace tarvex::memo
