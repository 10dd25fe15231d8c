#include "core/Sistema.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

namespace tarvex::core::sistema {

namespace {

std::wstring ancho(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring texto(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), texto.data(), n);
    return texto;
}

std::string utf8(const wchar_t* texto) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, texto, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, texto, -1, bytes.data(), n, nullptr, nullptr);
    bytes.pop_back(); // the terminating zero
    return bytes;
}

// One call of the C library reads or writes at most what an unsigned int
// counts.
unsigned int pieza(std::size_t cuanto) {
    return static_cast<unsigned int>(std::min<std::size_t>(cuanto, INT_MAX));
}

// Ctrl+C, Ctrl+Break or the console closed end the program with the status
// Windows gives an interrupted program, so that no script takes a stopped
// translation for a finished one. It is put in first and so heard last,
// after whatever a command put in to give something back.
BOOL WINAPI alInterrumpir(DWORD) {
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

} // namespace

// The arguments as the C library hands them are in the ANSI code page,
// which lacks most of the world's letters: the wide command line has them all.
std::vector<std::string> argumentos(int argc, char** argv) {
    int n = 0;
    wchar_t** anchos = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    if (anchos == nullptr || n != argc) {
        if (anchos != nullptr) {
            ::LocalFree(anchos);
        }
        return {argv, argv + argc};
    }
    std::vector<std::string> lista;
    for (int i = 0; i < n; ++i) {
        lista.push_back(utf8(anchos[i]));
    }
    ::LocalFree(anchos);
    return lista;
}

void prepararConsola() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCtrlHandler(alInterrumpir, TRUE);
}

// FIFOs do not exist here, so nothing waits when a file is opened.
int abrir(const std::string& ruta, bool escribir, bool) {
    const std::wstring nombre = ancho(ruta);
    if (nombre.empty() || nombre.find(L'\0') != std::wstring::npos) {
        errno = ruta.empty() ? ENOENT : EINVAL;
        return -1;
    }
    return ::_wopen(nombre.c_str(), (escribir ? _O_WRONLY : _O_RDONLY) | _O_BINARY | _O_NOINHERIT);
}

int cerrar(int descriptor) {
    return ::_close(descriptor);
}

long long leer(int descriptor, char* destino, std::size_t cuanto) {
    return ::_read(descriptor, destino, pieza(cuanto));
}

long long escribir(int descriptor, const char* origen, std::size_t cuanto) {
    return ::_write(descriptor, origen, pieza(cuanto));
}

TClaseDeArchivo clase(int descriptor, std::size_t* tamano) {
    struct _stat64 datos {};
    if (::_fstat64(descriptor, &datos) != 0) {
        return TClaseDeArchivo::Desconocida;
    }
    const bool normal = (datos.st_mode & _S_IFMT) == _S_IFREG;
    if (tamano != nullptr) {
        *tamano = normal && datos.st_size > 0 ? static_cast<std::size_t>(datos.st_size) : 0;
    }
    return normal                                  ? TClaseDeArchivo::Normal
           : (datos.st_mode & _S_IFMT) == _S_IFDIR ? TClaseDeArchivo::Carpeta
                                                   : TClaseDeArchivo::Otro;
}

// Windows gives large pages only to a program with a right users lack.
void pedirPaginasGrandes(void* /*memoria*/, std::size_t /*largo*/) noexcept {}

void quitarDelEntorno(const std::string& variable) {
    ::_putenv_s(variable.c_str(), "");
    ::SetEnvironmentVariableA(variable.c_str(), nullptr);
}

} // namespace tarvex::core::sistema
