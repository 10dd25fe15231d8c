#include "Parada.h"

namespace tarvex::plataforma {

QPixmap senalDeParada(int /*lado*/, qreal /*escala*/) {
    return QPixmap();
}

} // namespace tarvex::plataforma
