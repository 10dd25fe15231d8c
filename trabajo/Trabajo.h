// One piece of work too big for the window's thread (opening a file, a
// run, a save), run on a thread of its own. Its end is told once, by a
// queued call on the thread of the object that asked for it; the command
// that started it goes on from there. Nothing waits for it in a loop.
#pragma once

#include <QObject>

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvex::trabajo {

// Thrown inside the work by TProgreso::avanzar once the user has cancelled.
class ECancelado : public std::exception {
public:
    const char* what() const noexcept override { return "Cancelado"; }
};

// What the work tells of how far it has gone, and hears of a cancel.
class TProgreso {
public:
    // How much there is to do, in any unit (bytes, say); 0 when unknown.
    void ponerTotal(std::size_t total) noexcept { total_ = total; }
    // How much is done; throws ECancelado once the user has cancelled.
    void avanzar(std::size_t hecho) {
        hecho_ = hecho;
        if (cancelado_) {
            throw ECancelado();
        }
    }
    void cancelar() noexcept { cancelado_ = true; }
    // Per thousand of the total, or nothing when the total is unknown.
    std::optional<int> milesimas() const noexcept;

private:
    std::atomic<std::size_t> total_{0};
    std::atomic<std::size_t> hecho_{0};
    std::atomic<bool> cancelado_{false};
};

// The work on its thread. Everything the work uses must outlive the
// thread, or be held by the work itself: work that is given up (a read
// that never returns) is left to end on its own.
class TTrabajo {
public:
    // Starts `trabajo`; once it has ended, the invokable method `metodo`
    // of `receptor` is called on the receptor's thread, unless the work was
    // given up by then. The call carries nothing: what the work left is
    // read through this object, under its lock.
    TTrabajo(std::function<void(TProgreso&)> trabajo, QObject& receptor, const char* metodo);
    // Waits for work that has not been given up; its end is no longer told.
    ~TTrabajo();
    TTrabajo(const TTrabajo&) = delete;
    TTrabajo& operator=(const TTrabajo&) = delete;

    TProgreso& progreso() noexcept { return estado_->progreso; }
    bool terminado() const;
    // What the work threw, once it has ended.
    std::exception_ptr fallo() const;
    // Blocks until the work has ended, for work that must finish before
    // the program does (a run, a save); its end is still told.
    void esperar();
    // Gives the work up: its end is no longer told, and the thread ends
    // on its own.
    void dejar();

private:
    // From now on its end is not told.
    void callar();

    struct TEstado {
        std::function<void(TProgreso&)> trabajo;
        TProgreso progreso;
        mutable std::mutex cerrojo;
        bool terminado = false;
        std::exception_ptr fallo;
        // Cleared, under the lock, once nobody listens: the receptor
        // goes before the work is given up or waited for.
        QObject* receptor = nullptr;
        const char* metodo = nullptr;
    };

    std::shared_ptr<TEstado> estado_;
    std::thread hilo_;
};

} // namespace tarvex::trabajo
