// File names and console text between Qt's strings and the spelling the
// system takes (see core/Sistema.h): the name's own bytes on POSIX, which
// go through a QString and back unchanged, UTF-8 on Windows. RutasPosix.cpp and RutasWindows.cpp
// give them for each.
#pragma once

#include <QString>
#include <QUrl>

#include <string>

namespace tarvex::rtl {

std::string rutaDelSistema(const QString& ruta);
QString rutaDeQt(const std::string& ruta);
// A name as a person can read it: on POSIX a byte that is not UTF-8 shows
// as U+FFFD, on Windows the separators are backslashes.
QString rutaLegible(const QString& ruta);
// The local file a URL names (as a drop carries it), with the name's own
// bytes on POSIX, which Qt's decoding would lose where they are not UTF-8.
QString rutaDeUrl(const QUrl& url);
// Whether something has the name.
bool existeRuta(const QString& ruta);
// Where the open and save dialogs start before any file was opened or
// saved: the folder the program was started in on POSIX, as a terminal
// user expects, the user's Documents on Windows, never the program's own.
QString carpetaInicial();
// Text for the terminal or console, as core::sistema::prepararConsola left it.
std::string textoParaConsola(const QString& texto);

} // namespace tarvex::rtl
