#include "Archivos.h"

#include "Ansi.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex::plataforma {
namespace {

std::string mensajeDeEntradaSalida(int codigo) {
    switch (codigo) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(codigo);
    }
}

constexpr char kFinDeArchivo = 26;

} // namespace

EInOutError::EInOutError(int codigo)
    : std::runtime_error(mensajeDeEntradaSalida(codigo)), ErrorCode(codigo) {}

int codigoDeError(int numeroDeError) noexcept {
    switch (numeroDeError) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return numeroDeError;
    }
}

TArchivoDeTexto::TArchivoDeTexto(const QString& ruta) {
    const QByteArray nombre = QFile::encodeName(ruta);
    if (nombre.isEmpty()) {
        throw EInOutError(2);
    }
    descriptor_ = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) {
        throw EInOutError(codigoDeError(errno));
    }
    struct stat datos {};
    if (::fstat(descriptor_, &datos) != 0 || S_ISDIR(datos.st_mode)) {
        const int codigo = S_ISDIR(datos.st_mode) ? 5 : codigoDeError(errno);
        ::close(descriptor_);
        throw EInOutError(codigo);
    }
}

TArchivoDeTexto::~TArchivoDeTexto() {
    ::close(descriptor_);
}

std::string TArchivoDeTexto::LeerTodo() {
    // Read straight into the result, sized by the file as it stands; a file
    // that grows meanwhile still comes in whole.
    std::string bytes;
    struct stat datos {};
    const std::size_t previsto = ::fstat(descriptor_, &datos) == 0 && datos.st_size > 0
                                     ? static_cast<std::size_t>(datos.st_size)
                                     : 0;
    bytes.resize(previsto + 1);
    std::size_t leidos = 0;
    for (;;) {
        if (leidos == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = ::read(descriptor_, bytes.data() + leidos, bytes.size() - leidos);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw EInOutError(codigoDeError(errno));
        }
        if (n == 0) {
            bytes.resize(leidos);
            return bytes;
        }
        leidos += static_cast<std::size_t>(n);
    }
}

std::optional<std::string_view> ultimaLineaDeTexto(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find(kFinDeArchivo));
    if (bytes.empty()) {
        return std::nullopt;
    }
    // The break that ends the text, if any, closes the last line; nothing
    // after it is read.
    std::size_t fin = bytes.size();
    if (bytes.back() == '\n' && bytes.size() >= 2 && bytes[bytes.size() - 2] == '\r') {
        fin -= 2;
    } else if (bytes.back() == '\r') {
        fin -= 1;
    }
    const std::size_t cr = fin == 0 ? std::string_view::npos : bytes.rfind('\r', fin - 1);
    std::size_t inicio = cr == std::string_view::npos ? 0 : cr + 1;
    if (inicio < fin && bytes[inicio] == '\n' && cr != std::string_view::npos) {
        ++inicio;
    }
    return bytes.substr(inicio, fin - std::min(inicio, fin));
}

void GuardarArchivo(const QString& ruta, std::string_view bytes) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        throw EStreamError("Cannot create file " + qstringAAnsi(ruta));
    }
    const auto largo = static_cast<qint64>(bytes.size());
    if (archivo.write(bytes.data(), largo) != largo || !archivo.commit()) {
        archivo.cancelWriting();
        throw EStreamError("Stream write error");
    }
}

} // namespace tarvex::plataforma
