#include "lote/Nombres.h"

#include <algorithm>

namespace tarvex::lote {

namespace {
const QString kCod = QStringLiteral(".cod");
const QString kTxt = QStringLiteral(".txt");
} // namespace

QString nombreDeResultado(const QString& fuente, TSentido sentido) {
    if (sentido == TSentido::Codificar) {
        return fuente + kCod;
    }
    // Only a name with more than the suffix loses it: ".cod" alone is a
    // hidden file's whole name.
    const qsizetype barra = std::max(fuente.lastIndexOf(u'/'), fuente.lastIndexOf(u'\\'));
    const qsizetype propio = fuente.size() - barra - 1;
    if (propio > kCod.size() && fuente.endsWith(kCod, Qt::CaseInsensitive)) {
        return fuente.chopped(kCod.size());
    }
    return fuente + kTxt;
}

} // namespace tarvex::lote
