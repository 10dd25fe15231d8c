#include "Edit.h"

#include "Ansi.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace tarvex::plataforma {
namespace {

// Typed or pasted characters that the code page cannot hold become "?".
class ValidadorAnsi : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& /*posicion*/) const override {
        if (!cabeEnAnsi(texto)) {
            texto = ansiAQString(qstringAAnsi(texto));
        }
        return Acceptable;
    }
};

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // A line field must hold a source line of any length; QLineEdit would
    // otherwise cut it at 32,767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new ValidadorAnsi(this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto.isEmpty()) {
            oculto_.clear();
        }
    });
}

std::string TEdit::Text() const {
    return qstringAAnsi(text()) + oculto_;
}

void TEdit::SetText(std::string_view texto) {
    const std::size_t visible = std::min(texto.size(), kVisible);
    oculto_ = texto.substr(visible);
    setText(ansiAQString(texto.substr(0, visible)));
}

void TEdit::clear() {
    oculto_.clear();
    QLineEdit::clear();
}

void TEdit::setPasswordChar(const QString& c) {
    passwordChar_ = c.left(1);
    setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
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
