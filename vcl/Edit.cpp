#include "vcl/Edit.h"

#include "cipher/Secreto.h"
#include "core/Entrada.h"
#include "core/Utf8.h"
#include "rtl/Ansi.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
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

// What comes into a secret's field, in the code page by the memos' rule,
// leaving no copy of it behind but the bytes returned.
core::TEntrada secretoEnAnsi(QStringView texto) {
    QByteArray utf8 = texto.toUtf8();
    core::TEntrada entrada =
        core::comoEntrada(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                          core::TCodificacion::Ansi, false, true);
    cipher::borrarMemoria(utf8.data(), static_cast<std::size_t>(utf8.size()));
    return entrada;
}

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

TEdit::~TEdit() {
    cipher::borrarMemoria(secreto_);
}

std::string TEdit::Text() const {
    if (esSecreto()) {
        return secreto_;
    }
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
    if (esSecreto()) {
        seguirSecreto(texto, posicion);
        return;
    }
    if (codigo_ == core::TCodificacion::Utf8) {
        return;
    }
    const std::string utf8 = texto.toStdString();
    if (core::esAscii(utf8)) {
        return;
    }
    const bool ascii =
        std::all_of(previo_.begin(), previo_.end(), [](QChar c) { return c.unicode() < 0x80; });
    // A key stays in the code page: its characters are the bytes that the
    // cipher reads one by one, and a failure names one of them.
    const bool puedeCambiar = ascii && core::esAscii(oculto_) && echoMode() == QLineEdit::Normal;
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
    if (esSecreto()) {
        oculto_.clear();
        ponerCambiados(0);
        codigo_ = core::TCodificacion::Ansi;
        reemplazarSecreto(0, secreto_.size(), texto);
        setText(QString(static_cast<qsizetype>(secreto_.size()), passwordChar_[0]));
        return;
    }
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
    reemplazarSecreto(0, secreto_.size(), {});
    oculto_.clear();
    ponerCambiados(0);
    codigo_ = core::TCodificacion::Ansi;
    QLineEdit::clear();
}

void TEdit::setPasswordChar(const QString& c) {
    std::string antes = Text();
    clear();
    passwordChar_ = c.left(1);
    setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    setStyleSheet(
        passwordChar_.isEmpty()
            ? QString()
            : QStringLiteral("lineedit-password-character: %1").arg(passwordChar_[0].unicode()));
    SetText(antes);
    cipher::borrarMemoria(antes);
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
    if (esSecreto() && !isReadOnly()) {
        if (evento->matches(QKeySequence::Paste)) {
            pegarSecreto(false);
            evento->accept();
            return;
        }
        // Text typed, as the line edit would take it: printable, and not a
        // shortcut (AltGr may come as Ctrl+Alt).
        const QString texto = evento->text();
        const Qt::KeyboardModifiers m = evento->modifiers();
        const bool atajo = m.testFlag(Qt::MetaModifier) ||
                           (m.testFlag(Qt::ControlModifier) && !m.testFlag(Qt::AltModifier));
        if (!texto.isEmpty() && texto.front().isPrint() && !atajo) {
            ponerEnSecreto(texto);
            evento->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(evento);
}

// The other ways text comes in, taken by a secret's field before the line
// edit sees it: the middle button's paste, the menu's "Paste", a drop and
// an input method's text.
void TEdit::mouseReleaseEvent(QMouseEvent* evento) {
    if (esSecreto() && !isReadOnly() && evento->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pegarSecreto(true);
        evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(evento);
}

void TEdit::contextMenuEvent(QContextMenuEvent* evento) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (esSecreto()) {
        for (QAction* accion : menu->actions()) {
            // Qt names the action by its text only, which its own tr() gives.
            if (accion->text().startsWith(QLineEdit::tr("&Paste"))) {
                disconnect(accion, &QAction::triggered, nullptr, nullptr);
                connect(accion, &QAction::triggered, this, [this] { pegarSecreto(false); });
            }
        }
    }
    menu->popup(evento->globalPos());
}

void TEdit::dropEvent(QDropEvent* evento) {
    if (!esSecreto() || isReadOnly() || !evento->mimeData()->hasText()) {
        QLineEdit::dropEvent(evento);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(evento->position().toPoint()));
    ponerEnSecreto(evento->mimeData()->text());
    evento->acceptProposedAction();
}

void TEdit::inputMethodEvent(QInputMethodEvent* evento) {
    if (!esSecreto() || evento->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(evento);
        return;
    }
    ponerEnSecreto(evento->commitString());
    QInputMethodEvent sinTexto;
    QLineEdit::inputMethodEvent(&sinTexto);
}

void TEdit::pegarSecreto(bool seleccion) {
    const QString texto = QGuiApplication::clipboard()->text(seleccion ? QClipboard::Selection
                                                                       : QClipboard::Clipboard);
    if (!texto.isEmpty() || hasSelectedText()) {
        ponerEnSecreto(texto);
    }
}

// The text's first line, in the code page, in the secret; the line edit
// takes as many password characters.
void TEdit::ponerEnSecreto(const QString& texto) {
    const auto salto =
        std::find_if(texto.begin(), texto.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    core::TEntrada entrada = secretoEnAnsi(QStringView(texto.begin(), salto));
    std::string& bytes = entrada.bytes;
    const int desde = hasSelectedText() ? selectionStart() : cursorPosition();
    reemplazarSecreto(static_cast<std::size_t>(desde),
                      static_cast<std::size_t>(hasSelectedText() ? selectionLength() : 0), bytes);
    insert(QString(static_cast<qsizetype>(bytes.size()), passwordChar_[0]));
    cipher::borrarMemoria(bytes);
    sumarCambiados(entrada.cambiados);
}

// Every change of the secret goes through here: a new block, the old one
// wiped before it is freed.
void TEdit::reemplazarSecreto(std::size_t desde, std::size_t quitar, std::string_view poner) {
    desde = std::min(desde, secreto_.size());
    quitar = std::min(quitar, secreto_.size() - desde);
    std::string nuevo;
    nuevo.reserve(secreto_.size() - quitar + poner.size());
    nuevo.append(secreto_, 0, desde).append(poner).append(secreto_, desde + quitar);
    cipher::borrarMemoria(secreto_);
    secreto_ = std::move(nuevo);
    cipher::borrarMemoria(nuevo); // a short one stays in its own bytes when moved
}

// What the line edit changed by itself (a deletion, an undo) or took by a
// way not caught above (an edit made through the accessibility interface)
// is followed here: password characters stand for the secret's own, and
// anything else came in just now and goes into the secret instead.
void TEdit::seguirSecreto(QString& texto, int posicion) {
    const QChar mascara = passwordChar_[0];
    const auto largo = static_cast<std::size_t>(texto.size());
    const auto hasta = static_cast<std::size_t>(std::max(posicion, 0));
    qsizetype primero = -1;
    qsizetype ultimo = -1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != mascara) {
            primero = primero < 0 ? i : primero;
            ultimo = i;
        }
    }
    if (primero < 0) {
        if (largo < secreto_.size()) {
            reemplazarSecreto(hasta, secreto_.size() - largo, {});
        } else if (largo > secreto_.size()) {
            const std::size_t mas = largo - secreto_.size();
            reemplazarSecreto(hasta - std::min(hasta, mas), 0,
                              std::string(mas, static_cast<char>(mascara.toLatin1())));
        }
        return;
    }
    const QString nuevos = texto.mid(primero, ultimo - primero + 1);
    core::TEntrada entrada = secretoEnAnsi(nuevos);
    std::string& bytes = entrada.bytes;
    const std::size_t quedan = largo - static_cast<std::size_t>(nuevos.size());
    reemplazarSecreto(static_cast<std::size_t>(primero),
                      secreto_.size() - std::min(secreto_.size(), quedan), bytes);
    texto.replace(primero, nuevos.size(), QString(static_cast<qsizetype>(bytes.size()), mascara));
    cipher::borrarMemoria(bytes);
    sumarCambiados(entrada.cambiados);
}

} // namespace tarvex::vcl
