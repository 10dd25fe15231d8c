#include "memo/MemoAccesible.h"

#include "memo/Memo.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace tarvex::memo {
namespace {

QAccessibleInterface* fabrica(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String(TMemo::staticMetaObject.className()) && objeto->isWidgetType()) {
        return new TMemoAccesible(static_cast<TMemo*>(objeto));
    }
    return nullptr;
}

} // namespace

void instalarAccesibilidadDeMemos() {
    static const bool kInstalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)kInstalada;
}

TMemoAccesible::TMemoAccesible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

TMemo& TMemoAccesible::memo() const {
    return *static_cast<TMemo*>(widget());
}

void* TMemoAccesible::interface_cast(QAccessible::InterfaceType tipo) {
    if (tipo == QAccessible::TextInterface) {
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
        return memo().textoEntre(0, memo().documento().size());
    }
    return QAccessibleWidget::text(cual);
}

// Through the document's index of characters, which answers at once at
// any size.
int TMemoAccesible::caracterDe(const TMemo& memo, std::size_t byte) {
    return static_cast<int>(memo.documento().unidadesHasta(byte));
}

std::size_t TMemoAccesible::byteDe(const TMemo& memo, int caracter) {
    return memo.documento().byteDeUnidad(static_cast<std::size_t>(std::max(0, caracter)));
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
        memo().ponerCursor(memo().posicionDelCursor());
    }
}

void TMemoAccesible::setSelection(int i, int inicio, int fin) {
    if (i == 0) {
        memo().seleccionar(byteDe(memo(), inicio), byteDe(memo(), fin));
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
    return memo().textoEntre(desde, std::max(desde, hasta));
}

int TMemoAccesible::characterCount() const {
    return caracterDe(memo(), memo().documento().size());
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

namespace {

// What an event tells of a text: whole up to this many bytes of it, its
// start past that. A reader reads the rest from the pane when it wants
// it; the accessibility bus never carries a pane of megabytes. Qt's bus
// counts the length of a change from the text it carries, so a cut text
// tells a cut length.
constexpr std::size_t kAvisableBytes = 64 * 1024;

// At most kAvisableBytes of `bytes` as text, cut where a character starts.
QString avisable(std::string_view bytes, core::TCodificacion codigo) {
    if (bytes.size() > kAvisableBytes) {
        std::size_t corte = kAvisableBytes;
        if (codigo == core::TCodificacion::Utf8) {
            while (corte > 0 && (static_cast<unsigned char>(bytes[corte]) & 0xC0U) == 0x80U) {
                --corte;
            }
        }
        bytes = bytes.substr(0, corte);
    }
    return rtl::comoTexto(bytes, codigo);
}

} // namespace

TAvisosAccesibles::TAvisosAccesibles(TMemo& memo) : memo_(memo) {
    memo_.documento().agregarObservador(*this);
}

TAvisosAccesibles::~TAvisosAccesibles() {
    memo_.documento().quitarObservador(*this);
}

void TAvisosAccesibles::alCambiar(const core::TDocumento& documento, const core::TCambio& cambio) {
    if (!QAccessible::isActive()) {
        return;
    }
    const int donde = TMemoAccesible::caracterDe(memo_, cambio.desde);
    if (!cambio.quitado.empty()) {
        // In the encoding the text had: a cut of all of a UTF-8 text leaves
        // an ANSI one, and its characters are still UTF-8 ones.
        QAccessibleTextRemoveEvent quitar(&memo_, donde,
                                          avisable(cambio.quitado, cambio.codigoAntes));
        QAccessible::updateAccessibility(&quitar);
    }
    if (!cambio.puesto.empty()) {
        QAccessibleTextInsertEvent poner(&memo_, donde,
                                         avisable(cambio.puesto, documento.codificacion()));
        QAccessible::updateAccessibility(&poner);
    }
}

// A whole new text (an open, "Limpiar", a run into an empty pane): a
// reader hears the old one go and the new one come in from the start, and
// reads any more of it from the pane.
void TAvisosAccesibles::antesDeCambiarTodo(const core::TDocumento& documento) {
    if (!QAccessible::isActive() || documento.size() == 0) {
        anterior_.clear();
        return;
    }
    anterior_ = avisable(documento.extraer(0, std::min(documento.size(), kAvisableBytes + 1)),
                         documento.codificacion());
}

void TAvisosAccesibles::alCambiarTodo(const core::TDocumento& documento) {
    if (!QAccessible::isActive()) {
        return;
    }
    if (!anterior_.isEmpty()) {
        QAccessibleTextRemoveEvent quitar(&memo_, 0, std::exchange(anterior_, QString()));
        QAccessible::updateAccessibility(&quitar);
    }
    if (documento.size() == 0) {
        return;
    }
    const std::string inicio = documento.extraer(0, std::min(documento.size(), kAvisableBytes + 1));
    QAccessibleTextInsertEvent poner(&memo_, 0, avisable(inicio, documento.codificacion()));
    QAccessible::updateAccessibility(&poner);
}

// The caret, and the selection with it, which a reader announces.
void TAvisosAccesibles::alMoverCursor(const core::TDocumento& documento) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleTextCursorEvent movido(&memo_,
                                      TMemoAccesible::caracterDe(memo_, documento.cursor()));
    QAccessible::updateAccessibility(&movido);
    const int desde = TMemoAccesible::caracterDe(memo_, documento.inicioDeSeleccion());
    const int hasta = documento.haySeleccion()
                          ? TMemoAccesible::caracterDe(memo_, documento.finDeSeleccion())
                          : desde;
    QAccessibleTextSelectionEvent seleccion(&memo_, desde, hasta);
    QAccessible::updateAccessibility(&seleccion);
}

} // namespace tarvex::memo
