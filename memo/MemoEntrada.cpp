// What a memo does with the keyboard, the mouse, input methods and drags:
// the keys of a desktop text box, each by the platform's own binding.
#include "memo/Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>

namespace tarvex::memo {
namespace {

// Interval of the timer that scrolls while a selection is dragged above or below the viewport:
// timerEvent scrolls one step a tick, so about twenty steps a second for as long as the mouse
// stays outside, moving or not.
constexpr int kDesplazarCadaMs = 50;

// Judges a key's text by its first code point alone. toUcs4 joins a surrogate pair, so a character
// outside the basic plane is tested whole. isPrint rejects control codes such as those of Escape
// or Enter, but it also rejects private-use characters, which a font may well draw, hence the
// second test.
bool esImprimible(const QString& texto) {
    if (texto.isEmpty()) {
        return false;
    }
    const char32_t primero = texto.toUcs4().value(0);
    return QChar::isPrint(primero) || QChar::category(primero) == QChar::Other_PrivateUse;
}

// Backspace, with or without Shift: not every platform binds it as a
// standard key.
bool esRetroceso(const QKeyEvent* evento) {
    // The keypad flag only says where the key sits, so it is masked out before comparing.
    // Backspace with Ctrl or Alt does not match here and stays free for deleting a word or for
    // undo.
    const Qt::KeyboardModifiers resto = evento->modifiers() & ~Qt::KeypadModifier;
    return evento->key() == Qt::Key_Backspace &&
           (resto == Qt::NoModifier || resto == Qt::ShiftModifier);
}

// The keys that run a command, with whether a move selects.
struct TTeclaDeComando {
    QKeySequence::StandardKey tecla;
    core::TComando comando;
    bool selecciona;
};

using core::TComando;

// The table is searched from the top and the first match wins, which matters where a platform
// binds one key to two entries. Line and block ends run the same command, so either binding of
// Home or End works. The size must be kept equal to the number of rows: with fewer rows the array
// is filled up with zeroed entries, and with more it does not compile.
constexpr std::array<TTeclaDeComando, 33> kTeclasDeComando = {{
    {QKeySequence::MoveToNextChar, TComando::CaracterSiguiente, false},
    {QKeySequence::SelectNextChar, TComando::CaracterSiguiente, true},
    {QKeySequence::MoveToPreviousChar, TComando::CaracterAnterior, false},
    {QKeySequence::SelectPreviousChar, TComando::CaracterAnterior, true},
    {QKeySequence::MoveToNextWord, TComando::PalabraSiguiente, false},
    {QKeySequence::SelectNextWord, TComando::PalabraSiguiente, true},
    {QKeySequence::MoveToPreviousWord, TComando::PalabraAnterior, false},
    {QKeySequence::SelectPreviousWord, TComando::PalabraAnterior, true},
    {QKeySequence::MoveToNextLine, TComando::FilaSiguiente, false},
    {QKeySequence::SelectNextLine, TComando::FilaSiguiente, true},
    {QKeySequence::MoveToPreviousLine, TComando::FilaAnterior, false},
    {QKeySequence::SelectPreviousLine, TComando::FilaAnterior, true},
    {QKeySequence::MoveToNextPage, TComando::PaginaSiguiente, false},
    {QKeySequence::SelectNextPage, TComando::PaginaSiguiente, true},
    {QKeySequence::MoveToPreviousPage, TComando::PaginaAnterior, false},
    {QKeySequence::SelectPreviousPage, TComando::PaginaAnterior, true},
    {QKeySequence::MoveToStartOfLine, TComando::InicioDeFila, false},
    {QKeySequence::SelectStartOfLine, TComando::InicioDeFila, true},
    {QKeySequence::MoveToStartOfBlock, TComando::InicioDeFila, false},
    {QKeySequence::SelectStartOfBlock, TComando::InicioDeFila, true},
    {QKeySequence::MoveToEndOfLine, TComando::FinDeFila, false},
    {QKeySequence::SelectEndOfLine, TComando::FinDeFila, true},
    {QKeySequence::MoveToEndOfBlock, TComando::FinDeFila, false},
    {QKeySequence::SelectEndOfBlock, TComando::FinDeFila, true},
    {QKeySequence::MoveToStartOfDocument, TComando::Inicio, false},
    {QKeySequence::SelectStartOfDocument, TComando::Inicio, true},
    {QKeySequence::MoveToEndOfDocument, TComando::Fin, false},
    {QKeySequence::SelectEndOfDocument, TComando::Fin, true},
    {QKeySequence::InsertParagraphSeparator, TComando::Salto, false},
    {QKeySequence::InsertLineSeparator, TComando::Salto, false},
    {QKeySequence::Delete, TComando::Borrar, false},
    {QKeySequence::DeleteEndOfWord, TComando::BorrarPalabra, false},
    {QKeySequence::DeleteStartOfWord, TComando::RetrocesoDePalabra, false},
}};
// Backspace, which not every platform binds as a standard key.
constexpr TTeclaDeComando kRetroceso{QKeySequence::Backspace, TComando::Retroceso, false};

// Finds the command of a key without running it. No value means the key is not a command, and the
// caller goes on to its next kind of key.
std::optional<TTeclaDeComando> comandoDe(const QKeyEvent* evento) {
    if (esRetroceso(evento)) {
        return kRetroceso;
    }
    const auto cual =
        std::find_if(kTeclasDeComando.begin(), kTeclasDeComando.end(),
                     [&](const TTeclaDeComando& t) { return evento->matches(t.tecla); });
    if (cual == kTeclasDeComando.end()) {
        return std::nullopt;
    }
    return *cual;
}

// The keys of the memo's own slots: the clipboard, undo and redo.
struct TTeclaDeOrden {
    QKeySequence::StandardKey tecla;
    void (TMemo::*orden)();
};

constexpr std::array<TTeclaDeOrden, 6> kTeclasDeOrden = {{
    {QKeySequence::SelectAll, &TMemo::selectAll},
    {QKeySequence::Copy, &TMemo::copy},
    {QKeySequence::Cut, &TMemo::cut},
    {QKeySequence::Paste, &TMemo::paste},
    {QKeySequence::Undo, &TMemo::undo},
    {QKeySequence::Redo, &TMemo::redo},
}};

using TOrden = void (TMemo::*)();

// The two fixed combinations are tried before the platform's own bindings, so they hold even where
// the platform gives them no meaning or another one.
std::optional<TOrden> ordenDe(const QKeyEvent* evento) {
    // What Windows text boxes also take, whatever the platform binds.
    const Qt::KeyboardModifiers resto = evento->modifiers() & ~Qt::KeypadModifier;
    if (evento->key() == Qt::Key_Backspace && resto == Qt::AltModifier) {
        return &TMemo::undo;
    }
    if (evento->key() == Qt::Key_Y && resto == Qt::ControlModifier) {
        return &TMemo::redo;
    }
    for (const TTeclaDeOrden& t : kTeclasDeOrden) {
        if (evento->matches(t.tecla)) {
            return t.orden;
        }
    }
    return std::nullopt;
}

// Uses the very lookups that teclaDeComando and teclaDeOrden run by, so the keys claimed from the
// window's shortcuts are the keys that keyPressEvent then acts on. A new kind of key has to be
// added to both sides.
bool esTeclaDelMemo(QKeyEvent* evento) {
    return comandoDe(evento) || ordenDe(evento);
}

} // namespace

bool TMemo::event(QEvent* evento) {
    // The memo's keys are its own, even when a menu command has the same
    // shortcut; what it does not take goes on to the window.
    if (evento->type() == QEvent::ShortcutOverride) {
        // Qt asks with this event before it fires a shortcut. Accepting it makes the key arrive as
        // an ordinary press in keyPressEvent; nothing is executed here.
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool conCtrl = tecla->modifiers().testFlag(Qt::ControlModifier) ||
                             tecla->modifiers().testFlag(Qt::AltModifier);
        if (esTeclaDelMemo(tecla) || (!conCtrl && esImprimible(tecla->text()))) {
            tecla->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(evento);
}

// The order matters: commands and slots come first, then the menu keys, and only what is left may
// be typed as text.
void TMemo::keyPressEvent(QKeyEvent* evento) {
    if (teclaDeComando(evento) || teclaDeOrden(evento)) {
        evento->accept();
        return;
    }
    // The menu key and Shift+F10 open the memo's menu at the caret.
    const Qt::KeyboardModifiers resto = evento->modifiers() & ~Qt::KeypadModifier;
    if ((evento->key() == Qt::Key_Menu && resto == Qt::NoModifier) ||
        (evento->key() == Qt::Key_F10 && resto == Qt::ShiftModifier)) {
        // The caret's rectangle is in viewport coordinates, while a context menu event wants the
        // memo's own, so the point is mapped. The bottom left corner puts the menu under the
        // caret's row. sendEvent returns after the event is handled and does not own it, so it can
        // live on the stack.
        const QPoint donde =
            viewport()->mapTo(this, rectanguloEn(posicionDelCursor()).bottomLeft());
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, donde, mapToGlobal(donde));
        QApplication::sendEvent(this, &menu);
        evento->accept();
        return;
    }
    const bool conCtrl = evento->modifiers().testFlag(Qt::ControlModifier) ||
                         evento->modifiers().testFlag(Qt::AltModifier);
    if (!conCtrl && esImprimible(evento->text()) && !isReadOnly()) {
        escribir(evento->text(), true);
        evento->accept();
        return;
    }
    // An ignored key goes on to the parent widget, which is how Escape, Tab or a letter in a
    // read-only memo can still serve the window around it.
    evento->ignore();
}

bool TMemo::teclaDeComando(QKeyEvent* evento) {
    const std::optional<TTeclaDeComando> cual = comandoDe(evento);
    if (!cual) {
        return false;
    }
    // The key counts as taken whatever the command achieved, so a move at the end of the text does
    // not leak to the parent.
    hecho(comandos_.ejecutar(cual->comando, cual->selecciona));
    // Each selecting key press is a finished selection, so it is announced at once, as
    // mouseReleaseEvent does when a mouse selection ends.
    if (cual->selecciona) {
        alSeleccionar();
    }
    return true;
}

bool TMemo::teclaDeOrden(QKeyEvent* evento) {
    const std::optional<TOrden> orden = ordenDe(evento);
    if (!orden) {
        return false;
    }
    (this->**orden)();
    return true;
}

void TMemo::inputMethodEvent(QInputMethodEvent* evento) {
    if (isReadOnly()) {
        evento->ignore();
        return;
    }
    // The committed text goes in before the new composition is shown, because the composition is
    // laid out at the caret and the commit can move it. The replacement start is counted from the
    // caret, as Qt defines it, and may be negative.
    hecho(comandos_.componer(evento->commitString().toUtf8().toStdString(),
                             evento->replacementStart(), evento->replacementLength()));
    // The composed text is only shown by the view and is not part of the document. Each event
    // replaces the one before, and an empty string ends it.
    vista_.ponerPreedicion(evento->preeditString());
    viewport()->update();
    evento->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery consulta) const {
    switch (consulta) {
    case Qt::ImEnabled:
        return !isReadOnly();
    case Qt::ImCursorRectangle:
        return rectanguloEn(documento_.cursor());
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCurrentSelection:
        return textoSeleccionado();
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        // The caret's line around it, no more than a piece of a long one.
        const std::size_t cursor = documento_.cursor();
        if (consulta == Qt::ImSurroundingText) {
            return vista_.textoAlrededor(cursor);
        }
        // Both indices count within the piece of text taken around the caret, the same one
        // ImSurroundingText returns, so the caret is passed even when the anchor is asked for. An
        // input method combines the three answers, and they must share that origin.
        return vista_.indiceAlrededor(
            cursor, consulta == Qt::ImCursorPosition ? cursor : documento_.ancla());
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(consulta);
    }
}

void TMemo::focusInEvent(QFocusEvent* evento) {
    // The flash time covers a whole cycle of caret on and off, so the timer runs at half of it:
    // 1000 ms gives a change every 500. Zero or less means no blinking, and the caret then just
    // stays visible.
    const int parpadeo = QApplication::cursorFlashTime() / 2;
    if (parpadeo > 0) {
        parpadeo_.start(parpadeo, this);
    }
    cursorVisible_ = true;
    viewport()->update();
    QAbstractScrollArea::focusInEvent(evento);
}

void TMemo::focusOutEvent(QFocusEvent* evento) {
    parpadeo_.stop();
    cursorVisible_ = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(evento);
}

void TMemo::timerEvent(QTimerEvent* evento) {
    if (evento->timerId() == parpadeo_.timerId()) {
        cursorVisible_ = !cursorVisible_;
        // Only the caret's rectangle is repainted, a pixel wider on each side, which keeps
        // blinking cheap.
        viewport()->update(rectanguloEn(documento_.cursor()).adjusted(-1, 0, 1, 0));
    } else if (evento->timerId() == desplazamiento_.timerId()) {
        const bool arriba = raton_.y() < 0;
        desplazar(arriba ? -1 : 1);
        // The mouse is outside, so the position is asked at the nearest edge inside, after
        // scrolling, to get the row just brought in. With a viewport 300 high and the mouse at
        // 340, that is 299. Downwards the next character's position is taken, so that the one at
        // the edge is selected too.
        const QPoint dentro(raton_.x(), arriba ? 0 : viewport()->height() - 1);
        ponerCursor(arriba ? posicionEn(dentro) : documento_.caracterSiguiente(posicionEn(dentro)),
                    true);
    } else {
        QAbstractScrollArea::timerEvent(evento);
    }
}

void TMemo::mousePressEvent(QMouseEvent* evento) {
    const std::size_t donde = posicionEn(evento->position().toPoint());
    if (evento->button() == Qt::MiddleButton) {
        QClipboard* portapapeles = QApplication::clipboard();
        if (portapapeles->supportsSelection() && !isReadOnly()) {
            // Read before the caret moves, which ends a selection of this
            // memo's own.
            const QString primaria = portapapeles->text(QClipboard::Selection);
            ponerCursor(donde);
            if (!primaria.isEmpty()) {
                escribir(primaria);
            }
        }
        return;
    }
    if (evento->button() != Qt::LeftButton) {
        return;
    }
    const bool extender = evento->modifiers().testFlag(Qt::ShiftModifier);
    // A press inside the selection may start a drag or be a plain click, so the caret waits until
    // the mouse moves far enough or is released. The end is exclusive: with bytes 10 to 20
    // selected, a press at 20 starts a new selection.
    if (!extender && haySeleccion() && donde >= inicioDeSeleccion() && donde < finDeSeleccion()) {
        arrastre_ = evento->position().toPoint();
        return;
    }
    seleccionando_ = true;
    ponerCursor(donde, extender);
}

void TMemo::mouseMoveEvent(QMouseEvent* evento) {
    // Kept even when the mouse is outside the viewport, since timerEvent reads it to choose the
    // direction and the column.
    raton_ = evento->position().toPoint();
    if (arrastre_) {
        if ((raton_ - *arrastre_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        // Cleared before exec, which blocks until the drop is over, so that later mouse events do
        // not take the drag as still pending.
        arrastre_.reset();
        // The ends are noted before exec because the selection may be another by the time it
        // returns; what is removed afterwards is the text that was dragged.
        const core::TMarca desde(documento_, inicioDeSeleccion());
        const core::TMarca hasta(documento_, finDeSeleccion());
        auto* arrastrar = new QDrag(this);
        arrastrar->setMimeData(datosDeSeleccion());
        // dropEvent sets this while exec is still waiting, if the text lands in this same memo.
        // Without it, text moved within the memo would be removed a second time.
        movidoDentro_ = false;
        const Qt::DropAction hecho = arrastrar->exec(
            isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // Moved to another control: the text leaves this one.
        if (hecho == Qt::MoveAction && !movidoDentro_) {
            this->hecho(comandos_.quitarArrastrado(desde, hasta));
        }
        return;
    }
    if (!seleccionando_ || !(evento->buttons() & Qt::LeftButton)) {
        return;
    }
    if (raton_.y() < 0 || raton_.y() >= viewport()->height()) {
        // Started only once: restarting at each mouse move would put off the next tick, and a
        // moving mouse could hold up the scrolling.
        if (!desplazamiento_.isActive()) {
            desplazamiento_.start(kDesplazarCadaMs, this);
        }
        return;
    }
    desplazamiento_.stop();
    ponerCursor(posicionEn(raton_), true);
}

void TMemo::mouseReleaseEvent(QMouseEvent* evento) {
    desplazamiento_.stop();
    if (arrastre_) {
        // A click inside the selection, without a drag, puts the caret.
        arrastre_.reset();
        ponerCursor(posicionEn(evento->position().toPoint()));
    }
    if (seleccionando_) {
        seleccionando_ = false;
        alSeleccionar();
    }
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) {
        return;
    }
    // seleccionando_ is not set here, so moving the mouse before the button is released leaves the
    // word selected as it is.
    const auto [inicio, fin] = documento_.palabraEn(posicionEn(evento->position().toPoint()));
    seleccionar(inicio, fin);
    alSeleccionar();
}

void TMemo::wheelEvent(QWheelEvent* evento) {
    // Fine wheels and touchpads send less than a step at a time, so the remainder is carried over.
    // With 120 to a step, three turns of 50 give no step, no step, and then one with 30 left.
    // Division truncates towards zero, so the other direction works alike.
    ruedaResto_ += evento->angleDelta().y();
    const int pasos = ruedaResto_ / QWheelEvent::DefaultDeltasPerStep;
    ruedaResto_ -= pasos * QWheelEvent::DefaultDeltasPerStep;
    // Turned away from the user, the wheel scrolls up.
    desplazar(-pasos * QApplication::wheelScrollLines());
    evento->accept();
}

void TMemo::contextMenuEvent(QContextMenuEvent* evento) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup returns at once, so the menu has to outlive this method and deletes itself when
    // closed.
    menu->popup(evento->globalPos());
}

bool TMemo::sonArchivos(const QMimeData* datos) {
    const QList<QUrl> urls = datos->urls();
    // The test for empty is needed because all_of is true of an empty list. A single address that
    // is not a local file makes the whole drag count as text.
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

// A dragged file is left to the window, which opens it; dragged text goes
// in as text where it is dropped.
void TMemo::dragEnterEvent(QDragEnterEvent* evento) {
    if (isReadOnly() || sonArchivos(evento->mimeData()) || !evento->mimeData()->hasText()) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
}

void TMemo::dragMoveEvent(QDragMoveEvent* evento) {
    if (isReadOnly() || sonArchivos(evento->mimeData()) || !evento->mimeData()->hasText()) {
        evento->ignore();
        return;
    }
    soltarEn_ = posicionEn(evento->position().toPoint());
    viewport()->update();
    evento->acceptProposedAction();
}

void TMemo::dragLeaveEvent(QDragLeaveEvent* /*evento*/) {
    soltarEn_.reset();
    viewport()->update();
}

void TMemo::dropEvent(QDropEvent* evento) {
    // A drop is not followed by a leave event, so the drop mark is cleared here, and first, so
    // that a refused drop clears it too.
    soltarEn_.reset();
    if (isReadOnly() || sonArchivos(evento->mimeData()) || !evento->mimeData()->hasText()) {
        evento->ignore();
        return;
    }
    const std::size_t donde = posicionEn(evento->position().toPoint());
    if (evento->source() == this && evento->dropAction() == Qt::MoveAction && haySeleccion()) {
        // Within the memo the bytes themselves move, whatever they show, in
        // one step that one undo takes back.
        evento->acceptProposedAction();
        movidoDentro_ = true;
        hecho(comandos_.moverSeleccion(donde));
        return;
    }
    // For a copy, or text from elsewhere, the caret goes to the drop point first, since the data
    // is inserted there. Accepting a move tells the source that it may remove its own text.
    ponerCursor(donde);
    insertarDatos(evento->mimeData());
    evento->acceptProposedAction();
}

} // namespace tarvex::memo
