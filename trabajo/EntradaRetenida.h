// Keys and clicks that come while the window is busy are kept, and given to
// it once it is free, in the order they were made, as if made then: what a
// user types ahead during a long open or run is never lost, and never goes
// into a text that is being read or filled. Drops are refused meanwhile, as
// a drag cannot wait.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QWindow;

namespace tarvex::trabajo {

class TEntradaRetenida : public QObject {
public:
    // Keeps the input meant for `ventana` and every control in it.
    explicit TEntradaRetenida(QWidget& ventana);
    ~TEntradaRetenida() override;
    TEntradaRetenida(const TEntradaRetenida&) = delete;
    TEntradaRetenida& operator=(const TEntradaRetenida&) = delete;

    // From now on the window's input is kept.
    void retener();
    // From now on it passes again; what was kept stays kept.
    void dejarPasar();
    bool reteniendo() const noexcept { return reteniendo_; }
    // Gives the window what was kept, first to last, until it is kept
    // again (an Enter kept during an open may start a run: what was typed
    // after it waits for that run in turn).
    void devolver();
    // Forgets what was kept (the window is closing).
    void olvidar() { retenidos_.clear(); }
    std::size_t retenidos() const noexcept { return retenidos_.size(); }

    // A window that shows how the work goes: it may be clicked, but what is
    // typed while it has the focus is kept for the main window too.
    void ponerAparte(QWidget* ventana) { aparte_ = ventana; }
    // Called on Escape, which is then not kept; while unset, Escape is kept
    // like any other key.
    void alEscape(std::function<void()> escape) { escape_ = std::move(escape); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TRetenido {
        QPointer<QObject> receptor;
        std::unique_ptr<QEvent> evento;
        // It came from the window system through the window, and goes
        // back the same way, so that shortcuts, focus on click and double
        // clicks follow as they would have.
        bool delSistema = false;
    };

    bool esDeLaVentana(QObject* objeto) const;
    bool esAparte(QObject* objeto) const;
    void dar(TRetenido& retenido);
    void darDelSistema(QWindow* ventana, const QEvent& evento);

    QWidget& ventana_;
    QPointer<QWidget> aparte_;
    std::function<void()> escape_;
    std::deque<TRetenido> retenidos_;
    bool reteniendo_ = false;
    bool instalado_ = false;
    bool esperandoActiva_ = false;
};

} // namespace tarvex::trabajo
