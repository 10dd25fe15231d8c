#include "Archivos.h"

#include "Ansi.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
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
    if (n <= 0 || static_cast<std::size_t>(n) >= ruta.size()) {
        return {};
    }
    ruta.resize(static_cast<std::size_t>(n));
    static constexpr std::string_view kSinNombre = " (deleted)";
    if (ruta.front() != '/' || ruta.ends_with(kSinNombre)) {
        return {};
    }
    return ruta;
}

} // namespace

TArchivoDeSalida::TArchivoDeSalida(const QString& ruta, TLector lector)
    : nombre_(qstringAAnsi(ruta)) {
    const QByteArray local = QFile::encodeName(ruta);
    struct stat datos {};
    const bool existe = !local.isEmpty() && ::stat(local.constData(), &datos) == 0;
    if (existe && S_ISDIR(datos.st_mode)) {
        throw core::EStreamError("Cannot create file " + nombre_);
    }
    if (existe && !S_ISREG(datos.st_mode)) {
        directo_ = core::AbrirDescriptor(local.constData(), O_WRONLY, lector == TLector::Esperar);
        if (directo_ < 0) {
            throw core::EStreamError("Cannot create file " + nombre_);
        }
        return;
    }
    reemplazo_ = std::make_unique<QSaveFile>(ruta);
    if (local.isEmpty() || !reemplazo_->open(QIODevice::WriteOnly)) {
        throw core::EStreamError("Cannot create file " + nombre_);
    }
    temporal_ = nombreDe(reemplazo_->handle());
}

TArchivoDeSalida::~TArchivoDeSalida() {
    if (directo_ >= 0) {
        ::close(directo_);
    }
}

void TArchivoDeSalida::Escribir(std::string_view bytes) {
    if (reemplazo_) {
        const auto largo = static_cast<qint64>(bytes.size());
        if (reemplazo_->write(bytes.data(), largo) != largo) {
            throw core::EStreamError("Stream write error");
        }
        return;
    }
    core::EscribirEn(directo_, bytes);
}

void TArchivoDeSalida::Terminar() {
    if (reemplazo_) {
        if (!reemplazo_->commit()) {
            throw core::EStreamError("Stream write error");
        }
        temporal_.clear();
        return;
    }
    const int descriptor = std::exchange(directo_, -1);
    if (::close(descriptor) != 0 && errno != EINTR) {
        throw core::EStreamError("Stream write error");
    }
}

void GuardarArchivo(const QString& ruta, std::string_view bytes) {
    TArchivoDeSalida archivo(ruta, TArchivoDeSalida::TLector::NoEsperar);
    archivo.Escribir(bytes);
    archivo.Terminar();
}

} // namespace tarvex::plataforma
