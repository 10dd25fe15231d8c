// Which language the user's locale asks for, for the texts that the
// programs print on a terminal (their help), as the manual pages follow it:
// Spanish for a Spanish locale, English otherwise. The windows always speak
// Spanish.
#pragma once

namespace tarvex::core {

// On Linux from LC_ALL, LC_MESSAGES and LANG, the first that is set, as the
// C library reads them for messages (IdiomaPosix.cpp); on Windows from the
// language the user chose for Windows (IdiomaWindows.cpp).
bool enEspanol();

} // namespace tarvex::core
