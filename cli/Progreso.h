// The batch's progress on the terminal: one line on standard error, redrawn
// in place a few times a second and gone at the end, as curl and rsync draw
// theirs. Nothing when standard error is not a terminal.
#pragma once

#include "lote/Lote.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace tarvex::cli {

// "3/10 archivos, 1,2 de 4,0 MiB, 12,3 MiB/s, quedan 2 s", in the user's
// language; the rate and the time left once a part of a second has gone.
std::string textoDeProgreso(std::size_t archivosHechos, std::size_t archivos,
                            std::size_t bytesHechos, std::size_t bytes, double segundos,
                            bool espanol);

class TLineaDeProgreso {
public:
    explicit TLineaDeProgreso(const lote::TMarcador& marcador);
    // The line goes, and the terminal is as it was.
    ~TLineaDeProgreso();
    TLineaDeProgreso(const TLineaDeProgreso&) = delete;
    TLineaDeProgreso& operator=(const TLineaDeProgreso&) = delete;

private:
    void dibujar(const std::string& texto);

    const lote::TMarcador& marcador_;
    std::mutex cerrojo_;
    std::condition_variable aviso_;
    bool fin_ = false;
    std::size_t largo_ = 0; // of the line drawn last
    std::thread hilo_;
};

} // namespace tarvex::cli
