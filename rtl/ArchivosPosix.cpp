#include "rtl/Archivos.h"

#include "core/Senales.h"
#include "core/Sistema.h"
#include "rtl/Ansi.h"
#include "rtl/Rutas.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarvex::rtl {

namespace {

// The named copies being written, where a signal handler can reach them. A
// handler only reads a name marked in use, and a name is written only while
// its slot is free.
struct TCopiaAnotada {
    std::atomic<bool> enUso{false};
    std::array<char, PATH_MAX> nombre{};
};
std::array<TCopiaAnotada, 32> copias; // as many as saves may run at once

// The handlers are in while some copy has a name, put in and taken out by
// whichever thread writes; `mutexCopias` keeps that count and the slots.
std::mutex mutexCopias;
std::size_t anotadas = 0;
core::TManejadores& manejadores() {
    static core::TManejadores m;
    return m;
}

// Removes every named copy, then ends as the signal would have ended the
// program.
void alTerminar(int senal) {
    for (TCopiaAnotada& c : copias) {
        if (c.enUso.load(std::memory_order_acquire)) {
            ::unlink(c.nombre.data());
        }
    }
    core::terminarComo(senal);
}

TCopiaAnotada* anotar(const std::string& nombre) {
    if (nombre.size() >= PATH_MAX) {
        return nullptr;
    }
    const std::lock_guard cerrojo(mutexCopias);
    for (TCopiaAnotada& c : copias) {
        if (!c.enUso.load(std::memory_order_relaxed)) {
            std::memcpy(c.nombre.data(), nombre.c_str(), nombre.size() + 1);
            c.enUso.store(true, std::memory_order_release);
            if (anotadas++ == 0) {
                for (const int senal : core::senalesDeFin()) {
                    manejadores().poner(senal, alTerminar);
                }
            }
            return &c;
        }
    }
    return nullptr;
}

void olvidar(TCopiaAnotada* copia) {
    if (copia == nullptr) {
        return;
    }
    const std::lock_guard cerrojo(mutexCopias);
    copia->enUso.store(false, std::memory_order_release);
    if (--anotadas == 0) {
        manejadores().soltar([] {});
    }
}

std::string carpetaDe(const std::string& ruta) {
    const std::size_t barra = ruta.rfind('/');
    return barra == std::string::npos ? "." : barra == 0 ? "/" : ruta.substr(0, barra);
}

// A name for the copy in the folder of `destino` that nothing else is likely
// to have. It is as long whatever the file's name, so that a name the system
// takes is never refused for its copy's.
std::string nombreDeCopia(const std::string& destino) {
    static constexpr std::string_view kLetras =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand azar(std::random_device{}());
    std::string nombre = carpetaDe(destino) + "/.tarvex-";
    for (int i = 0; i < 8; ++i) {
        nombre += kLetras[azar() % kLetras.size()];
    }
    return nombre;
}

// Where a chain of symbolic links ends: the first name that is not a link,
// whether or not a file has it yet, as writing through the links would find
// it. Nothing for a chain that does not end.
std::optional<std::string> finDeEnlaces(std::string ruta) {
    for (int salto = 0; salto < 40; ++salto) {
        struct stat datos {};
        if (::lstat(ruta.c_str(), &datos) != 0 || !S_ISLNK(datos.st_mode)) {
            return ruta;
        }
        std::string enlace(PATH_MAX, '\0');
        const ssize_t largo = ::readlink(ruta.c_str(), enlace.data(), enlace.size());
        if (largo <= 0 || largo >= PATH_MAX) {
            return std::nullopt;
        }
        enlace.resize(static_cast<std::size_t>(largo));
        ruta = enlace.front() == '/' ? enlace : carpetaDe(ruta) + '/' + enlace;
    }
    return std::nullopt;
}

// A sync the file system does not offer (some FUSE and network mounts) is no
// failure; an I/O error, a full disk or a quota is.
bool sincronizado(int descriptor) {
    return ::fdatasync(descriptor) == 0 || errno == EINVAL || errno == ENOSYS ||
           errno == EOPNOTSUPP;
}

// Where the system shows a nameless file by its descriptor, to link it.
std::string enlaceDe(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// The new name on disk, where the folder can be synced.
void sincronizarCarpeta(const std::string& archivo) {
    const int carpeta = ::open(carpetaDe(archivo).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        ::fsync(carpeta);
        ::close(carpeta);
    }
}

} // namespace

// A regular file is written to a nameless copy in its folder where the
// system offers one (O_TMPFILE), given a name only to be renamed over the
// file; elsewhere to a named copy from the start. Anything else is written
// where it is.
struct TArchivoDeSalida::TEstado {
    int descriptor = -1;
    bool directo = false;
    std::string destino;
    std::string copia; // the copy's name, once it has one
    TCopiaAnotada* anotada = nullptr;
    bool existia = false;
    mode_t permisos = 0;
    off_t escrito = 0; // how much of the copy is written

    ~TEstado() { descartar(); }

    void nombrar(std::string nombre) {
        copia = std::move(nombre);
        anotada = anotar(copia);
    }
    // The name goes, and the copy stays where it is (it is not ours, or it
    // is already in place).
    void soltarNombre() noexcept {
        copia.clear();
        olvidar(std::exchange(anotada, nullptr));
    }
    // The copy takes the file's name only if no file has it: a link fails where
    // a rename would replace.
    void ponerSinReemplazar(const std::string& nombre) {
        int puesto = 0;
        if (copia.empty()) {
            puesto = ::linkat(AT_FDCWD, enlaceDe(descriptor).c_str(), AT_FDCWD, destino.c_str(),
                              AT_SYMLINK_FOLLOW);
        } else {
            puesto = ::link(copia.c_str(), destino.c_str());
        }
        const int error = errno;
        const bool cerrado = ::close(std::exchange(descriptor, -1)) == 0 || errno == EINTR;
        if (puesto != 0) {
            descartar();
            if (error == EEXIST) {
                throw EYaExiste(nombre);
            }
            throw core::EStreamError("Stream write error");
        }
        descartar(); // the copy's own name goes; the file keeps its
        if (!cerrado) {
            ::unlink(destino.c_str());
            throw core::EStreamError("Stream write error");
        }
        sincronizarCarpeta(destino);
    }

    void descartar() noexcept {
        if (descriptor >= 0) {
            ::close(std::exchange(descriptor, -1));
        }
        if (!copia.empty()) {
            ::unlink(copia.c_str());
        }
        soltarNombre();
    }
};

TArchivoDeSalida::TArchivoDeSalida(const QString& ruta, TLector lector, TReemplazo reemplazo)
    : nombre_(qstringAAnsi(rutaLegible(ruta))), reemplazo_(reemplazo),
      estado_(std::make_unique<TEstado>()) {
    TEstado& e = *estado_;
    const auto noSePuede = [this] { return core::EStreamError("Cannot create file " + nombre_); };
    const std::string nombre = rutaDelSistema(ruta);
    if (nombre.empty() || nombre.find('\0') != std::string::npos) {
        throw noSePuede();
    }
    // Saved through a symbolic link, the file it names is the one written;
    // the link stays a link.
    std::optional<std::string> destino = finDeEnlaces(nombre);
    if (!destino) {
        throw noSePuede();
    }
    e.destino = std::move(*destino);
    struct stat datos {};
    e.existia = ::stat(e.destino.c_str(), &datos) == 0;
    if (!e.existia && errno == ENAMETOOLONG) {
        throw noSePuede();
    }
    if (e.existia && reemplazo == TReemplazo::No) {
        throw EYaExiste(nombre_);
    }
    if (e.existia && S_ISDIR(datos.st_mode)) {
        throw noSePuede();
    }
    if (e.existia && !S_ISREG(datos.st_mode)) {
        e.directo = true;
        e.descriptor = core::sistema::abrir(e.destino, true, lector == TLector::Esperar);
        if (e.descriptor < 0) {
            throw noSePuede();
        }
        return;
    }
    e.permisos = datos.st_mode & 07777;
    e.descriptor = ::open(carpetaDe(e.destino).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // The name is known to the signal handler before the copy exists, so
    // that no signal finds a copy it cannot remove.
    for (int intento = 0; e.descriptor < 0 && intento < 100; ++intento) {
        e.nombrar(nombreDeCopia(e.destino));
        e.descriptor = ::open(e.copia.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (e.descriptor < 0) {
            const int error = errno;
            e.soltarNombre(); // not ours to remove
            if (error != EEXIST) {
                break;
            }
        }
    }
    if (e.descriptor < 0) {
        throw noSePuede();
    }
}

TArchivoDeSalida::~TArchivoDeSalida() = default;

// The disk starts on each piece as soon as it is written, so that the sync
// at the end waits only for the last ones: a save then takes about what
// writing the bytes takes, not that and the whole flush after it.
void TArchivoDeSalida::escribir(std::string_view bytes) {
    TEstado& e = *estado_;
    constexpr std::size_t kPieza = std::size_t{8} << 20;
    while (!bytes.empty()) {
        const std::string_view pieza = bytes.substr(0, kPieza);
        core::escribirEn(e.descriptor, pieza);
#ifdef __linux__
        if (!e.directo) {
            // Only a hint: what fails here fails again in the sync, which
            // reports it.
            ::sync_file_range(e.descriptor, e.escrito, static_cast<off_t>(pieza.size()),
                              SYNC_FILE_RANGE_WRITE);
        }
#endif
        e.escrito += static_cast<off_t>(pieza.size());
        bytes.remove_prefix(pieza.size());
    }
}

void TArchivoDeSalida::terminar() {
    TEstado& e = *estado_;
    if (e.directo) {
        if (core::sistema::cerrar(std::exchange(e.descriptor, -1)) != 0 && errno != EINTR) {
            throw core::EStreamError("Stream write error");
        }
        return;
    }
    const auto fallo = [&e] {
        e.descartar();
        return core::EStreamError("Stream write error");
    };
    if (e.existia) {
        ::fchmod(e.descriptor, e.permisos); // where the file system keeps them
    }
    if (!sincronizado(e.descriptor)) {
        throw fallo();
    }
    if (reemplazo_ == TReemplazo::No) {
        e.ponerSinReemplazar(nombre_);
        return;
    }
    // A nameless copy gets its name now, in the same folder, for the rename.
    for (int intento = 0; e.copia.empty(); ++intento) {
        std::string nombre = nombreDeCopia(e.destino);
        e.nombrar(nombre);
        if (::linkat(AT_FDCWD, enlaceDe(e.descriptor).c_str(), AT_FDCWD, nombre.c_str(),
                     AT_SYMLINK_FOLLOW) != 0) {
            const int error = errno;
            e.soltarNombre(); // not ours to remove
            if (error != EEXIST || intento == 100) {
                throw fallo();
            }
        }
    }
    if (::close(std::exchange(e.descriptor, -1)) != 0 && errno != EINTR) {
        throw fallo();
    }
    if (::rename(e.copia.c_str(), e.destino.c_str()) != 0) {
        throw fallo();
    }
    e.soltarNombre();
    sincronizarCarpeta(e.destino);
}

} // namespace tarvex::rtl
