/*
 * Presents a memo to screen readers as an editable text control. The accessibility side speaks in
 * UTF-16 character positions and the memo in byte offsets, so positions pass through caracterDe or
 * byteDe on their way between the two. instalarAccesibilidadDeMemos registers the factory through
 * which Qt builds this interface. The TMemo methods at the end work the other way: they announce
 * edits, new texts and caret moves, placing edits and the caret by the same conversion, so that
 * events and answers agree.
 */
#include "MemoAccesible.h"

#include "Memo.h"

#include <QAccessible>

namespace tarvex::plataforma {
namespace {

QAccessibleInterface* fabrica(const QString& clase, QObject* objeto) {
    // Qt tries the names of an object's class and its base classes in turn, so a class derived
    // from TMemo also ends up here.
    if (clase == QLatin1String(TMemo::staticMetaObject.className()) && objeto->isWidgetType()) {
        return new TMemoAccesible(static_cast<TMemo*>(objeto));
    }
    return nullptr;
}

} // namespace

void instalarAccesibilidadDeMemos() {
    static const bool instalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)instalada;
}

TMemoAccesible::TMemoAccesible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

TMemo& TMemoAccesible::memo() const {
    return *static_cast<TMemo*>(widget());
}

void* TMemoAccesible::interface_cast(QAccessible::InterfaceType tipo) {
    if (tipo == QAccessible::TextInterface) {
        // The result travels as a void pointer, so it must first become the text interface's own
        // address, which under multiple inheritance can differ from this.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(tipo);
}

QAccessible::State TMemoAccesible::state() const {
    QAccessible::State estado = QAccessibleWidget::state();
    estado.editable = !memo().isReadOnly();
    estado.readOnly = memo().isReadOnly();
    estado.multiLine = true;
    estado.selectableText = true;
    return estado;
}

QString TMemoAccesible::text(QAccessible::Text cual) const {
    if (cual == QAccessible::Value) {
        return comoTexto(memo().Text(), memo().codificacion());
    }
    return QAccessibleWidget::text(cual);
}

// Windows-1252 shows a character per byte, less one for each CR LF; UTF-8
// has to be counted.
int TMemoAccesible::caracterDe(const TMemo& memo, std::size_t byte) {
    byte = std::min(byte, memo.texto_.size());
    if (memo.codificacion() == TCodificacion::Ansi) {
        return static_cast<int>(byte - memo.texto_.LineaDe(byte));
    }
    return static_cast<int>(comoTexto(memo.Text().substr(0, byte), TCodificacion::Utf8).size());
}

std::size_t TMemoAccesible::byteDe(const TMemo& memo, int caracter) {
    const auto buscado = static_cast<std::size_t>(std::max(0, caracter));
    const TTextoEnBytes& t = memo.texto_;
    if (memo.codificacion() == TCodificacion::Ansi) {
        // The last line whose start, less the breaks before it, is at or
        // before the character.
        std::size_t bajo = 0;
        std::size_t alto = t.Lineas() - 1;
        while (bajo < alto) {
            // Rounding up keeps the search moving: with bajo 0 and alto 1, rounding down would
            // give 0 again and could loop for ever.
            const std::size_t medio = (bajo + alto + 1) / 2;
            if (t.InicioDeLinea(medio) - medio <= buscado) {
                bajo = medio;
            } else {
                alto = medio - 1;
            }
        }
        return std::min(buscado + bajo, t.FinDeLinea(bajo));
    }
    std::size_t byte = 0;
    for (std::size_t caracteres = 0; caracteres < buscado && byte < t.size();) {
        const std::size_t siguiente = memo.caracterSiguiente(byte);
        // Four UTF-8 bytes are a character outside the basic plane, which takes two UTF-16 units.
        // A position between the two lands after the character.
        caracteres += siguiente - byte == 4 ? 2 : 1;
        byte = siguiente;
    }
    return byte;
}

void TMemoAccesible::selection(int i, int* inicio, int* fin) const {
    *inicio = *fin = 0;
    if (i == 0 && memo().haySeleccion()) {
        *inicio = caracterDe(memo(), memo().inicioDeSeleccion());
        *fin = caracterDe(memo(), memo().finDeSeleccion());
    }
}

int TMemoAccesible::selectionCount() const {
    return memo().haySeleccion() ? 1 : 0;
}

void TMemoAccesible::addSelection(int inicio, int fin) {
    setSelection(0, inicio, fin);
}

void TMemoAccesible::removeSelection(int i) {
    if (i == 0) {
        // Putting the caret where it already is, without extending, ends the selection and moves
        // nothing.
        memo().ponerCursor(memo().posicionDelCursor());
    }
}

void TMemoAccesible::setSelection(int i, int inicio, int fin) {
    if (i == 0) {
        // The first call fixes the anchor and the second extends from it, so fin may lie before
        // inicio and the caret then ends at the front.
        memo().ponerCursor(byteDe(memo(), inicio));
        memo().ponerCursor(byteDe(memo(), fin), true);
    }
}

int TMemoAccesible::cursorPosition() const {
    return caracterDe(memo(), memo().posicionDelCursor());
}

void TMemoAccesible::setCursorPosition(int posicion) {
    memo().ponerCursor(byteDe(memo(), posicion));
}

QString TMemoAccesible::text(int inicio, int fin) const {
    const std::size_t desde = byteDe(memo(), inicio);
    const std::size_t hasta = byteDe(memo(), fin);
    // A reversed range gives an empty text; the unsigned subtraction would otherwise wrap round.
    return comoTexto(memo().Text().substr(desde, hasta > desde ? hasta - desde : 0),
                     memo().codificacion());
}

int TMemoAccesible::characterCount() const {
    return caracterDe(memo(), memo().Text().size());
}

QRect TMemoAccesible::characterRect(int posicion) const {
    const TMemo& m = memo();
    QRect r = m.rectanguloEn(byteDe(m, posicion));
    r.setWidth(std::max(1, m.fontMetrics().averageCharWidth()));
    return QRect(m.viewport()->mapToGlobal(r.topLeft()), r.size());
}

int TMemoAccesible::offsetAtPoint(const QPoint& punto) const {
    return caracterDe(memo(), memo().posicionEn(memo().viewport()->mapFromGlobal(punto)));
}

void TMemoAccesible::scrollToSubstring(int inicio, int /*fin*/) {
    memo().ponerCursor(byteDe(memo(), inicio));
}

QString TMemoAccesible::attributes(int posicion, int* inicio, int* fin) const {
    *inicio = *fin = posicion;
    return QString();
}

void TMemo::avisarEdicion(std::size_t desde, std::string_view quitado, std::string_view puesto) {
    // The text before desde is the same before and after the edit, so one position serves both
    // events: a replacement is told as a removal and then an insertion there.
    const int donde = TMemoAccesible::caracterDe(*this, desde);
    if (!quitado.empty()) {
        QAccessibleTextRemoveEvent quitar(this, donde, comoTexto(quitado, codificacion()));
        QAccessible::updateAccessibility(&quitar);
    }
    if (!puesto.empty()) {
        QAccessibleTextInsertEvent poner(this, donde, comoTexto(puesto, codificacion()));
        QAccessible::updateAccessibility(&poner);
    }
}

// A whole new text, which a reader takes from the interface when it wants
// it rather than in the event: it may be of megabytes.
void TMemo::avisarAccesibilidad() {
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent cambio(this, 0, QString(), QString());
        QAccessible::updateAccessibility(&cambio);
    }
}

void TMemo::avisarCursorAccesible() {
    QAccessibleTextCursorEvent movido(this, TMemoAccesible::caracterDe(*this, cursor_));
    QAccessible::updateAccessibility(&movido);
}

} // namespace tarvex::plataforma
