#include "rtl/Rutas.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarvex::rtl {

std::string rutaDelSistema(const QString& ruta) {
    return ruta.toStdString();
}

QString rutaDeQt(const std::string& ruta) {
    return QString::fromStdString(ruta);
}

// With the system's separators, as Windows users read a path.
QString rutaLegible(const QString& ruta) {
    return QDir::toNativeSeparators(ruta);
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

QString carpetaInicial() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace tarvex::rtl
