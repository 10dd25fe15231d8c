#include "Rutas.h"

#include <QFileInfo>

namespace tarvex::plataforma {

std::string rutaDelSistema(const QString& ruta) {
    return ruta.toStdString();
}

QString rutaDeQt(const std::string& ruta) {
    return QString::fromStdString(ruta);
}

QString rutaLegible(const QString& ruta) {
    return ruta;
}

QString rutaDeUrl(const QUrl& url) {
    return url.toLocalFile();
}

bool existeRuta(const QString& ruta) {
    return QFileInfo::exists(ruta);
}

// The console shows UTF-8 once the program has prepared it.
std::string textoParaConsola(const QString& texto) {
    return texto.toStdString();
}

} // namespace tarvex::plataforma
