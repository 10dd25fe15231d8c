// The one pass over a text (Analisis.h) on a thread of its own, beside the
// one that reads a file into a buffer: each piece that comes in is looked
// at there while the next is being read, so that an open takes about as
// long as the read alone.
#pragma once

#include "core/Analisis.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

namespace tarvex::core {

class TAnalisisAlLado {
public:
    explicit TAnalisisAlLado(std::size_t previsto);
    // Stops the thread: the buffer it follows may go once it is destroyed.
    ~TAnalisisAlLado();
    TAnalisisAlLado(const TAnalisisAlLado&) = delete;
    TAnalisisAlLado& operator=(const TAnalisisAlLado&) = delete;

    // The first `leidos` bytes at `texto` are there, and stay where they
    // are until `detener` or `terminar`.
    void agregar(const char* texto, std::size_t leidos);
    // The bytes are about to move: the thread stops, and the pieces still
    // to come are looked at on the caller's thread, as they come.
    void detener();
    // The text is whole, `total` bytes. Throws what the pass threw.
    THechos terminar(const char* texto, std::size_t total);

private:
    void seguir();

    TAnalisis analisis_;
    std::mutex cerrojo_;
    std::condition_variable aviso_;
    const char* texto_ = nullptr;
    std::size_t leidos_ = 0;
    bool parar_ = false;
    bool solo_ = false; // the thread is gone: the caller's looks
    std::exception_ptr error_;
    std::thread hilo_;
};

} // namespace tarvex::core
