// Files as the commands see them: opening a file for reading with the
// classic input/output error codes, and reading it whole or in pieces.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvex::core {

// An input/output failure with its classic code: 2 file not found, 3 invalid
// file name, 4 too many open files, 5 access denied, 100 read beyond end of
// file, 101 disk full, 106 invalid numeric input; any other code reads
// "I/O error <code>".
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int codigo);
    // The failure behind an operating-system error number: its classic code
    // where it has one, else "I/O error <number>".
    static EInOutError delSistema(int numeroDeError);

    int ErrorCode;

private:
    EInOutError(int codigo, const std::string& mensaje);
};

// Failures of whole-file reads and writes, with their own messages.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The next bytes of an open descriptor, at most `cuanto`; 0 at its end.
// Throws EInOutError on a read error.
std::size_t leerDe(int descriptor, char* destino, std::size_t cuanto);
// All of `bytes` to an open descriptor. Throws EStreamError "Stream write
// error".
void escribirEn(int descriptor, std::string_view bytes);

// A file opened for reading for the length of one command.
class TArchivoDeTexto {
public:
    // Whether anything that reads like a file will do (a FIFO, a device,
    // standard input), or only a regular file, which opening never waits on
    // and which ends.
    enum class TClase { Cualquiera, SoloNormal };

    // `ruta` is the file's name as the system spells it. Throws EInOutError
    // when the file cannot be opened; a folder counts as access denied. With
    // TClase::SoloNormal anything else throws EStreamError "Cannot open file
    // <ruta>", without waiting for a FIFO's writer.
    explicit TArchivoDeTexto(const std::string& ruta, TClase clase = TClase::Cualquiera);
    ~TArchivoDeTexto();
    TArchivoDeTexto(const TArchivoDeTexto&) = delete;
    TArchivoDeTexto& operator=(const TArchivoDeTexto&) = delete;

    // After each piece: the bytes that have come (valid until the next
    // call), and how long the buffer may be made before the next call (past
    // its room, that moves it). It may throw to stop the read.
    using TAvanceDeLectura = std::function<void(std::string_view leidos, std::size_t proximo)>;
    // Every byte of the file, but no more than `hasta`: a longer file gives
    // its first `hasta` bytes. Throws EInOutError on a read error. Room for
    // `holgura` more bytes is kept behind them, so that the text can grow
    // there without being copied.
    std::string leerTodo(std::size_t hasta = std::string().max_size(), std::size_t holgura = 0,
                         const TAvanceDeLectura& avance = {});
    // The same into `bytes`, which the caller keeps, sized for `previsto`
    // bytes (the file's size as the caller found it): the bytes read stay
    // where they are while no more than `previsto` have come, so that
    // another thread may look at them meanwhile (TextoEnCurso.h).
    void leerTodoEn(std::string& bytes, std::size_t previsto, std::size_t hasta,
                    std::size_t holgura, const TAvanceDeLectura& avance);
    // The file's size as it stands, 0 when it has none to tell.
    std::size_t tamano() const;
    // The next bytes, at most `cuanto`; 0 at the end of the file. Throws
    // EInOutError on a read error.
    std::size_t leer(char* destino, std::size_t cuanto);

private:
    int descriptor_ = -1;
};

} // namespace tarvex::core
