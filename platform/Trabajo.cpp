#include "Trabajo.h"

#include "Panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tarvex::plataforma {
namespace {

// Work shorter than this ends before the window would have had anything
// to show or answer: it is waited for without turning the event loop.
constexpr std::chrono::milliseconds kSinBucle{10};
// From here the status bar tells the work, and from here the modal window
// offers to cancel it.
constexpr qint64 kMostrarMs = 300;
constexpr qint64 kOfrecerCancelarMs = 1000;
// How often the window tells how far the work has gone.
constexpr int kSondeoMs = 15;

bool ocupado = false;

// What the work's thread and the window share.
struct TEstado {
    std::function<void(TProgreso&)> trabajo;
    TProgreso progreso;
    std::mutex cerrojo;
    std::condition_variable fin;
    bool terminado = false;
    std::exception_ptr fallo;
    // The loop that waits, told at once when the work ends; only while it
    // waits.
    QEventLoop* bucle = nullptr;
};

QString textoDe(const QString& que, const TProgreso& progreso) {
    const std::optional<int> milesimas = progreso.milesimas();
    return milesimas ? QStringLiteral("%1 %2 %").arg(que).arg(*milesimas / 10) : que;
}

// Turns the event loop, without input, until the work ends or the user
// cancels it; true when it ended.
bool esperarEnLaVentana(TPanel& barra, const QString& que, TCancelable cancelable,
                        TEstado& estado) {
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop bucle;
    std::unique_ptr<QProgressDialog> dialogo;
    bool cursor = false;
    QTimer sondeo;
    sondeo.setInterval(kSondeoMs);
    // The loop hears of the work's end from its thread; this only tells
    // how far the work has gone.
    QObject::connect(&sondeo, &QTimer::timeout, &bucle, [&] {
        if (reloj.elapsed() < kMostrarMs) {
            return;
        }
        if (!cursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursor = true;
        }
        barra.setCaption(textoDe(que, estado.progreso));
        if (dialogo) {
            dialogo->setLabelText(textoDe(que, estado.progreso));
            dialogo->setValue(estado.progreso.milesimas().value_or(0));
        } else if (cancelable == TCancelable::Si && reloj.elapsed() >= kOfrecerCancelarMs) {
            // The modal window takes the input that the loop held back, so
            // that its button can be pressed, and keeps it from the rest.
            bucle.exit(1);
        }
    });
    sondeo.start();
    const auto avisar = [&estado](QEventLoop* a) {
        const std::lock_guard<std::mutex> bloqueo(estado.cerrojo);
        estado.bucle = a;
        return estado.terminado;
    };
    if (avisar(&bucle)) {
        avisar(nullptr);
        return true;
    }
    bool acabado = bucle.exec(QEventLoop::ExcludeUserInputEvents) == 0;
    if (!acabado) {
        dialogo = std::make_unique<QProgressDialog>(que, QStringLiteral("Cancelar"), 0, 1000,
                                                    barra.window());
        dialogo->setObjectName(QStringLiteral("Progreso"));
        dialogo->setWindowTitle(QCoreApplication::applicationName());
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->setAutoReset(false);
        dialogo->setAutoClose(false);
        dialogo->setMinimumDuration(0);
        QObject::connect(dialogo.get(), &QProgressDialog::canceled, &bucle, [&] {
            estado.progreso.cancelar();
            bucle.exit(1);
        });
        dialogo->show();
        acabado = bucle.exec() == 0;
    }
    avisar(nullptr);
    if (cursor) {
        QApplication::restoreOverrideCursor();
        barra.setCaption(QString());
    }
    return acabado;
}

} // namespace

std::optional<int> TProgreso::milesimas() const noexcept {
    const std::size_t total = total_;
    if (total == 0) {
        return std::nullopt;
    }
    const std::size_t hecho = std::min<std::size_t>(hecho_, total);
    return static_cast<int>(static_cast<double>(hecho) * 1000.0 / static_cast<double>(total));
}

bool trabajando() noexcept {
    return ocupado;
}

void rechazarSiTrabajando() {
    if (ocupado) {
        // In the code page, as every message the error box shows.
        throw std::runtime_error("Espere a que termine lo que est\xE1 en curso");
    }
}

bool esperarTrabajo(TPanel& barra, const QString& que, TCancelable cancelable,
                    std::function<void(TProgreso&)> trabajo) {
    rechazarSiTrabajando();
    ocupado = true;
    const struct TLibre {
        ~TLibre() { ocupado = false; }
    } libre;

    auto estado = std::make_shared<TEstado>();
    estado->trabajo = std::move(trabajo);
    std::thread hilo([estado] {
        try {
            estado->trabajo(estado->progreso);
        } catch (...) {
            estado->fallo = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> bloqueo(estado->cerrojo);
            estado->terminado = true;
            if (estado->bucle != nullptr) {
                QMetaObject::invokeMethod(estado->bucle, &QEventLoop::quit, Qt::QueuedConnection);
            }
        }
        estado->fin.notify_all();
    });
    bool acabado = false;
    {
        std::unique_lock<std::mutex> bloqueo(estado->cerrojo);
        acabado = estado->fin.wait_for(bloqueo, kSinBucle, [&] { return estado->terminado; });
    }
    if (!acabado) {
        acabado = esperarEnLaVentana(barra, que, cancelable, *estado);
    }
    if (!acabado) {
        // It holds all it uses, and ends when it ends.
        hilo.detach();
        return false;
    }
    hilo.join();
    if (estado->fallo) {
        std::rethrow_exception(estado->fallo);
    }
    return true;
}

} // namespace tarvex::plataforma
