// The key asked for on the console (CONIN$ and CONOUT$, wherever standard
// input and output go), with its echo off.
#include "cli/Clave.h"
#include "cli/PrimeraLinea.h"
#include "cli/Terminal.h"

#include <windows.h>

#include <algorithm>

namespace tarvex::cli {

const char* const kTerminal = "CONIN$";

namespace {

// The console while the key is asked for, where the Ctrl+C handler, which
// runs on a thread of its own, can reach it.
struct TConsola {
    HANDLE entrada = INVALID_HANDLE_VALUE;
    HANDLE salida = INVALID_HANDLE_VALUE;
    DWORD antes = 0;
};
TConsola consola;

constexpr char kPregunta[] = "Clave: ";

void decirALaConsola(const char* texto, DWORD largo) {
    DWORD escritos = 0;
    ::WriteFile(consola.salida, texto, largo, &escritos, nullptr);
}

// Ctrl+C, Ctrl+Break, the console closed: echo back on; the next handler
// (the C library's, then the system's) ends the program.
BOOL WINAPI alTerminar(DWORD) {
    ::SetConsoleMode(consola.entrada, consola.antes);
    decirALaConsola("\r\n", 2);
    return FALSE;
}

// Echo off, and the handler above, for as long as it lives.
class TSinEco {
public:
    TSinEco() {
        if (::GetConsoleMode(consola.entrada, &consola.antes) == 0) {
            return;
        }
        ::SetConsoleCtrlHandler(alTerminar, TRUE);
        activo_ = true;
        const DWORD sinEco = (consola.antes & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) |
                             ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
        ::SetConsoleMode(consola.entrada, sinEco);
    }
    ~TSinEco() {
        if (activo_) {
            ::SetConsoleMode(consola.entrada, consola.antes);
            ::SetConsoleCtrlHandler(alTerminar, FALSE);
            decirALaConsola("\r\n", 2);
        }
    }
    TSinEco(const TSinEco&) = delete;
    TSinEco& operator=(const TSinEco&) = delete;

private:
    bool activo_ = false;
};

HANDLE abrirConsola(const wchar_t* nombre) {
    return ::CreateFileW(nombre, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

} // namespace

TClave claveDeTerminal() {
    consola.entrada = abrirConsola(L"CONIN$");
    consola.salida = abrirConsola(L"CONOUT$");
    struct TCerrar {
        ~TCerrar() {
            for (HANDLE h : {consola.entrada, consola.salida}) {
                if (h != INVALID_HANDLE_VALUE) {
                    ::CloseHandle(h);
                }
            }
            consola = {};
        }
    } cerrar;
    if (consola.entrada == INVALID_HANDLE_VALUE || consola.salida == INVALID_HANDLE_VALUE) {
        throw ESinClave("no hay clave: no hay consola donde pedirla; use --key-file o --key-env");
    }
    // Echo off before the question: what is typed once it shows is never
    // echoed.
    const TSinEco sinEco;
    decirALaConsola(kPregunta, sizeof kPregunta - 1);
    return primeraLinea([](char* destino, std::size_t cuanto) -> std::size_t {
        DWORD leidos = 0;
        const auto pieza = static_cast<DWORD>(std::min<std::size_t>(cuanto, 4096));
        // Nothing read before a line end is Ctrl+C or Ctrl+Z: never a key,
        // even while the handler that ends the program has yet to run.
        if (::ReadFile(consola.entrada, destino, pieza, &leidos, nullptr) == 0 || leidos == 0) {
            throw ESinClave("no hay clave: se dejó de pedir");
        }
        return leidos;
    });
}

bool errorEsTerminal() {
    DWORD modo = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &modo) != 0;
}

std::optional<bool> preguntarEnTerminal(const std::string& pregunta) {
    const HANDLE entrada = abrirConsola(L"CONIN$");
    const HANDLE salida = abrirConsola(L"CONOUT$");
    struct TCerrar {
        HANDLE e, s;
        ~TCerrar() {
            for (HANDLE h : {e, s}) {
                if (h != INVALID_HANDLE_VALUE) {
                    ::CloseHandle(h);
                }
            }
        }
    } cerrar{entrada, salida};
    if (entrada == INVALID_HANDLE_VALUE || salida == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    DWORD escritos = 0;
    ::WriteFile(salida, pregunta.data(), static_cast<DWORD>(pregunta.size()), &escritos, nullptr);
    char respuesta[64] = {};
    DWORD leidos = 0;
    if (::ReadFile(entrada, respuesta, sizeof respuesta, &leidos, nullptr) == 0 || leidos == 0) {
        return false;
    }
    const char primera = respuesta[0];
    return primera == 's' || primera == 'S' || primera == 'y' || primera == 'Y';
}

} // namespace tarvex::cli
