#include "vcl/Parada.h"

namespace tarvex::vcl {

QPixmap senalDeParada(int /*lado*/, qreal /*escala*/) {
    return QPixmap();
}

} // namespace tarvex::vcl
