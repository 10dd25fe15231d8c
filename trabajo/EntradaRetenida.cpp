#include "trabajo/EntradaRetenida.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

// Qt's own road for a key that may be a shortcut, which its test library
// takes too: the focused control may claim the key, else the shortcut
// acts. True when a shortcut took it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);
QT_END_NAMESPACE

namespace tarvex::trabajo {
namespace {

bool esTecla(QEvent::Type tipo) {
    return tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease ||
           tipo == QEvent::ShortcutOverride;
}

bool esRaton(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool esArrastre(QEvent::Type tipo) {
    return tipo == QEvent::DragEnter || tipo == QEvent::DragMove || tipo == QEvent::Drop;
}

// Whether `objeto` is the top-level widget `ventana`, a control in it or
// its window.
bool dentroDe(QObject* objeto, QWidget* ventana) {
    if (ventana == nullptr) {
        return false;
    }
    if (objeto->isWidgetType()) {
        return static_cast<QWidget*>(objeto)->window() == ventana;
    }
    return objeto->isWindowType() && objeto == ventana->windowHandle();
}

} // namespace

TEntradaRetenida::TEntradaRetenida(QWidget& ventana) : ventana_(ventana) {}

TEntradaRetenida::~TEntradaRetenida() {
    if (instalado_) {
        qApp->removeEventFilter(this);
    }
}

void TEntradaRetenida::retener() {
    reteniendo_ = true;
    if (!instalado_) {
        // Ahead of every widget's own filters (the menu bar's Alt, say).
        qApp->installEventFilter(this);
        instalado_ = true;
    }
}

void TEntradaRetenida::dejarPasar() {
    reteniendo_ = false;
}

bool TEntradaRetenida::esDeLaVentana(QObject* objeto) const {
    return dentroDe(objeto, &ventana_);
}

bool TEntradaRetenida::esAparte(QObject* objeto) const {
    return dentroDe(objeto, aparte_.data());
}

bool TEntradaRetenida::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::WindowActivate && objeto == &ventana_ && esperandoActiva_) {
        esperandoActiva_ = false;
        QMetaObject::invokeMethod(this, &TEntradaRetenida::devolver, Qt::QueuedConnection);
        return false;
    }
    if (!reteniendo_ ||
        !(esTecla(tipo) || esRaton(tipo) || esArrastre(tipo) || tipo == QEvent::InputMethod)) {
        return false;
    }
    const bool aparte = esAparte(objeto);
    if (!aparte && !esDeLaVentana(objeto)) {
        return false;
    }
    if (esArrastre(tipo)) {
        evento->ignore();
        return true;
    }
    if (esTecla(tipo)) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Escape && escape_) {
            evento->accept();
            if (tipo == QEvent::KeyPress) {
                // It may end the wait at once; not from inside a filter.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (reteniendo_ && escape_) {
                            escape_();
                        }
                    },
                    Qt::QueuedConnection);
            }
            return true;
        }
        if (tipo == QEvent::ShortcutOverride) {
            // Taken as the focused control's own, so that no shortcut acts
            // now: it acts when the key is given back.
            evento->accept();
            return true;
        }
    } else if (aparte) {
        // The progress window's button can be clicked.
        return false;
    }
    if (tipo == QEvent::MouseMove && static_cast<QMouseEvent*>(evento)->buttons() == Qt::NoButton) {
        return false;
    }
    const bool delSistema = objeto->isWindowType() && evento->spontaneous();
    if (tipo == QEvent::MouseButtonDblClick && delSistema) {
        // Made again from the two presses when they are given back.
        return true;
    }
    retenidos_.push_back({objeto, std::unique_ptr<QEvent>(evento->clone()), delSistema});
    return true;
}

void TEntradaRetenida::devolver() {
    // Keys go to the active window's focus and shortcuts act only there:
    // when a window that was shown meanwhile took the activation with it,
    // what was kept waits until this window is active again.
    if (!retenidos_.empty() && ventana_.isVisible() && !ventana_.isActiveWindow()) {
        esperandoActiva_ = true;
        ventana_.activateWindow();
        return;
    }
    while (!reteniendo_ && !retenidos_.empty()) {
        TRetenido retenido = std::move(retenidos_.front());
        retenidos_.pop_front();
        dar(retenido);
    }
}

void TEntradaRetenida::dar(TRetenido& retenido) {
    QObject* receptor = retenido.receptor.data();
    // What was typed into the progress window was meant for this one.
    if (receptor == nullptr || esAparte(receptor)) {
        receptor = retenido.delSistema ? static_cast<QObject*>(ventana_.windowHandle())
                                       : static_cast<QObject*>(ventana_.focusWidget());
    }
    if (receptor == nullptr) {
        return;
    }
    if (retenido.delSistema) {
        darDelSistema(static_cast<QWindow*>(receptor), *retenido.evento);
    } else {
        QCoreApplication::sendEvent(receptor, retenido.evento.get());
    }
}

void TEntradaRetenida::darDelSistema(QWindow* ventana, const QEvent& evento) {
    // Delivered now, as the window system's own queue would have, and
    // then as the application had it, as Qt does for its own shortcuts.
    const QScopedValueRollback<bool> inmediata(
        QWindowSystemInterfacePrivate::synchronousWindowSystemEvents, true);
    switch (evento.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& t = static_cast<const QKeyEvent&>(evento);
        const auto veces = static_cast<ushort>(t.count());
        // A shortcut acts as it would have when the key was pressed.
        if (t.type() == QEvent::KeyPress &&
            qt_sendShortcutOverrideEvent(ventana, static_cast<ulong>(t.timestamp()), t.key(),
                                         t.modifiers(), t.text(), t.isAutoRepeat(), veces)) {
            break;
        }
        QWindowSystemInterface::handleExtendedKeyEvent(
            ventana, static_cast<ulong>(t.timestamp()), t.type(), t.key(), t.modifiers(),
            t.nativeScanCode(), t.nativeVirtualKey(), t.nativeModifiers(), t.text(),
            t.isAutoRepeat(), veces, false);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto& r = static_cast<const QMouseEvent&>(evento);
        // The window system speaks in the screen's own pixels.
        QWindowSystemInterface::handleMouseEvent(
            ventana, r.timestamp(), QHighDpi::toNativeLocalPosition(r.position(), ventana),
            QHighDpi::toNativeGlobalPosition(r.globalPosition(), ventana), r.buttons(), r.button(),
            r.type(), r.modifiers());
        break;
    }
    case QEvent::Wheel: {
        const auto& w = static_cast<const QWheelEvent&>(evento);
        QWindowSystemInterface::handleWheelEvent(
            ventana, w.timestamp(), QHighDpi::toNativeLocalPosition(w.position(), ventana),
            QHighDpi::toNativeGlobalPosition(w.globalPosition(), ventana), w.pixelDelta(),
            w.angleDelta(), w.modifiers(), w.phase(), w.source(), w.inverted());
        break;
    }
    default: {
        std::unique_ptr<QEvent> copia(evento.clone());
        QCoreApplication::sendEvent(ventana, copia.get());
        break;
    }
    }
}

} // namespace tarvex::trabajo
