/*
 * Writes all the bytes through one TArchivoDeSalida; until terminar succeeds, a regular file keeps
 * its old content.
 */
#include "rtl/Archivos.h"

namespace tarvex::rtl {

void guardarArchivo(const QString& ruta, std::string_view bytes) {
    TArchivoDeSalida archivo(ruta, TArchivoDeSalida::TLector::NoEsperar);
    archivo.escribir(bytes);
    archivo.terminar();
}

} // namespace tarvex::rtl
