/*
 * Derives the title purely by cutting the path's text, without touching the disk.
 */
#include "app/Titulo.h"

#include <algorithm>

namespace tarvex::app {

QString tituloDeAplicacion(const QString& rutaEjecutable) {
    QString nombre = rutaEjecutable;
    // Without a separator both searches give -1, so mid(0) keeps the whole name.
    const qsizetype barra =
        std::max(nombre.lastIndexOf(QChar('/')), nombre.lastIndexOf(QChar('\\')));
    nombre = nombre.mid(barra + 1);
    nombre.truncate(nombre.indexOf(QChar('.')) < 0 ? nombre.size() : nombre.indexOf(QChar('.')));
    return nombre.left(1) + nombre.mid(1).toLower();
}

} // namespace tarvex::app
