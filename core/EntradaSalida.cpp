#include "core/EntradaSalida.h"

#include "core/Sistema.h"

#include <algorithm>
#include <cerrno>

namespace tarvex::core {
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

} // namespace

EInOutError::EInOutError(int codigo)
    : std::runtime_error(mensajeDeEntradaSalida(codigo)), ErrorCode(codigo) {}

EInOutError::EInOutError(int codigo, const std::string& mensaje)
    : std::runtime_error(mensaje), ErrorCode(codigo) {}

EInOutError EInOutError::delSistema(int numeroDeError) {
    switch (numeroDeError) {
    case ENOENT:
        return EInOutError(2);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return EInOutError(3);
    case EMFILE:
    case ENFILE:
        return EInOutError(4);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return EInOutError(5);
    case ENOSPC:
#ifdef EDQUOT // not on Windows
    case EDQUOT:
#endif
        return EInOutError(101);
    default:
        // The number is the system's own, which may well equal one of the
        // classic codes above without meaning the same.
        return EInOutError(numeroDeError, "I/O error " + std::to_string(numeroDeError));
    }
}

TArchivoDeTexto::TArchivoDeTexto(const std::string& ruta, TClase clase) {
    if (ruta.empty()) {
        throw EInOutError(2);
    }
    descriptor_ = sistema::abrir(ruta, false, clase == TClase::Cualquiera);
    if (descriptor_ < 0) {
        throw EInOutError::delSistema(errno);
    }
    const sistema::TClaseDeArchivo es = sistema::clase(descriptor_);
    if (es == sistema::TClaseDeArchivo::Desconocida || es == sistema::TClaseDeArchivo::Carpeta) {
        const EInOutError fallo = es == sistema::TClaseDeArchivo::Carpeta
                                      ? EInOutError(5)
                                      : EInOutError::delSistema(errno);
        sistema::cerrar(descriptor_);
        throw fallo;
    }
    if (clase == TClase::SoloNormal && es != sistema::TClaseDeArchivo::Normal) {
        sistema::cerrar(descriptor_);
        throw EStreamError("Cannot open file " + ruta);
    }
}

TArchivoDeTexto::~TArchivoDeTexto() {
    sistema::cerrar(descriptor_);
}

std::string TArchivoDeTexto::leerTodo(std::size_t hasta, std::size_t holgura,
                                      const TAvanceDeLectura& avance) {
    std::string bytes;
    leerTodoEn(bytes, tamano(), hasta, holgura, avance);
    return bytes;
}

void TArchivoDeTexto::leerTodoEn(std::string& bytes, std::size_t previsto, std::size_t hasta,
                                 std::size_t holgura, const TAvanceDeLectura& avance) {
    // Pieces small enough for whoever waits to hear how it goes, and for
    // one who looks at each as it comes to find it still in the cache.
    constexpr std::size_t kPieza = std::size_t{1} << 20;
    // Read straight into the result, sized by the file as it stands, and a
    // byte more to tell a file that grew meanwhile, which still comes in
    // whole, up to the limit.
    bytes.clear();
    if (hasta == 0) {
        return;
    }
    previsto = std::min(previsto, hasta - 1);
    bytes.reserve(previsto + 1 + holgura);
    sistema::pedirPaginasGrandes(bytes.data(), previsto);
    // Room for the next piece is made just before it is read, so that the
    // zeros std::string writes there are still in the cache when the read
    // replaces them. Beyond the size foreseen the room doubles, and may
    // move.
    const auto largoPara = [&](std::size_t leidos) {
        if (leidos < bytes.size() || leidos == hasta) {
            return bytes.size();
        }
        return leidos <= previsto ? leidos + std::min(kPieza, previsto + 1 - leidos)
                                  : std::min(std::max(leidos * 2, kPieza), hasta);
    };
    std::size_t leidos = 0;
    while (leidos < hasta) {
        bytes.resize(largoPara(leidos));
        const std::size_t n = leer(bytes.data() + leidos, std::min(bytes.size() - leidos, kPieza));
        if (n == 0) {
            break;
        }
        leidos += n;
        if (avance) {
            avance(std::string_view(bytes.data(), leidos), largoPara(leidos));
        }
    }
    bytes.resize(leidos);
}

std::size_t TArchivoDeTexto::tamano() const {
    std::size_t tamano = 0;
    sistema::clase(descriptor_, &tamano);
    return tamano;
}

std::size_t TArchivoDeTexto::leer(char* destino, std::size_t cuanto) {
    return leerDe(descriptor_, destino, cuanto);
}

void escribirEn(int descriptor, std::string_view bytes) {
    for (std::size_t hecho = 0; hecho < bytes.size();) {
        const long long n =
            sistema::escribir(descriptor, bytes.data() + hecho, bytes.size() - hecho);
        if (n < 0 && errno != EINTR) {
            throw EStreamError("Stream write error");
        }
        hecho += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

std::size_t leerDe(int descriptor, char* destino, std::size_t cuanto) {
    for (;;) {
        const long long n = sistema::leer(descriptor, destino, cuanto);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            throw EInOutError::delSistema(errno);
        }
    }
}

} // namespace tarvex::core
