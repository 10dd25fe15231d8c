#include "Archivos.h"

namespace tarvex::plataforma {

void GuardarArchivo(const QString& ruta, std::string_view bytes) {
    TArchivoDeSalida archivo(ruta, TArchivoDeSalida::TLector::NoEsperar);
    archivo.Escribir(bytes);
    archivo.Terminar();
}

} // namespace tarvex::plataforma
