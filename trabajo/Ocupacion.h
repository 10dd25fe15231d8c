// The window's one busy state. A command that has long work (an open, a
// run, a save) starts it here and returns to the event loop; the work's
// end, whether it gave a value, threw or was given up, comes back once as
// a call on the window's thread that finishes the command. Meanwhile:
// - every other command is refused ("Espere a que termine lo que está en
//   curso" in the error box);
// - the controls the work reads or fills take no edit from anywhere;
// - keys and clicks are kept, and reach the window after the work, in the
//   order they were made (drops are refused);
// - after about 0.3 s the user is told what is being done and how far it
//   has gone, by a view of the work (VistaDeTrabajo.h); work that may be
//   given up is offered to be after about a second, and Escape gives it up
//   too; no other key does.
//
// A command is idle, then working, then finishing (its continuation runs,
// the window is free again), then idle once more, after which the kept
// input is given back.
#pragma once

#include "trabajo/EntradaRetenida.h"
#include "trabajo/Trabajo.h"
#include "trabajo/VistaDeTrabajo.h"
#include "vcl/Quieto.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace tarvex::trabajo {

enum class TCancelable { No, Si };

// What a command asks of its work.
struct TTarea {
    // What the user is told once it lasts ("Abriendo carta.txt...").
    QString que;
    TCancelable cancelable = TCancelable::No;
    // The memos and fields the work reads or fills. They belong to the
    // window, as the busy state does, and outlive it.
    std::vector<vcl::TQuieto*> quietos;
};

// How the work went, for its command to go on with.
class TFinDeTrabajo {
public:
    TFinDeTrabajo(bool cancelado, std::exception_ptr fallo)
        : cancelado_(cancelado), fallo_(std::move(fallo)) {}
    // The user gave it up.
    bool cancelado() const noexcept { return cancelado_; }
    // Throws what the work threw, if it threw.
    void comprobar() const {
        if (fallo_) {
            std::rethrow_exception(fallo_);
        }
    }

private:
    bool cancelado_;
    std::exception_ptr fallo_;
};

// The same with what the work gave.
template <typename T> class TFin : public TFinDeTrabajo {
public:
    TFin(const TFinDeTrabajo& fin, std::optional<T>* valor) : TFinDeTrabajo(fin), valor_(valor) {}
    // What the work gave; throws what it threw instead.
    T& valor() const {
        comprobar();
        return **valor_;
    }

private:
    std::optional<T>* valor_;
};

class TOcupacion : public QObject {
    Q_OBJECT

public:
    // The busy state of `ventana`, which shows nothing of the work until
    // it is given a view.
    explicit TOcupacion(QWidget& ventana);
    // Work that may be given up is; a run or a save is waited for.
    ~TOcupacion() override;
    TOcupacion(const TOcupacion&) = delete;
    TOcupacion& operator=(const TOcupacion&) = delete;

    void ponerVista(std::unique_ptr<TVistaDeTrabajo> vista) { vista_ = std::move(vista); }

    bool ocupada() const noexcept { return trabajo_ != nullptr; }
    // Throws the message that refuses a command while work goes on.
    void rechazarSiOcupada() const;

    // Starts `trabajo` on a thread of its own, or throws when work is
    // going on already. `continuacion` is called once, on this thread, when
    // it has ended; what it throws goes to the error box.
    void lanzar(TTarea tarea, std::function<void(TProgreso&)> trabajo,
                std::function<void(const TFinDeTrabajo&)> continuacion);

    // The same for work that gives a value.
    template <typename F, typename C> void lanzarCon(TTarea tarea, F trabajo, C continuacion) {
        using TValor = std::invoke_result_t<F&, TProgreso&>;
        auto valor = std::make_shared<std::optional<TValor>>();
        lanzar(
            std::move(tarea),
            [valor, trabajo = std::move(trabajo)](TProgreso& progreso) mutable {
                valor->emplace(trabajo(progreso));
            },
            [valor, continuacion = std::move(continuacion)](const TFinDeTrabajo& fin) mutable {
                continuacion(TFin<TValor>(fin, valor.get()));
            });
    }

    // Gives up work that may be given up; nothing else.
    void cancelar();
    // The window is to close: work that may be given up is, and the window
    // closes once a run or a save has finished.
    void cerrarAlTerminar();
    // For the end of the session: work that may be given up is, a run or a
    // save is waited for here and finished, before this returns.
    void terminarYa();

    // The window that offers "Cancelar", while it shows.
    QWidget* ventanaDeProgreso() const;
    // How much input waits for the window to be free (for tests).
    std::size_t entradaRetenida() const noexcept { return entrada_.retenidos(); }

private:
    // Told by the work's thread that the work has ended.
    Q_INVOKABLE void alTerminarElTrabajo();
    void sondear();
    // The work as given up, or as it ended (waited for if need be).
    void dejarElTrabajo();
    void acabar();
    void terminar(bool cancelado, std::exception_ptr fallo);
    void soltarQuietos();

    QWidget& ventana_;
    std::unique_ptr<TVistaDeTrabajo> vista_;
    TEntradaRetenida entrada_;
    std::unique_ptr<TTrabajo> trabajo_;
    TTarea tarea_;
    std::function<void(const TFinDeTrabajo&)> continuacion_;
    // Each control held, with whether it took edits before.
    std::vector<std::pair<vcl::TQuieto*, bool>> quietos_;
    // The work was given up and its end is on its way: whatever else
    // comes for it finds nothing to finish.
    bool cancelando_ = false;
    bool cerrar_ = false;
    QTimer sondeo_;
    QElapsedTimer reloj_;
};

} // namespace tarvex::trabajo
