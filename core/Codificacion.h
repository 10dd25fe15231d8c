// How a memo shows its bytes: as UTF-8 when they are UTF-8 with at least
// one character beyond ASCII, as Windows-1252 otherwise. The bytes
// themselves never change by being shown.
#pragma once

namespace tarvex::core {

enum class TCodificacion { Ansi, Utf8 };

} // namespace tarvex::core
