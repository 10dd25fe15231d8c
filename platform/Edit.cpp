/*
 * Holds a line of bytes in a QLineEdit, which works on QString. SetText settles the encoding,
 * shows at most the first kVisible bytes and sets the rest aside in oculto_; Text turns what is
 * shown back into bytes and joins the rest on. The validator shares codigo_ with the field, and
 * each key is announced through KeyDown before QLineEdit acts on it.
 */
#include "Edit.h"

#include "Ansi.h"
#include "Utf8.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace tarvex::plataforma {
namespace {

// Typed or pasted characters that the code page cannot hold become "?",
// unless the field shows UTF-8.
class ValidadorAnsi : public QValidator {
public:
    ValidadorAnsi(const TCodificacion& codigo, QObject* padre)
        : QValidator(padre), codigo_(codigo) {}
    State validate(QString& texto, int& /*posicion*/) const override {
        if (codigo_ == TCodificacion::Ansi && !cabeEnAnsi(texto)) {
            // Rewrites the text and still accepts it, so no input is ever refused.
            texto = ansiAQString(qstringAAnsi(texto));
        }
        return Acceptable;
    }

private:
    // A reference, so the validator follows every later change of encoding by SetText or clear.
    const TCodificacion& codigo_;
};

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // A line field must hold a source line of any length; QLineEdit would
    // otherwise cut it at 32,767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new ValidadorAnsi(codigo_, this));
    // textEdited comes only from the user's edits, not from setText, so a long text being set
    // keeps its hidden end; a field the user has emptied drops it.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto.isEmpty()) {
            oculto_.clear();
        }
    });
}

std::string TEdit::Text() const {
    return (codigo_ == TCodificacion::Utf8 ? text().toStdString() : qstringAAnsi(text())) + oculto_;
}

void TEdit::SetText(std::string_view texto, TCodificacion codigo) {
    // UTF-8 is taken up only when the bytes really are; otherwise converting them to QString and
    // back would lose the bad ones.
    codigo_ = codigo == TCodificacion::Utf8 && core::esUtf8(texto) ? codigo : TCodificacion::Ansi;
    std::size_t visible = std::min(texto.size(), kVisible);
    if (codigo_ == TCodificacion::Utf8) {
        // A cut inside a character would leave broken bytes on both sides.
        visible = core::inicioDeCaracterUtf8([&](std::size_t i) { return texto[i]; }, texto.size(),
                                             visible);
    }
    oculto_ = texto.substr(visible);
    const std::string_view mostrado = texto.substr(0, visible);
    setText(codigo_ == TCodificacion::Utf8
                ? QString::fromUtf8(mostrado.data(), static_cast<qsizetype>(mostrado.size()))
                : ansiAQString(mostrado));
}

void TEdit::clear() {
    oculto_.clear();
    codigo_ = TCodificacion::Ansi;
    QLineEdit::clear();
}

void TEdit::setPasswordChar(const QString& c) {
    passwordChar_ = c.left(1);
    setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    // The style sheet wants the character as a number: "*" becomes 42.
    setStyleSheet(
        passwordChar_.isEmpty()
            ? QString()
            : QStringLiteral("lineedit-password-character: %1").arg(passwordChar_[0].unicode()));
}

int TEdit::codigoVirtual(int teclaQt) {
    if (teclaQt == Qt::Key_Return || teclaQt == Qt::Key_Enter) {
        return VK_RETURN;
    }
    if ((teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9) ||
        (teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z)) {
        return teclaQt;
    }
    return 0;
}

void TEdit::keyPressEvent(QKeyEvent* evento) {
    TShiftState shift;
    shift.setFlag(TShift::ssShift, evento->modifiers().testFlag(Qt::ShiftModifier));
    shift.setFlag(TShift::ssAlt, evento->modifiers().testFlag(Qt::AltModifier));
    shift.setFlag(TShift::ssCtrl, evento->modifiers().testFlag(Qt::ControlModifier));
    emit KeyDown(codigoVirtual(evento->key()), shift);
    QLineEdit::keyPressEvent(evento);
}

} // namespace tarvex::plataforma
