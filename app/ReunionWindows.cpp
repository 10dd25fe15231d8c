// The first start of a verb owns a mutex named for the user and the verb
// in the session's namespace and listens on a named pipe of the same name;
// each later start finds the mutex taken, writes its files down the pipe,
// one name to a line and an empty line at the end, and reads whether they
// were taken: once the batch has begun they are not, and that start shows
// a window of its own. Only this user can write to the pipe: its default
// security gives others reading alone, and no remote client is taken.
#include "app/Reunion.h"

#include <QString>

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tarvex::app {

namespace {

// How long a later start tries to reach the first one, which may still be
// starting, before it shows a window of its own.
constexpr DWORD kPacienciaMs = 10000;
constexpr DWORD kReintentoMs = 20;
constexpr wchar_t kTomados = L'1';
constexpr wchar_t kNoTomados = L'0';

std::wstring nombreDe(lote::TSentido sentido) {
    wchar_t usuario[256] = {};
    DWORD largo = 256;
    ::GetUserNameW(usuario, &largo);
    DWORD sesion = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &sesion);
    return std::wstring(L"tarvex-") +
           (sentido == lote::TSentido::Codificar ? L"codificar-" : L"decodificar-") + usuario +
           L"-" + std::to_wstring(sesion);
}

HANDLE abrirTubo(const std::wstring& tubo) {
    return ::CreateFileW(tubo.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
}

} // namespace

struct TReunion::TEstado {
    std::wstring nombre;
    std::wstring tubo;
    HANDLE mutex = nullptr;
    std::thread escucha;
    std::atomic<bool> terminada{false};
    // The files taken and not yet given, and whether more are taken.
    std::mutex cerrojo;
    QStringList tomados;
    bool cerrada = false;
};

TReunion::TReunion(lote::TSentido sentido) : estado_(std::make_unique<TEstado>()) {
    estado_->nombre = nombreDe(sentido);
    estado_->tubo = L"\\\\.\\pipe\\" + estado_->nombre;
}

TReunion::~TReunion() {
    cerrar();
}

bool TReunion::entregar(const QStringList& archivos) {
    TEstado& e = *estado_;
    e.mutex = ::CreateMutexW(nullptr, TRUE, (L"Local\\" + e.nombre).c_str());
    if (e.mutex == nullptr || ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return false; // this start gathers
    }
    ::CloseHandle(std::exchange(e.mutex, nullptr));
    const std::wstring texto =
        (archivos.join(QChar(u'\n')) + QStringLiteral("\n\n")).toStdWString();
    const auto largo = static_cast<DWORD>(texto.size() * sizeof(wchar_t));
    for (DWORD esperado = 0; esperado < kPacienciaMs; esperado += kReintentoMs) {
        const HANDLE tubo = abrirTubo(e.tubo);
        if (tubo == INVALID_HANDLE_VALUE) {
            // Not listening yet, or busy with another start's files.
            ::Sleep(kReintentoMs);
            continue;
        }
        DWORD hecho = 0;
        wchar_t respuesta = kNoTomados;
        const bool escrito =
            ::WriteFile(tubo, texto.data(), largo, &hecho, nullptr) != 0 && hecho == largo;
        const bool leido = escrito &&
                           ::ReadFile(tubo, &respuesta, sizeof respuesta, &hecho, nullptr) != 0 &&
                           hecho == sizeof respuesta;
        ::CloseHandle(tubo);
        if (leido) {
            return respuesta == kTomados;
        }
    }
    return false;
}

void TReunion::escuchar() {
    TEstado& e = *estado_;
    if (e.mutex == nullptr || e.escucha.joinable()) {
        return;
    }
    e.escucha = std::thread([this, &e] {
        for (;;) {
            const HANDLE tubo = ::CreateNamedPipeW(
                e.tubo.c_str(), PIPE_ACCESS_DUPLEX,
                PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                PIPE_UNLIMITED_INSTANCES, 1 << 12, 1 << 16, 0, nullptr);
            if (tubo == INVALID_HANDLE_VALUE) {
                break;
            }
            const bool conectado =
                ::ConnectNamedPipe(tubo, nullptr) != 0 || ::GetLastError() == ERROR_PIPE_CONNECTED;
            std::wstring texto;
            wchar_t trozo[2048];
            DWORD leidos = 0;
            while (conectado && !texto.ends_with(L"\n\n") &&
                   ::ReadFile(tubo, trozo, sizeof trozo, &leidos, nullptr) != 0 && leidos != 0) {
                texto.append(trozo, leidos / sizeof(wchar_t));
            }
            bool tomados = false;
            bool cerrada = false;
            {
                const std::lock_guard cerrojo(e.cerrojo);
                cerrada = e.cerrada;
                if (!cerrada && texto.ends_with(L"\n\n")) {
                    e.tomados << QString::fromStdWString(texto).split(QChar(u'\n'),
                                                                      Qt::SkipEmptyParts);
                    tomados = true;
                }
            }
            const wchar_t respuesta = tomados ? kTomados : kNoTomados;
            DWORD escritos = 0;
            ::WriteFile(tubo, &respuesta, sizeof respuesta, &escritos, nullptr);
            ::FlushFileBuffers(tubo);
            ::DisconnectNamedPipe(tubo);
            ::CloseHandle(tubo);
            if (tomados) {
                QMetaObject::invokeMethod(this, &TReunion::llegaron, Qt::QueuedConnection);
            }
            if (cerrada) {
                break;
            }
        }
        e.terminada = true;
    });
}

QStringList TReunion::tomar() {
    const std::lock_guard cerrojo(estado_->cerrojo);
    return std::exchange(estado_->tomados, {});
}

QStringList TReunion::cerrar() {
    TEstado& e = *estado_;
    QStringList quedan;
    {
        const std::lock_guard cerrojo(e.cerrojo);
        e.cerrada = true;
        quedan = std::exchange(e.tomados, {});
    }
    if (e.escucha.joinable()) {
        // The listener waits for a start to connect: this one does, with
        // nothing to say, until it has ended.
        while (!e.terminada) {
            const HANDLE tubo = abrirTubo(e.tubo);
            if (tubo != INVALID_HANDLE_VALUE) {
                ::CloseHandle(tubo);
            }
            ::Sleep(kReintentoMs);
        }
        e.escucha.join();
    }
    if (e.mutex != nullptr) {
        ::ReleaseMutex(e.mutex);
        ::CloseHandle(std::exchange(e.mutex, nullptr));
    }
    return quedan;
}

} // namespace tarvex::app
