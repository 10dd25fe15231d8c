// Many files translated at once with one key and mode, each exactly as one
// tarvex-cli call would translate it, written beside its source whole or
// not at all. The files are shared out among threads, one per core; a file
// that fails is told with its reason, and the others go on.
#pragma once

#include "cipher/Traductor.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <exception>
#include <string_view>
#include <vector>

namespace tarvex::lote {

// One file of the batch and where its translation goes.
struct TArchivo {
    QString fuente;
    QString resultado;
};

struct TOpciones {
    cipher::TModo modo = cipher::TModo::moResta;
    // Every line ends in LF alone, not in CR LF.
    bool lf = false;
    // A result that is there already is replaced; otherwise it is left as
    // it is and its file fails with rtl::EYaExiste.
    bool reemplazar = false;
    // How many files at most are done at once; 0 is one per core.
    unsigned hilos = 0;
};

// How one file went.
struct TResultado {
    enum class TEstado {
        NoHecho, // the batch was stopped before it, or while it was done
        Hecho,
        Fallido,
    };
    TEstado estado = TEstado::NoHecho;
    // Why it failed, and the name the failure is about: the source, or the
    // result.
    std::exception_ptr fallo;
    QString sobre;
    // For a file done: where a byte 0 ended its text, and the run's report.
    cipher::TPosicion corte;
    cipher::TInforme informe;
};

// How far a batch has gone, read from any thread, and its stop.
class TMarcador {
public:
    // For `archivos`, measured as they are now.
    explicit TMarcador(const std::vector<TArchivo>& archivos);

    std::size_t archivos() const noexcept { return tamanos_.size(); }
    std::size_t archivosHechos() const noexcept { return archivosHechos_; }
    std::size_t bytes() const noexcept { return bytes_; }
    std::size_t bytesHechos() const noexcept { return bytesHechos_; }

    // The files being done are left as they were, and no other is begun.
    void parar() noexcept { parado_ = true; }
    bool parado() const noexcept { return parado_; }

private:
    friend class TTanda;
    std::vector<std::size_t> tamanos_; // the sources' sizes as they were found
    std::size_t bytes_ = 0;
    std::atomic<std::size_t> archivosHechos_{0};
    std::atomic<std::size_t> bytesHechos_{0};
    std::atomic<bool> parado_{false};
};

// Translates `archivos` with `clave` (which must not be empty), telling
// `marcador`, made for them, how far it has gone, and returns
// how each went, in their order. Throws nothing of a file's own. The key's
// copies are wiped as each file ends.
std::vector<TResultado> traducir(const std::vector<TArchivo>& archivos, std::string_view clave,
                                 const TOpciones& opciones, TMarcador& marcador);

} // namespace tarvex::lote
