// File names and console text between Qt's strings and the spelling the
// system takes (see core/Sistema.h): the bytes of the locale on POSIX,
// UTF-8 on Windows. RutasPosix.cpp and RutasWindows.cpp give them for each.
#pragma once

#include <QString>

#include <string>

namespace tarvex::plataforma {

std::string rutaDelSistema(const QString& ruta);
QString rutaDeQt(const std::string& ruta);
// Text for the terminal or console, as core::sistema::prepararConsola left it.
std::string textoParaConsola(const QString& texto);

} // namespace tarvex::plataforma
