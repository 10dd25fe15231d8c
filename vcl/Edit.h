// A single-line field that holds code-page bytes, of any length, and
// reports every key pressed down in it before the field acts on the key.
//
// A field with a password character holds a secret (the key): what is
// typed, pasted or dropped into it is kept by the field itself, wiped when
// it changes and when the field is emptied, and the line edit beneath holds
// only password characters, so that nothing of the secret reaches Qt's
// buffers, its undo history or the accessibility events that screen
// readers, and any program on their bus, receive.
//
// Laying out a line of many megabytes would stall the window for seconds,
// so only its first 16 Ki characters are put on show; the rest is kept as
// it is and follows whatever the user makes of the part on show (until the
// user empties the field).
#pragma once

#include "rtl/Muestra.h"

#include <QFlags>
#include <QLineEdit>

#include <string>
#include <string_view>

namespace tarvex::vcl {

enum class TShift { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
Q_DECLARE_FLAGS(TShiftState, TShift)

// Virtual-key codes the program looks at.
constexpr int VK_RETURN = 13;

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString passwordChar READ passwordChar WRITE setPasswordChar)

public:
    explicit TEdit(QWidget* parent = nullptr);
    ~TEdit() override;

    std::string Text() const;
    // Shows `texto` as the memo it comes from shows it; what the user then
    // types goes in in the same encoding.
    void SetText(std::string_view texto, core::TCodificacion codigo = core::TCodificacion::Ansi);
    void clear();

    // How much of a line the field puts on show.
    static constexpr std::size_t kVisible = 16 * 1024;

    // How the field shows its bytes, and how many characters given to it
    // became "?" since its text was last set, because its code page has no
    // byte for them.
    core::TCodificacion codificacion() const { return codigo_; }
    int cambiados() const { return cambiados_; }
    // What the user gives the field, `texto` as it would be with the caret
    // at `posicion`, made to follow the rule of the memos' encodings.
    void acomodar(QString& texto, int& posicion);

    // A character ("*") that every character of the text shows as; empty
    // shows the text itself.
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);

    // The virtual-key code of a Qt key: 13 for either Enter key, the ASCII
    // code for letters and digits, 0 for the rest.
    static int codigoVirtual(int teclaQt);

    // Whether the field holds a secret, as above.
    bool esSecreto() const { return !passwordChar_.isEmpty(); }

signals:
    void KeyDown(int key, tarvex::vcl::TShiftState shift);
    void cambiadosCambiaron();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;

private:
    void ponerCambiados(int cambiados);
    void sumarCambiados(int cambiados);
    // A secret's edits: `texto` in where the selection or the caret is, or
    // the span [desde, desde + quitar) replaced.
    void ponerEnSecreto(const QString& texto);
    void reemplazarSecreto(std::size_t desde, std::size_t quitar, std::string_view poner);
    void seguirSecreto(QString& texto, int posicion);
    void pegarSecreto(bool seleccion);

    QString passwordChar_;
    core::TCodificacion codigo_ = core::TCodificacion::Ansi;
    std::string oculto_; // what follows the part on show
    int cambiados_ = 0;
    QString previo_; // the text before the edit being validated
    std::string secreto_;
};

} // namespace tarvex::vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(tarvex::vcl::TShiftState)
