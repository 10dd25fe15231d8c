/*
 * Paths go through QFile's file-name encoding and console text through toLocal8Bit; characters the
 * encoding lacks do not come back.
 */
#include "Rutas.h"

#include <QFile>

namespace tarvex::plataforma {

std::string rutaDelSistema(const QString& ruta) {
    return QFile::encodeName(ruta).toStdString();
}

QString rutaDeQt(const std::string& ruta) {
    return QFile::decodeName(QByteArray::fromStdString(ruta));
}

std::string textoParaConsola(const QString& texto) {
    return texto.toLocal8Bit().toStdString();
}

} // namespace tarvex::plataforma
