// What screen readers see of a memo: an editable text with Qt's accessible
// text interface over its bytes, in the characters the memo shows.
#pragma once

#include <QString>

#include "core/Documento.h"

#include <QAccessibleWidget>

namespace tarvex::memo {

class TMemo;

class TMemoAccesible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMemoAccesible(TMemo* memo);

    void* interface_cast(QAccessible::InterfaceType tipo) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text cual) const override;

    void selection(int i, int* inicio, int* fin) const override;
    int selectionCount() const override;
    void addSelection(int inicio, int fin) override;
    void removeSelection(int i) override;
    void setSelection(int i, int inicio, int fin) override;
    int cursorPosition() const override;
    void setCursorPosition(int posicion) override;
    QString text(int inicio, int fin) const override;
    int characterCount() const override;
    QRect characterRect(int posicion) const override;
    int offsetAtPoint(const QPoint& punto) const override;
    void scrollToSubstring(int inicio, int fin) override;
    QString attributes(int posicion, int* inicio, int* fin) const override;

    // Offsets of the shown text (a break is one "\n") and the bytes.
    static int caracterDe(const TMemo& memo, std::size_t byte);
    static std::size_t byteDe(const TMemo& memo, int caracter);

private:
    TMemo& memo() const;
};

// What a screen reader hears of a memo's document as it changes: every
// edit as a removal and an insert, a new text as an insert from the start,
// and the caret with the selection. It watches the document from when it
// is made, and only while an assistive tool is listening does it speak.
class TAvisosAccesibles : private core::TObservadorDeDocumento {
public:
    explicit TAvisosAccesibles(TMemo& memo);
    ~TAvisosAccesibles() override;
    TAvisosAccesibles(const TAvisosAccesibles&) = delete;
    TAvisosAccesibles& operator=(const TAvisosAccesibles&) = delete;

private:
    void alCambiar(const core::TDocumento& documento, const core::TCambio& cambio) override;
    void antesDeCambiarTodo(const core::TDocumento& documento) override;
    void alCambiarTodo(const core::TDocumento& documento) override;
    void alMoverCursor(const core::TDocumento& documento) override;

    TMemo& memo_;
    // The text a whole new one replaces, as a reader was told it.
    QString anterior_;
};

// Makes every memo answer as a TMemoAccesible; once is enough.
void instalarAccesibilidadDeMemos();

} // namespace tarvex::memo
