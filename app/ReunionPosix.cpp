// Every Linux file manager hands all the selected files to one start
// (%F): there is nothing to gather.
#include "app/Reunion.h"

namespace tarvex::app {

struct TReunion::TEstado {};

TReunion::TReunion(lote::TSentido /*sentido*/) {}

TReunion::~TReunion() = default;

bool TReunion::entregar(const QStringList& /*archivos*/) {
    return false;
}

void TReunion::escuchar() {}

QStringList TReunion::tomar() {
    return {};
}

QStringList TReunion::cerrar() {
    return {};
}

} // namespace tarvex::app
