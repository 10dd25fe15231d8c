#include "vcl/EditClave.h"

#include "cipher/Secreto.h"
#include "core/Entrada.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QWindow>

#include <algorithm>

namespace tarvex::vcl {
namespace {

// What comes into the key's field, in the code page by the memos' rule,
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

TEditClave::TEditClave(QWidget* parent) : TEdit(parent) {
    setPasswordChar(passwordChar_);
}

TEditClave::~TEditClave() {
    cipher::borrarMemoria(secreto_);
}

std::string TEditClave::Text() const {
    return secreto_;
}

void TEditClave::SetText(std::string_view texto, core::TCodificacion /*codigo*/) {
    TEdit::clear();
    reemplazarSecreto(0, secreto_.size(), texto);
    setText(QString(static_cast<qsizetype>(secreto_.size()), passwordChar_[0]));
}

void TEditClave::clear() {
    reemplazarSecreto(0, secreto_.size(), {});
    TEdit::clear();
}

void TEditClave::acomodar(QString& texto, int& posicion) {
    seguirSecreto(texto, posicion);
}

// An empty character keeps the one there was: the key never shows.
void TEditClave::setPasswordChar(const QString& c) {
    std::string antes = Text();
    passwordChar_ = c.isEmpty() ? passwordChar_ : c.left(1);
    setEchoMode(QLineEdit::Password);
    setStyleSheet(
        QStringLiteral("lineedit-password-character: %1").arg(passwordChar_[0].unicode()));
    SetText(antes);
    cipher::borrarMemoria(antes);
}

bool TEditClave::recibeTeclasDe(const QObject* receptor) {
    const auto* campo = qobject_cast<const TEditClave*>(QApplication::focusWidget());
    if (campo == nullptr || receptor == nullptr) {
        return false;
    }
    return receptor == campo ||
           receptor == static_cast<const QObject*>(campo->window()->windowHandle());
}

void TEditClave::keyPressEvent(QKeyEvent* evento) {
    avisarTecla(*evento);
    // A key is never copied, and a cut that copies nothing would only lose
    // it: both do nothing, as in the systems' own password fields.
    if (evento->matches(QKeySequence::Cut) || evento->matches(QKeySequence::Copy)) {
        evento->accept();
        return;
    }
    if (!isReadOnly()) {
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

// The other ways text comes in, taken by the field before the line
// edit sees it: the middle button's paste, the menu's "Paste", a drop and
// an input method's text.
void TEditClave::mouseReleaseEvent(QMouseEvent* evento) {
    if (!isReadOnly() && evento->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pegarSecreto(true);
        evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(evento);
}

void TEditClave::contextMenuEvent(QContextMenuEvent* evento) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* accion : menu->actions()) {
        // Qt names the action by its text only, which its own tr() gives.
        if (accion->text().startsWith(QLineEdit::tr("&Paste"))) {
            disconnect(accion, &QAction::triggered, nullptr, nullptr);
            connect(accion, &QAction::triggered, this, [this] { pegarSecreto(false); });
        }
    }
    menu->popup(evento->globalPos());
}

void TEditClave::dropEvent(QDropEvent* evento) {
    if (isReadOnly() || !evento->mimeData()->hasText()) {
        QLineEdit::dropEvent(evento);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(evento->position().toPoint()));
    ponerEnSecreto(evento->mimeData()->text());
    evento->acceptProposedAction();
}

void TEditClave::inputMethodEvent(QInputMethodEvent* evento) {
    if (evento->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(evento);
        return;
    }
    ponerEnSecreto(evento->commitString());
    QInputMethodEvent sinTexto;
    QLineEdit::inputMethodEvent(&sinTexto);
}

void TEditClave::pegarSecreto(bool seleccion) {
    const QString texto = QGuiApplication::clipboard()->text(seleccion ? QClipboard::Selection
                                                                       : QClipboard::Clipboard);
    if (!texto.isEmpty() || hasSelectedText()) {
        ponerEnSecreto(texto);
    }
}

// The text's first line, in the code page, in the secret; the line edit
// takes as many password characters.
void TEditClave::ponerEnSecreto(const QString& texto) {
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
void TEditClave::reemplazarSecreto(std::size_t desde, std::size_t quitar, std::string_view poner) {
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
void TEditClave::seguirSecreto(QString& texto, int posicion) {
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
