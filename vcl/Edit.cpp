#include "vcl/Edit.h"

#include "core/Entrada.h"
#include "core/Utf8.h"
#include "rtl/Ansi.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace tarvex::vcl {
namespace {

// What is typed, pasted or dropped goes in by the rule of the memos.
class TValidador : public QValidator {
public:
    explicit TValidador(TEdit& campo) : QValidator(&campo), campo_(campo) {}
    State validate(QString& texto, int& posicion) const override {
        campo_.acomodar(texto, posicion);
        return Acceptable;
    }

private:
    TEdit& campo_;
};

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // A line field must hold a source line of any length; QLineEdit would
    // otherwise cut it at 32,767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new TValidador(*this));
    // The text as it stood before an edit, which the validator, given the
    // text as it would become, must judge by.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& texto) { previo_ = texto; });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto.isEmpty()) {
            oculto_.clear();
        }
    });
}

std::string TEdit::Text() const {
    return (codigo_ == core::TCodificacion::Utf8 ? text().toStdString()
                                                 : rtl::qstringAAnsi(text())) +
           oculto_;
}

// A field that shows code-page bytes and holds only ASCII turns UTF-8 to
// take a character its code page lacks; one holding other code-page
// letters takes "?" for each such character, as a person sees it, and
// counts it. Text that fits already, as after this, stays as it is, so
// that asking again counts nothing twice.
void TEdit::acomodar(QString& texto, int& posicion) {
    if (codigo_ == core::TCodificacion::Utf8) {
        return;
    }
    const std::string utf8 = texto.toStdString();
    if (core::esAscii(utf8)) {
        return;
    }
    const bool ascii =
        std::all_of(previo_.begin(), previo_.end(), [](QChar c) { return c.unicode() < 0x80; });
    const bool puedeCambiar = ascii && core::esAscii(oculto_);
    core::TEntrada entrada = core::comoEntrada(utf8, codigo_, puedeCambiar);
    if (entrada.codigo == core::TCodificacion::Utf8) {
        codigo_ = core::TCodificacion::Utf8;
        return;
    }
    const qsizetype antes = texto.size();
    texto = rtl::ansiAQString(entrada.bytes);
    posicion =
        static_cast<int>(std::clamp<qsizetype>(posicion + texto.size() - antes, 0, texto.size()));
    sumarCambiados(entrada.cambiados);
}

void TEdit::sumarCambiados(int cambiados) {
    if (cambiados > 0) {
        cambiados_ += cambiados;
        emit cambiadosCambiaron();
    }
}

void TEdit::SetText(std::string_view texto, core::TCodificacion codigo) {
    codigo_ = codigo == core::TCodificacion::Utf8 && core::esUtf8(texto)
                  ? codigo
                  : core::TCodificacion::Ansi;
    std::size_t visible = std::min(texto.size(), kVisible);
    if (codigo_ == core::TCodificacion::Utf8) {
        visible = core::inicioDeCaracterUtf8([&](std::size_t i) { return texto[i]; }, texto.size(),
                                             visible);
    }
    oculto_ = texto.substr(visible);
    ponerCambiados(0);
    const std::string_view mostrado = texto.substr(0, visible);
    setText(codigo_ == core::TCodificacion::Utf8
                ? QString::fromUtf8(mostrado.data(), static_cast<qsizetype>(mostrado.size()))
                : rtl::ansiAQString(mostrado));
}

void TEdit::ponerCambiados(int cambiados) {
    if (cambiados != cambiados_) {
        cambiados_ = cambiados;
        emit cambiadosCambiaron();
    }
}

void TEdit::clear() {
    oculto_.clear();
    ponerCambiados(0);
    codigo_ = core::TCodificacion::Ansi;
    QLineEdit::clear();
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

void TEdit::avisarTecla(const QKeyEvent& evento) {
    TShiftState shift;
    shift.setFlag(TShift::ssShift, evento.modifiers().testFlag(Qt::ShiftModifier));
    shift.setFlag(TShift::ssAlt, evento.modifiers().testFlag(Qt::AltModifier));
    shift.setFlag(TShift::ssCtrl, evento.modifiers().testFlag(Qt::ControlModifier));
    emit KeyDown(codigoVirtual(evento.key()), shift);
}

void TEdit::keyPressEvent(QKeyEvent* evento) {
    avisarTecla(*evento);
    QLineEdit::keyPressEvent(evento);
}

} // namespace tarvex::vcl
