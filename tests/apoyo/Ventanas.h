// Helpers for driving the real windows offscreen.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvex::test {

// The control called `nombre` inside `ventana`; fails the test when absent.
template <typename T> T* control(QObject& ventana, const char* nombre) {
    T* c = ventana.findChild<T*>(QString::fromLatin1(nombre));
    if (c == nullptr) {
        ADD_FAILURE() << "no control " << nombre;
    }
    return c;
}

// Turns the event loop until `listo` holds, for at most `limiteMs`:
// whether it came to hold.
inline bool esperarA(const std::function<bool()>& listo, int limiteMs = 60000) {
    return QTest::qWaitFor(listo, limiteMs);
}

// Types `texto` into `w` one character at a time, whatever the characters
// (QTest::keyClicks takes only ASCII).
inline void teclear(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &soltada);
    }
}

// Calls `responder` with the modal window once one is up (within
// `esperaMs`), from inside whatever nested event loop shows it.
inline void alAparecerModal(std::function<void(QWidget*)> responder, int esperaMs = 5000) {
    auto* sondeo = new QTimer;
    sondeo->setInterval(10);
    auto restante = std::make_shared<int>(esperaMs / 10);
    QObject::connect(sondeo, &QTimer::timeout, [sondeo, restante, responder] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            sondeo->stop();
            sondeo->deleteLater();
            responder(modal);
        } else if (--*restante <= 0) {
            sondeo->stop();
            sondeo->deleteLater();
        }
    });
    sondeo->start();
}

} // namespace tarvex::test
