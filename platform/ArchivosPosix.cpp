/*
 * Writes output either through a QSaveFile or straight to an open descriptor. The constructor
 * chooses by what the path names, and Escribir and Terminar follow that choice. Terminar comes
 * last and once, since it commits the replacement or closes the descriptor.
 */
#include "Archivos.h"

#include "Ansi.h"
#include "Rutas.h"
#include "Sistema.h"

#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarvex::plataforma {

namespace {

// The folder entry behind an open descriptor, if it has one.
std::string nombreDe(int descriptor) {
    char enlace[64];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", descriptor);
    std::string ruta(PATH_MAX, '\0');
    const ssize_t n = ::readlink(enlace, ruta.data(), ruta.size());
    // readlink cuts a long path without saying so, so a full buffer counts as no name.
    if (n <= 0 || static_cast<std::size_t>(n) >= ruta.size()) {
        return {};
    }
    ruta.resize(static_cast<std::size_t>(n));
    static constexpr std::string_view kSinNombre = " (deleted)";
    // Linux adds this ending for a file without a folder entry, and a pipe's link does not start
    // with a slash.
    if (ruta.front() != '/' || ruta.ends_with(kSinNombre)) {
        return {};
    }
    return ruta;
}

} // namespace

// Qt's QSaveFile writes a regular file aside and renames it over the old
// one, keeping its permissions; anything else is written where it is.
struct TArchivoDeSalida::TEstado {
    std::unique_ptr<QSaveFile> reemplazo;
    // -1 while no descriptor is held, as when `reemplazo` is in use.
    int directo = -1;
};

TArchivoDeSalida::TArchivoDeSalida(const QString& ruta, TLector lector)
    : nombre_(qstringAAnsi(ruta)), estado_(std::make_unique<TEstado>()) {
    const std::string local = rutaDelSistema(ruta);
    struct stat datos {};
    // stat follows symbolic links, so a link to a device is treated as the device.
    const bool existe = !local.empty() && ::stat(local.c_str(), &datos) == 0;
    if (existe && S_ISDIR(datos.st_mode)) {
        throw core::EStreamError("Cannot create file " + nombre_);
    }
    if (existe && !S_ISREG(datos.st_mode)) {
        estado_->directo = core::sistema::abrir(local, true, lector == TLector::Esperar);
        if (estado_->directo < 0) {
            throw core::EStreamError("Cannot create file " + nombre_);
        }
        return;
    }
    estado_->reemplazo = std::make_unique<QSaveFile>(ruta);
    if (local.empty() || !estado_->reemplazo->open(QIODevice::WriteOnly)) {
        throw core::EStreamError("Cannot create file " + nombre_);
    }
    temporal_ = nombreDe(estado_->reemplazo->handle());
}

TArchivoDeSalida::~TArchivoDeSalida() {
    // Reached with an open descriptor only when Terminar did not run. A QSaveFile destroyed
    // without commit discards its copy by itself.
    if (estado_->directo >= 0) {
        core::sistema::cerrar(estado_->directo);
    }
}

void TArchivoDeSalida::Escribir(std::string_view bytes) {
    if (estado_->reemplazo) {
        const auto largo = static_cast<qint64>(bytes.size());
        // A short write counts as a failure too.
        if (estado_->reemplazo->write(bytes.data(), largo) != largo) {
            throw core::EStreamError("Stream write error");
        }
        return;
    }
    core::EscribirEn(estado_->directo, bytes);
}

void TArchivoDeSalida::Terminar() {
    if (estado_->reemplazo) {
        if (!estado_->reemplazo->commit()) {
            throw core::EStreamError("Stream write error");
        }
        // After the commit the copy no longer exists under that name, so there is nothing left to
        // remove.
        temporal_.clear();
        return;
    }
    // Given up before closing, so the destructor does not close the same number again if this
    // throws.
    const int descriptor = std::exchange(estado_->directo, -1);
    // On Linux an interrupted close has already released the descriptor, so EINTR is not taken as
    // a failed write.
    if (core::sistema::cerrar(descriptor) != 0 && errno != EINTR) {
        throw core::EStreamError("Stream write error");
    }
}

} // namespace tarvex::plataforma
