// What a memo does with the keyboard, the mouse, input methods and drags:
// the keys of a desktop text box, each by the platform's own binding.
#include "Memo.h"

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

namespace tarvex::plataforma {
namespace {

// The pace of scrolling while a selecting drag is held past the top or bottom edge: one row a
// tick, so 20 rows a second.
constexpr int kDesplazarCadaMs = 50;

bool esImprimible(const QString& texto) {
    if (texto.isEmpty()) {
        return false;
    }
    // Only the first character is judged, as a whole code point, so that one outside the basic
    // plane is not seen as half a surrogate pair. Control characters, which some keys give as
    // their text, fail here. Private use characters are let in by name because isPrint refuses
    // them.
    const char32_t primero = texto.toUcs4().value(0);
    return QChar::isPrint(primero) || QChar::category(primero) == QChar::Other_PrivateUse;
}

// Backspace, with or without Shift: not every platform binds it as a
// standard key.
bool esRetroceso(const QKeyEvent* evento) {
    // The keypad flag only tells where the key sits, so it is dropped before the modifiers are
    // compared.
    const Qt::KeyboardModifiers resto = evento->modifiers() & ~Qt::KeypadModifier;
    return evento->key() == Qt::Key_Backspace &&
           (resto == Qt::NoModifier || resto == Qt::ShiftModifier);
}

// The keys that edit, and what each does.
enum class TEdicionDeTecla {
    SeleccionarTodo,
    Copiar,
    Cortar,
    Pegar,
    Deshacer,
    Rehacer,
    Salto,
    Borrar,
    BorrarPalabra,
    Retroceso,
    RetrocesoDePalabra,
};

struct TTeclaDeEdicion {
    QKeySequence::StandardKey tecla;
    TEdicionDeTecla edicion;
};

// Two standard keys give Salto, so a paragraph break and a line break enter the same bytes. Plain
// Backspace has no row because edicionDe settles it before it looks here.
constexpr std::array<TTeclaDeEdicion, 11> kTeclasDeEdicion = {{
    {QKeySequence::SelectAll, TEdicionDeTecla::SeleccionarTodo},
    {QKeySequence::Copy, TEdicionDeTecla::Copiar},
    {QKeySequence::Cut, TEdicionDeTecla::Cortar},
    {QKeySequence::Paste, TEdicionDeTecla::Pegar},
    {QKeySequence::Undo, TEdicionDeTecla::Deshacer},
    {QKeySequence::Redo, TEdicionDeTecla::Rehacer},
    {QKeySequence::InsertParagraphSeparator, TEdicionDeTecla::Salto},
    {QKeySequence::InsertLineSeparator, TEdicionDeTecla::Salto},
    {QKeySequence::Delete, TEdicionDeTecla::Borrar},
    {QKeySequence::DeleteEndOfWord, TEdicionDeTecla::BorrarPalabra},
    {QKeySequence::DeleteStartOfWord, TEdicionDeTecla::RetrocesoDePalabra},
}};

// Finds the edit a key stands for; the first match wins. The fixed keys are tested before the
// table, so Ctrl+Y means redo even on a platform that binds it to something else. No value means
// that the key does not edit, and the caller may try other uses for it.
std::optional<TEdicionDeTecla> edicionDe(const QKeyEvent* evento) {
    if (esRetroceso(evento)) {
        return TEdicionDeTecla::Retroceso;
    }
    // What Windows text boxes also take, whatever the platform binds.
    const Qt::KeyboardModifiers resto = evento->modifiers() & ~Qt::KeypadModifier;
    if (evento->key() == Qt::Key_Backspace && resto == Qt::AltModifier) {
        return TEdicionDeTecla::Deshacer;
    }
    if (evento->key() == Qt::Key_Y && resto == Qt::ControlModifier) {
        return TEdicionDeTecla::Rehacer;
    }
    for (const TTeclaDeEdicion& t : kTeclasDeEdicion) {
        if (evento->matches(t.tecla)) {
            return t.edicion;
        }
    }
    return std::nullopt;
}

// The keys that move, with whether they select.
enum class TMovimiento {
    CaracterSiguiente,
    CaracterAnterior,
    PalabraSiguiente,
    PalabraAnterior,
    FilaSiguiente,
    FilaAnterior,
    PaginaSiguiente,
    PaginaAnterior,
    InicioDeFila,
    FinDeFila,
    Inicio,
    Fin,
};

struct TTeclaDeMovimiento {
    QKeySequence::StandardKey tecla;
    TMovimiento movimiento;
    bool selecciona;
};

// Each movement has a row that moves and a row that selects. The ends of a line and of a block
// share one movement, which stops at the row on screen. The size is written out, so taking a row
// away without lowering it leaves a zeroed entry at the end.
constexpr std::array<TTeclaDeMovimiento, 28> kTeclasDeMovimiento = {{
    {QKeySequence::MoveToNextChar, TMovimiento::CaracterSiguiente, false},
    {QKeySequence::SelectNextChar, TMovimiento::CaracterSiguiente, true},
    {QKeySequence::MoveToPreviousChar, TMovimiento::CaracterAnterior, false},
    {QKeySequence::SelectPreviousChar, TMovimiento::CaracterAnterior, true},
    {QKeySequence::MoveToNextWord, TMovimiento::PalabraSiguiente, false},
    {QKeySequence::SelectNextWord, TMovimiento::PalabraSiguiente, true},
    {QKeySequence::MoveToPreviousWord, TMovimiento::PalabraAnterior, false},
    {QKeySequence::SelectPreviousWord, TMovimiento::PalabraAnterior, true},
    {QKeySequence::MoveToNextLine, TMovimiento::FilaSiguiente, false},
    {QKeySequence::SelectNextLine, TMovimiento::FilaSiguiente, true},
    {QKeySequence::MoveToPreviousLine, TMovimiento::FilaAnterior, false},
    {QKeySequence::SelectPreviousLine, TMovimiento::FilaAnterior, true},
    {QKeySequence::MoveToNextPage, TMovimiento::PaginaSiguiente, false},
    {QKeySequence::SelectNextPage, TMovimiento::PaginaSiguiente, true},
    {QKeySequence::MoveToPreviousPage, TMovimiento::PaginaAnterior, false},
    {QKeySequence::SelectPreviousPage, TMovimiento::PaginaAnterior, true},
    {QKeySequence::MoveToStartOfLine, TMovimiento::InicioDeFila, false},
    {QKeySequence::SelectStartOfLine, TMovimiento::InicioDeFila, true},
    {QKeySequence::MoveToStartOfBlock, TMovimiento::InicioDeFila, false},
    {QKeySequence::SelectStartOfBlock, TMovimiento::InicioDeFila, true},
    {QKeySequence::MoveToEndOfLine, TMovimiento::FinDeFila, false},
    {QKeySequence::SelectEndOfLine, TMovimiento::FinDeFila, true},
    {QKeySequence::MoveToEndOfBlock, TMovimiento::FinDeFila, false},
    {QKeySequence::SelectEndOfBlock, TMovimiento::FinDeFila, true},
    {QKeySequence::MoveToStartOfDocument, TMovimiento::Inicio, false},
    {QKeySequence::SelectStartOfDocument, TMovimiento::Inicio, true},
    {QKeySequence::MoveToEndOfDocument, TMovimiento::Fin, false},
    {QKeySequence::SelectEndOfDocument, TMovimiento::Fin, true},
}};

// Asks the same tables that keyPressEvent works from, so a key claimed from the menus is one the
// memo then knows how to handle.
bool esTeclaDelMemo(QKeyEvent* evento) {
    return edicionDe(evento) ||
           std::any_of(kTeclasDeMovimiento.begin(), kTeclasDeMovimiento.end(),
                       [&](const TTeclaDeMovimiento& t) { return evento->matches(t.tecla); });
}

} // namespace

bool TMemo::event(QEvent* evento) {
    // The memo's keys are its own, even when a menu command has the same
    // shortcut; what it does not take goes on to the window.
    if (evento->type() == QEvent::ShortcutOverride) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool conCtrl = tecla->modifiers().testFlag(Qt::ControlModifier) ||
                             tecla->modifiers().testFlag(Qt::AltModifier);
        // Accepting does not carry out the key: it makes Qt deliver it as an ordinary key press,
        // which then reaches keyPressEvent. Plain characters are claimed too, so that a one-letter
        // shortcut cannot swallow typing; with Ctrl or Alt held, only the keys in the tables are.
        if (esTeclaDelMemo(tecla) || (!conCtrl && esImprimible(tecla->text()))) {
            tecla->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(evento);
}

void TMemo::keyPressEvent(QKeyEvent* evento) {
    // Both handlers return false without touching anything when the key is not theirs, so a key
    // falls through from moving to editing, then to the menu keys and last to typing.
    if (teclaDeMovimiento(evento) || teclaDeEdicion(evento)) {
        evento->accept();
        return;
    }
    // The menu key and Shift+F10 open the memo's menu at the caret.
    const Qt::KeyboardModifiers resto = evento->modifiers() & ~Qt::KeypadModifier;
    if ((evento->key() == Qt::Key_Menu && resto == Qt::NoModifier) ||
        (evento->key() == Qt::Key_F10 && resto == Qt::ShiftModifier)) {
        // The caret's rectangle is in the viewport's coordinates while the event goes to the memo
        // itself, hence the mapping. The bottom corner opens the menu below the caret's row
        // instead of over it.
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
    // An ignored key goes on to the parent widget. Characters typed into a read-only memo end here
    // too.
    evento->ignore();
}

// Works out a destination from the caret and then moves there in one call at the end. It does not
// ask whether the memo is read-only, since moving and selecting change no text.
bool TMemo::teclaDeMovimiento(QKeyEvent* evento) {
    const auto cual =
        std::find_if(kTeclasDeMovimiento.begin(), kTeclasDeMovimiento.end(),
                     [&](const TTeclaDeMovimiento& t) { return evento->matches(t.tecla); });
    if (cual == kTeclasDeMovimiento.end()) {
        return false;
    }
    const bool vertical = cual->movimiento == TMovimiento::FilaSiguiente ||
                          cual->movimiento == TMovimiento::FilaAnterior ||
                          cual->movimiento == TMovimiento::PaginaSiguiente ||
                          cual->movimiento == TMovimiento::PaginaAnterior;
    // Moves up and down share a remembered column, so that passing through a short row does not
    // lose the place in the longer ones. Any other movement forgets it, and -1 stands for none.
    if (!vertical) {
        columna_ = -1;
    }
    const core::TDocumento& d = documento_;
    const std::size_t cursor = d.cursor();
    std::size_t destino = cursor;
    switch (cual->movimiento) {
    case TMovimiento::CaracterSiguiente:
        // With a selection and no extending, the key goes to the selection's edge instead of one
        // character on. With bytes 3 to 7 selected, right goes to 7 and left to 3, whichever end
        // the caret is at.
        destino =
            haySeleccion() && !cual->selecciona ? finDeSeleccion() : d.caracterSiguiente(cursor);
        break;
    case TMovimiento::CaracterAnterior:
        destino =
            haySeleccion() && !cual->selecciona ? inicioDeSeleccion() : d.caracterAnterior(cursor);
        break;
    case TMovimiento::PalabraSiguiente:
        destino = d.palabraSiguiente(cursor);
        break;
    case TMovimiento::PalabraAnterior:
        destino = d.palabraAnterior(cursor);
        break;
    case TMovimiento::FilaSiguiente:
        destino = vista_.enFila(cursor, 1, columna_);
        break;
    case TMovimiento::FilaAnterior:
        destino = vista_.enFila(cursor, -1, columna_);
        break;
    case TMovimiento::PaginaSiguiente:
    case TMovimiento::PaginaAnterior: {
        const int filas = cual->movimiento == TMovimiento::PaginaSiguiente
                              ? vista_.filasDePagina()
                              : -vista_.filasDePagina();
        destino = vista_.enFila(cursor, filas, columna_);
        // The page turns with the caret, which keeps its place on screen.
        desplazar(filas);
        break;
    }
    case TMovimiento::InicioDeFila:
        // A row is what is seen on screen, so in a wrapped line this stops at the start of the
        // wrapped part, not of the whole line.
        destino = vista_.inicioDeFila(vista_.filaDe(cursor));
        break;
    case TMovimiento::FinDeFila:
        destino = vista_.finDeFila(vista_.filaDe(cursor));
        break;
    case TMovimiento::Inicio:
        destino = 0;
        break;
    case TMovimiento::Fin:
        destino = d.size();
        break;
    }
    ponerCursor(destino, cual->selecciona);
    // Called once the caret has moved, when the selection has its new extent; the mouse does the
    // same at the end of a drag.
    if (cual->selecciona) {
        alSeleccionar();
    }
    return true;
}

bool TMemo::teclaDeEdicion(QKeyEvent* evento) {
    const std::optional<TEdicionDeTecla> edicion = edicionDe(evento);
    if (!edicion) {
        return false;
    }
    // Deleting with nothing selected takes what the key reaches.
    const core::TDocumento& d = documento_;
    const std::size_t cursor = d.cursor();
    // A deletion is made by selecting from the caret to the position the key reaches and then
    // deleting the selection, so both cases share one path. With the caret at 5 in plain ASCII,
    // Backspace passes 4 and bytes 4 to 5 go. When something is already selected, the position is
    // ignored and only the selection goes.
    const auto borrarHasta = [this](std::size_t hasta) {
        if (!haySeleccion()) {
            documento_.ponerCursor(hasta, true);
        }
        borrarSeleccion();
    };
    switch (*edicion) {
    case TEdicionDeTecla::SeleccionarTodo:
        selectAll();
        break;
    case TEdicionDeTecla::Copiar:
        copy();
        break;
    case TEdicionDeTecla::Cortar:
        cut();
        break;
    case TEdicionDeTecla::Pegar:
        paste();
        break;
    case TEdicionDeTecla::Deshacer:
        undo();
        break;
    case TEdicionDeTecla::Rehacer:
        redo();
        break;
    case TEdicionDeTecla::Salto:
        // Breaks are stored as CR LF, so the key enters both characters at once.
        escribir(u"\r\n", true);
        break;
    case TEdicionDeTecla::Borrar:
        borrarHasta(d.caracterSiguiente(cursor));
        break;
    case TEdicionDeTecla::BorrarPalabra:
        borrarHasta(d.palabraSiguiente(cursor));
        break;
    case TEdicionDeTecla::Retroceso:
        borrarHasta(d.caracterAnterior(cursor));
        break;
    case TEdicionDeTecla::RetrocesoDePalabra:
        borrarHasta(d.palabraAnterior(cursor));
        break;
    }
    // The key counts as taken even when its command found nothing to do, so it does not go on to
    // the window.
    return true;
}

// Handles one step of composing: first the range to replace is selected, then the committed text
// is written over it, and last the text still being composed is shown. The order matters, since
// the commit relies on the selection made just before it.
void TMemo::inputMethodEvent(QInputMethodEvent* evento) {
    if (isReadOnly()) {
        evento->ignore();
        return;
    }
    const core::TDocumento& d = documento_;
    if (evento->replacementLength() > 0 && !haySeleccion()) {
        // Replacing characters around the caret, as a composing input
        // method may ask; the count is of characters, the same in bytes
        // for ASCII, which such replacements are in practice.
        std::size_t desde = d.cursor();
        // The start is counted from the caret and is negative for text before it. In ASCII with
        // the caret at 10, a start of -2 and a length of 2 select bytes 8 to 10.
        for (int i = 0; i > evento->replacementStart(); --i) {
            desde = d.caracterAnterior(desde);
        }
        std::size_t hasta = desde;
        for (int i = 0; i < evento->replacementLength(); ++i) {
            hasta = d.caracterSiguiente(hasta);
        }
        documento_.seleccionar(desde, hasta);
    }
    // An empty commit with a replacement length still writes, because writing nothing over the
    // selected range is what removes it.
    if (!evento->commitString().isEmpty() || evento->replacementLength() > 0) {
        escribir(evento->commitString(), true);
    }
    // The composed text goes to the view and not into the document. It is set on every event, so
    // an empty one clears what was shown before.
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
        // The three answers belong together: the caret and anchor positions are indices into the
        // text returned here, not into the whole memo, so all of them are taken around the same
        // caret.
        if (consulta == Qt::ImSurroundingText) {
            return vista_.textoAlrededor(cursor);
        }
        return vista_.indiceAlrededor(
            cursor, consulta == Qt::ImCursorPosition ? cursor : documento_.ancla());
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(consulta);
    }
}

void TMemo::focusInEvent(QFocusEvent* evento) {
    // The flash time covers a whole cycle, shown and hidden, so each phase lasts half of it. When
    // the platform sets no blinking it is not positive, the timer stays off and the caret remains
    // lit.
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
        // Only the caret's own strip is repainted, a pixel wider on each side, so that blinking
        // does not redraw the text.
        viewport()->update(rectanguloEn(documento_.cursor()).adjusted(-1, 0, 1, 0));
    } else if (evento->timerId() == desplazamiento_.timerId()) {
        // A mouse held still past the edge sends no events, so the timer works from the last
        // position that mouseMoveEvent noted. The point is then brought back to the first or last
        // pixel row inside the viewport before it is turned into a text position.
        const bool arriba = raton_.y() < 0;
        desplazar(arriba ? -1 : 1);
        const QPoint dentro(raton_.x(), arriba ? 0 : viewport()->height() - 1);
        // Going down, the selection reaches one character past the point, so that the character
        // found there is selected too.
        ponerCursor(arriba ? posicionEn(dentro) : documento_.caracterSiguiente(posicionEn(dentro)),
                    true);
    } else {
        QAbstractScrollArea::timerEvent(evento);
    }
}

void TMemo::mousePressEvent(QMouseEvent* evento) {
    const std::size_t donde = posicionEn(evento->position().toPoint());
    columna_ = -1;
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
    // The end is exclusive: with bytes 3 to 7 selected, a press at 6 may start a drag, while one
    // at 7 puts the caret. A press inside is only noted; mouseMoveEvent turns it into a drag once
    // the mouse has gone far enough, and mouseReleaseEvent into a click if it has not.
    if (!extender && haySeleccion() && donde >= inicioDeSeleccion() && donde < finDeSeleccion()) {
        arrastre_ = evento->position().toPoint();
        return;
    }
    seleccionando_ = true;
    ponerCursor(donde, extender);
}

void TMemo::mouseMoveEvent(QMouseEvent* evento) {
    // Noted before anything else because the scrolling timer reads it between mouse events.
    raton_ = evento->position().toPoint();
    if (arrastre_) {
        if ((raton_ - *arrastre_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        arrastre_.reset();
        // Kept before the drag starts, because exec handles events until the drop and the
        // selection may have changed by then.
        const std::size_t desde = inicioDeSeleccion();
        const std::size_t hasta = finDeSeleccion();
        // Qt deletes the drag object once the drag is over, so it is not deleted here.
        auto* arrastrar = new QDrag(this);
        arrastrar->setMimeData(datosDeSeleccion());
        // dropEvent sets this while exec is still running if the selection lands in this same
        // memo, where the move has then already been made.
        movidoDentro_ = false;
        const Qt::DropAction hecho = arrastrar->exec(
            isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // Moved to another control: the text leaves this one.
        if (hecho == Qt::MoveAction && !movidoDentro_) {
            // The local variable hecho hides the method of that name, so the call needs this->.
            this->hecho(documento_.borrar(desde, hasta));
        }
        return;
    }
    if (!seleccionando_ || !(evento->buttons() & Qt::LeftButton)) {
        return;
    }
    if (raton_.y() < 0 || raton_.y() >= viewport()->height()) {
        // Starting a running timer again would put off its next tick, and a mouse that keeps
        // moving outside could hold the scrolling back.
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
        // Once for the whole drag, not at each move of the mouse.
        alSeleccionar();
    }
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) {
        return;
    }
    const auto [inicio, fin] = documento_.palabraEn(posicionEn(evento->position().toPoint()));
    seleccionar(inicio, fin);
    alSeleccionar();
}

void TMemo::wheelEvent(QWheelEvent* evento) {
    // Fine wheels and touchpads send less than a full step at a time, so the rest is carried over.
    // A step is 120: three turns of 50 give no step, no step and then one, leaving 30. Division
    // rounds towards zero, so turning the other way works alike with negative values.
    ruedaResto_ += evento->angleDelta().y();
    const int pasos = ruedaResto_ / QWheelEvent::DefaultDeltasPerStep;
    ruedaResto_ -= pasos * QWheelEvent::DefaultDeltasPerStep;
    // Turned away from the user, the wheel scrolls up.
    desplazar(-pasos * QApplication::wheelScrollLines());
    evento->accept();
}

void TMemo::contextMenuEvent(QContextMenuEvent* evento) {
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, while the menu is still open, so the menu has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(evento->globalPos());
}

bool TMemo::sonArchivos(const QMimeData* datos) {
    const QList<QUrl> urls = datos->urls();
    // all_of is true for an empty list, so the list must be tested first. One address that is not
    // a local file is enough for the whole drag to be taken as text, if it has any.
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

// A dragged file is left to the window, which opens it; dragged text goes
// in as text where it is dropped.
void TMemo::dragEnterEvent(QDragEnterEvent* evento) {
    // Ignoring the event leaves the drag to the widgets around the memo. The same test is made
    // when the drag moves and when it drops.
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
    // Where the text would land if dropped now. It follows the mouse and is cleared when the drag
    // leaves or drops.
    soltarEn_ = posicionEn(evento->position().toPoint());
    viewport()->update();
    evento->acceptProposedAction();
}

void TMemo::dragLeaveEvent(QDragLeaveEvent* /*evento*/) {
    soltarEn_.reset();
    viewport()->update();
}

void TMemo::dropEvent(QDropEvent* evento) {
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
        // Tells mouseMoveEvent, which is still waiting in exec, that the text has already moved.
        // Without it the old range would be deleted as if the text had gone to another control,
        // and its offsets no longer hold the same bytes.
        movidoDentro_ = true;
        hecho(documento_.mover(inicioDeSeleccion(), finDeSeleccion(), donde));
        return;
    }
    // Text from elsewhere, or a copy made within the memo. Putting the caret first ends any
    // selection, so the dropped text is inserted and does not replace what was selected.
    ponerCursor(donde);
    insertarDatos(evento->mimeData());
    evento->acceptProposedAction();
}

} // namespace tarvex::plataforma
