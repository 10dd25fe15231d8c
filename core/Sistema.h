// The few calls on files, the console and the environment that differ from
// one operating system to another, behind one face: SistemaPosix.cpp gives
// them for Linux and the other Unix systems, SistemaWindows.cpp for
// Windows, and the build takes the one for the system it builds for.
//
// A file's name, as a std::string, is spelled the way the system takes it:
// the bytes of the name on POSIX, UTF-8 on Windows (whose names are wide
// strings), so that any name opens.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvex::core::sistema {

// The program's arguments, spelled as file names are.
std::vector<std::string> argumentos(int argc, char** argv);

// Standard input and output carry bytes as they are: Windows' text mode,
// which would turn every LF into CR LF, is turned off, and the console
// shows UTF-8; Ctrl+C ends the program with the status of an interrupted
// one. Called once at start by a program that uses them.
void prepararConsola();

inline constexpr int kEntradaEstandar = 0;
inline constexpr int kSalidaEstandar = 1;

// Opens for reading (`escribir` false) or writing an existing file, without
// its being inherited by programs started later and without its becoming a
// controlling terminal. With `esperar` false, opening a FIFO does not wait
// for its other end (the descriptor then blocks as usual). -1 with errno set
// on failure.
int abrir(const std::string& ruta, bool escribir, bool esperar);
int cerrar(int descriptor);
// As read(2) and write(2), -1 with errno set on failure.
long long leer(int descriptor, char* destino, std::size_t cuanto);
long long escribir(int descriptor, const char* origen, std::size_t cuanto);

enum class TClaseDeArchivo { Normal, Carpeta, Otro, Desconocida };
// What an open descriptor is, and its size when it is a regular file (0
// otherwise). Desconocida, with errno set, when the system cannot tell.
TClaseDeArchivo clase(int descriptor, std::size_t* tamano = nullptr);

// Asks that the memory at [memoria, memoria + largo), not yet touched, come
// in large pages where the system offers them on request: a buffer that a
// big file is read into then costs a few hundred page faults instead of
// tens of thousands. A hint; nothing changes where it is not taken.
void pedirPaginasGrandes(void* memoria, std::size_t largo) noexcept;

// Removes `variable` from the environment.
void quitarDelEntorno(const std::string& variable);

} // namespace tarvex::core::sistema
