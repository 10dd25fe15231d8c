#include "rtl/Archivos.h"

#include "rtl/Ansi.h"
#include "rtl/Rutas.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <algorithm>
#include <utility>

namespace tarvex::rtl {

namespace {

// Whether the file is to go when its last handle closes. Set from the
// start, the half-written copy goes with the program however it ends
// (Ctrl+C, a crash, the task manager); cleared only to put it in place.
bool borrarAlCerrar(HANDLE archivo, bool borrar) {
    FILE_DISPOSITION_INFO disposicion{};
    disposicion.DeleteFile = borrar ? TRUE : FALSE;
    return ::SetFileInformationByHandle(archivo, FileDispositionInfo, &disposicion,
                                        sizeof disposicion) != 0;
}

std::wstring ancho(const QString& ruta) {
    return QDir::toNativeSeparators(ruta).toStdWString();
}

bool escribirTodo(HANDLE archivo, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto pieza = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        DWORD escritos = 0;
        if (::WriteFile(archivo, bytes.data(), pieza, &escritos, nullptr) == 0) {
            return false;
        }
        bytes.remove_prefix(escritos);
    }
    return true;
}

} // namespace

// A regular file is written to a copy beside it, which ReplaceFileW puts in
// its place keeping the old file's attributes, security and creation time;
// a device (NUL, CON, a serial port) or a pipe is written where it is.
struct TArchivoDeSalida::TEstado {
    HANDLE archivo = INVALID_HANDLE_VALUE;
    bool directo = false;
    std::wstring destino;
    std::wstring copia;

    ~TEstado() {
        if (archivo != INVALID_HANDLE_VALUE) {
            ::CloseHandle(archivo); // an unfinished copy goes with it
        }
    }
};

TArchivoDeSalida::TArchivoDeSalida(const QString& ruta, TLector, TReemplazo reemplazo)
    : nombre_(qstringAAnsi(rutaLegible(ruta))), reemplazo_(reemplazo),
      estado_(std::make_unique<TEstado>()) {
    const auto noSePuede = [this] { return core::EStreamError("Cannot create file " + nombre_); };
    if (ruta.isEmpty() || ruta.contains(QChar(u'\0'))) {
        throw noSePuede();
    }
    TEstado& e = *estado_;
    // The device namespace (\\.\pipe\..., \\.\COM1) as it is; any other
    // name whole, as ReplaceFileW finds the folder from it.
    const std::wstring nativo = ancho(ruta);
    const bool deDispositivos = nativo.starts_with(LR"(\\.\)");
    e.destino = deDispositivos ? nativo : ancho(QFileInfo(ruta).absoluteFilePath());
    const DWORD atributos = ::GetFileAttributesW(e.destino.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES && reemplazo == TReemplazo::No) {
        throw EYaExiste(nombre_);
    }
    if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw noSePuede();
    }
    // What the name is, asked without opening it for anything: a pipe's
    // name would be taken by opening it, so the device namespace goes
    // straight through.
    bool directo = deDispositivos;
    if (!directo) {
        const HANDLE cual = ::CreateFileW(
            e.destino.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (cual != INVALID_HANDLE_VALUE) {
            directo = ::GetFileType(cual) != FILE_TYPE_DISK;
            ::CloseHandle(cual);
        }
    }
    if (directo) {
        e.directo = true;
        e.archivo =
            ::CreateFileW(e.destino.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, 0, nullptr);
        if (e.archivo == INVALID_HANDLE_VALUE) {
            throw noSePuede();
        }
        return;
    }
    // The copy's name is as long whatever the file's, so that any name the
    // system takes can be written.
    const std::wstring carpeta = e.destino.substr(0, e.destino.find_last_of(L"\\/") + 1);
    for (int intento = 0; intento < 100 && e.archivo == INVALID_HANDLE_VALUE; ++intento) {
        e.copia =
            carpeta + L"~tarvex-" +
            QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36).toStdWString() +
            L".tmp";
        e.archivo = ::CreateFileW(e.copia.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (e.archivo == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (e.archivo == INVALID_HANDLE_VALUE || !borrarAlCerrar(e.archivo, true)) {
        throw noSePuede();
    }
}

TArchivoDeSalida::~TArchivoDeSalida() = default;

void TArchivoDeSalida::escribir(std::string_view bytes) {
    if (!escribirTodo(estado_->archivo, bytes)) {
        throw core::EStreamError("Stream write error");
    }
}

void TArchivoDeSalida::terminar() {
    TEstado& e = *estado_;
    const HANDLE archivo = std::exchange(e.archivo, INVALID_HANDLE_VALUE);
    if (e.directo) {
        if (::CloseHandle(archivo) == 0) {
            throw core::EStreamError("Stream write error");
        }
        return;
    }
    const bool escrito = ::FlushFileBuffers(archivo) != 0 && borrarAlCerrar(archivo, false);
    ::CloseHandle(archivo); // not yet kept, it goes here
    const DWORD atributos = ::GetFileAttributesW(e.destino.c_str());
    const bool nuevo = atributos == INVALID_FILE_ATTRIBUTES;
    if (!nuevo && reemplazo_ == TReemplazo::No) {
        ::DeleteFileW(e.copia.c_str());
        throw EYaExiste(nombre_);
    }
    const bool enSuSitio =
        escrito &&
        (nuevo ? ::MoveFileExW(e.copia.c_str(), e.destino.c_str(), MOVEFILE_WRITE_THROUGH) != 0
               : ::ReplaceFileW(e.destino.c_str(), e.copia.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                nullptr, nullptr) != 0);
    if (!enSuSitio) {
        const DWORD error = ::GetLastError();
        if (escrito) {
            ::DeleteFileW(e.copia.c_str());
        }
        if (error == ERROR_ALREADY_EXISTS && reemplazo_ == TReemplazo::No) {
            throw EYaExiste(nombre_);
        }
        throw core::EStreamError("Stream write error");
    }
    // Windows' ReplaceFileW keeps them already; wine's does not yet.
    constexpr DWORD kDelUsuario = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (!nuevo && (atributos & kDelUsuario) != 0) {
        ::SetFileAttributesW(e.destino.c_str(), atributos & kDelUsuario);
    }
}

} // namespace tarvex::rtl
