// Writing a file so that a failure never leaves it half written.
#pragma once

#include "core/EntradaSalida.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace tarvex::rtl {

// A file that was not to be replaced was there; the message names it.
class EYaExiste : public core::EStreamError {
public:
    explicit EYaExiste(const std::string& nombre) : core::EStreamError("File exists: " + nombre) {}
};

// A file being written whole. A regular file (or a new one) is written to a
// copy beside it, which replaces it only once every byte is written, synced
// to disk and closed without an error, keeping its permissions; until then,
// and after any failure, the file stays as it was and the copy goes. A
// signal that ends the program (interrupt, termination, hang-up) takes the
// copy with it too. The copy's name is short and of one length, so that any
// name the system takes can be written. Saved through a symbolic link, even
// one that names no file yet, the file the link names is written and the
// link stays. A FIFO, a device or a socket is not a file to replace:
// it is written directly, as cp does. A folder cannot be written. Failures
// throw EStreamError "Cannot create file <ruta>" or "Stream write error".
// ArchivosPosix.cpp and ArchivosWindows.cpp do this each on its own system:
// on Windows the replacement keeps the file's attributes, and the copy goes
// with the program however it ends.
class TArchivoDeSalida {
public:
    // Whether opening a FIFO waits for a reader to come, as a command-line
    // tool does, or fails at once when there is none, as a window must.
    enum class TLector { Esperar, NoEsperar };
    // Whether a file that is there already is replaced, or left as it is
    // (EYaExiste), even when it comes while this one is being written.
    enum class TReemplazo { Si, No };

    TArchivoDeSalida(const QString& ruta, TLector lector, TReemplazo reemplazo = TReemplazo::Si);
    // Without `terminar`, a file being replaced is left as it was.
    ~TArchivoDeSalida();
    TArchivoDeSalida(const TArchivoDeSalida&) = delete;
    TArchivoDeSalida& operator=(const TArchivoDeSalida&) = delete;

    void escribir(std::string_view bytes);
    void terminar();

private:
    struct TEstado; // the file being written, as the system keeps it
    std::string nombre_;
    TReemplazo reemplazo_;
    std::unique_ptr<TEstado> estado_;
};

// Writes `bytes` to `ruta` as above, never waiting for a FIFO's reader.
void guardarArchivo(const QString& ruta, std::string_view bytes);

} // namespace tarvex::rtl
