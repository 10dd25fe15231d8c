#include "Rutas.h"

namespace tarvex::plataforma {

std::string rutaDelSistema(const QString& ruta) {
    return ruta.toStdString();
}

QString rutaDeQt(const std::string& ruta) {
    return QString::fromStdString(ruta);
}

// The console shows UTF-8 once the program has prepared it.
std::string textoParaConsola(const QString& texto) {
    return texto.toStdString();
}

} // namespace tarvex::plataforma
