// Writing a file so that a failure never leaves it half written.
#pragma once

#include "EntradaSalida.h"

#include <QString>

#include <string_view>

namespace tarvex::plataforma {

// Writes `bytes` to `ruta`, replacing the file only once every byte is
// written. Throws EStreamError "Cannot create file <ruta>" or
// "Stream write error"; either way an existing file is left as it was.
void GuardarArchivo(const QString& ruta, std::string_view bytes);

} // namespace tarvex::plataforma
