// What the memo tests share: keys pressed as a person presses them, a
// text of more than a screen, and a shown memo whose text and selection
// are read and set as one marked string.
#pragma once

#include "memo/Memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

using core::TCodificacion;
using memo::TMemo;

using memo::TMemo;

// A key as the test presses it: one of the platform's standard bindings, or
// a plain key with its modifiers and the text it types.
struct TTecla {
    QKeySequence::StandardKey estandar = QKeySequence::UnknownKey;
    Qt::Key tecla = Qt::Key_unknown;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    QString texto;
};

inline TTecla estandar(QKeySequence::StandardKey k) {
    return {k, Qt::Key_unknown, Qt::NoModifier, {}};
}
inline TTecla tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, QString texto = {}) {
    return {QKeySequence::UnknownKey, k, m, std::move(texto)};
}

inline void pulsar(QWidget* w, const TTecla& t) {
    Qt::Key k = t.tecla;
    Qt::KeyboardModifiers m = t.modificadores;
    if (t.estandar != QKeySequence::UnknownKey) {
        const QList<QKeySequence> atajos = QKeySequence::keyBindings(t.estandar);
        ASSERT_FALSE(atajos.isEmpty()) << "no binding for " << t.estandar;
        k = atajos.front()[0].key();
        m = atajos.front()[0].keyboardModifiers();
    }
    QKeyEvent pulsada(QEvent::KeyPress, k, m, t.texto);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, k, m, t.texto);
    QApplication::sendEvent(w, &soltada);
}

// "linea 0" to "linea 99", each with its CR LF: more than a screen.
inline std::string cienLineas() {
    std::string texto;
    for (int i = 0; i < 100; ++i) {
        texto += "linea " + std::to_string(i) + "\r\n";
    }
    return texto;
}

class Memo : public testing::Test {
protected:
    void SetUp() override {
        memo.resize(400, 150);
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    }
    // The memo's text and selection in one string: "|" at the caret and
    // "[" at the other end of the selection, when there is one.
    std::string marcado() {
        std::string t(memo.Text());
        const std::size_t cursor = memo.posicionDelCursor();
        if (!memo.haySeleccion()) {
            return t.insert(cursor, "|");
        }
        const std::size_t ancla =
            cursor == memo.inicioDeSeleccion() ? memo.finDeSeleccion() : memo.inicioDeSeleccion();
        return ancla > cursor ? t.insert(ancla, "[").insert(cursor, "|")
                              : t.insert(cursor, "|").insert(ancla, "[");
    }
    // Sets the text and the selection from the same marks.
    void poner(std::string_view marcas) {
        std::string texto;
        std::size_t cursor = 0;
        std::optional<std::size_t> ancla;
        for (const char c : marcas) {
            if (c == '|') {
                cursor = texto.size();
            } else if (c == '[') {
                ancla = texto.size();
            } else {
                texto += c;
            }
        }
        memo.SetText(texto);
        memo.ponerCursor(ancla.value_or(cursor));
        memo.ponerCursor(cursor, true);
    }

    TMemo memo;
};

} // namespace tarvex
