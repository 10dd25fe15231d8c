// Writing a file so that a failure never leaves it half written.
#pragma once

#include "EntradaSalida.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace tarvex::plataforma {

// A file being written whole. A regular file (or a new one) is replaced only
// once every byte is written and on disk, keeping its permissions; until
// then it stays as it was. A FIFO, a device or a socket is not a file to
// replace: it is written directly, as cp does. A folder cannot be written.
// Failures throw EStreamError "Cannot create file <ruta>" or "Stream write
// error". ArchivosPosix.cpp and ArchivosWindows.cpp do this each on its own
// system: on Windows the replacement keeps the file's attributes, and the
// half-written copy goes with the program however it ends.
class TArchivoDeSalida {
public:
    // Whether opening a FIFO waits for a reader to come, as a command-line
    // tool does, or fails at once when there is none, as a window must.
    enum class TLector { Esperar, NoEsperar };

    TArchivoDeSalida(const QString& ruta, TLector lector);
    // Without `Terminar`, a file being replaced is left as it was.
    ~TArchivoDeSalida();
    TArchivoDeSalida(const TArchivoDeSalida&) = delete;
    TArchivoDeSalida& operator=(const TArchivoDeSalida&) = delete;

    void Escribir(std::string_view bytes);
    void Terminar();

    // The name of the half-written copy while it has one in the folder (the
    // system may keep it nameless until the end), for removing it when the
    // program is stopped by a signal; empty otherwise.
    const std::string& Temporal() const { return temporal_; }

private:
    struct TEstado; // the file being written, as the system keeps it
    std::string nombre_;
    std::unique_ptr<TEstado> estado_;
    std::string temporal_;
};

// Writes `bytes` to `ruta` as above, never waiting for a FIFO's reader.
void GuardarArchivo(const QString& ruta, std::string_view bytes);

} // namespace tarvex::plataforma
