// The key's field. What is typed, pasted or dropped into it is kept by the
// field itself, wiped when it changes and when the field is emptied, and
// the line edit beneath holds only password characters, so that nothing of
// the key reaches Qt's buffers, its undo history or the accessibility
// events that screen readers, and any program on their bus, receive. A key
// stays in the code page: its characters are the bytes that the cipher
// reads one by one, and a failure names one of them.
#pragma once

#include "vcl/Edit.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvex::vcl {

class TEditClave : public TEdit {
    Q_OBJECT
    Q_PROPERTY(QString passwordChar READ passwordChar WRITE setPasswordChar)

public:
    explicit TEditClave(QWidget* parent = nullptr);
    ~TEditClave() override;

    std::string Text() const override;
    // The key is bytes of the code page, whatever the encoding asked.
    void SetText(std::string_view texto,
                 core::TCodificacion codigo = core::TCodificacion::Ansi) override;
    void clear() override;
    void acomodar(QString& texto, int& posicion) override;

    // Whether a key sent to `receptor` goes to a key field: it is one, or
    // the window of one that has the focus.
    static bool recibeTeclasDe(const QObject* receptor);

    // The character ("*") that every character of the key shows as.
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;

private:
    // The key's edits: `texto` in where the selection or the caret is, or
    // the span [desde, desde + quitar) replaced.
    void ponerEnSecreto(const QString& texto);
    void reemplazarSecreto(std::size_t desde, std::size_t quitar, std::string_view poner);
    void seguirSecreto(QString& texto, int posicion);
    void pegarSecreto(bool seleccion);

    QString passwordChar_ = QStringLiteral("*");
    std::string secreto_;
};

} // namespace tarvex::vcl
