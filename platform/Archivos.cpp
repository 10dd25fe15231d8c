/*
 * Writes everything through one TArchivoDeSalida, whose last step puts the new file in place.
 */
#include "Archivos.h"

namespace tarvex::plataforma {

void guardarArchivo(const QString& ruta, std::string_view bytes) {
    TArchivoDeSalida archivo(ruta, TArchivoDeSalida::TLector::NoEsperar);
    archivo.escribir(bytes);
    archivo.terminar();
}

} // namespace tarvex::plataforma
