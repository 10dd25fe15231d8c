/*
 * Keeps a memo's text as bytes and does the work of changing, selecting and copying it. User input
 * goes through insertarDelUsuario, which encodes it, to editar, which records an undo step, and
 * reemplazar, which changes the bytes; undo and redo call reemplazar directly, while whole texts
 * and program appends go through ponerTexto and agregarAlFinal. Positions are byte offsets, and
 * cursor_ and ancla_ bound the selection. codigo_ and soloAscii_ say how the bytes read and must
 * be updated with them, and the layout is dropped after a change to either.
 */
#include "Memo.h"

#include "Ansi.h"
#include "Colores.h"
#include "MemoAccesible.h"
#include "TextoPlano.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace tarvex::plataforma {
namespace {

// What word moves and double clicks go by: Blanco is a space or tab, Palabra a letter, digit or
// underscore, Signo all else, a CR included.
enum class TClase { Blanco, Palabra, Signo };

// The primary selection is what is selected when another program asks for
// it, so it is read from the memo then; selecting with Shift held on a text
// of megabytes would otherwise copy all of it at every key.
class TSeleccionViva : public QMimeData {
public:
    explicit TSeleccionViva(const TMemo& memo) : memo_(&memo) {}
    // Whether the primary selection is already `memo`'s.
    static bool esDe(const QMimeData* datos, const TMemo& memo) {
        const auto* viva = dynamic_cast<const TSeleccionViva*>(datos);
        return viva != nullptr && viva->memo_ == &memo;
    }
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& tipo) const override {
        return tipo == QLatin1String("text/plain");
    }

protected:
    QVariant retrieveData(const QString& tipo, QMetaType /*como*/) const override {
        return memo_ && hasFormat(tipo) ? memo_->textoSeleccionado() : QVariant();
    }

private:
    // The clipboard owns this object and may keep it longer than the memo lives; the pointer then
    // turns null and retrieveData gives nothing.
    QPointer<const TMemo> memo_;
};

} // namespace

int TLineas::Count() const {
    const TTextoEnBytes& t = memo_.texto_;
    const std::size_t lineas = t.Lineas();
    // A break at the very end opens no further line: "a\r\nb\r\n" counts two, and an empty text
    // none.
    return static_cast<int>(t.InicioDeLinea(lineas - 1) == t.size() ? lineas - 1 : lineas);
}

std::string TLineas::Get(int i) const {
    if (i < 0 || i >= Count()) {
        return {};
    }
    const TTextoEnBytes& t = memo_.texto_;
    const auto linea = static_cast<std::size_t>(i);
    return t.Extraer(t.InicioDeLinea(linea), t.FinDeLinea(linea) - t.InicioDeLinea(linea));
}

void TLineas::Add(std::string_view linea) {
    std::string conSalto(linea);
    conSalto += "\r\n";
    AddStrings(std::move(conSalto));
}

void TLineas::AddStrings(std::string lineas) {
    if (lineas.empty()) {
        return;
    }
    // A text that does not end in a break gets one before the first line,
    // and then the last line goes without its own.
    const TTextoEnBytes& t = memo_.texto_;
    const std::size_t n = t.size();
    if (n > 0 && !(n >= 2 && t[n - 2] == '\r' && t[n - 1] == '\n')) {
        // Takes the last two bytes for a CR LF, as Add supplies, so other callers must end their
        // lines with one. After "a", adding "b\r\n" appends "\r\nb".
        lineas.resize(lineas.size() - 2);
        lineas.insert(0, "\r\n");
    }
    memo_.agregarAlFinal(std::move(lineas));
}

void TLineas::Clear() {
    // ponerTexto does not look at soloLectura_, so this works on a read-only memo, and it drops
    // the undo steps too.
    memo_.ponerTexto(std::string(), 0);
}

TSinBarras::TSinBarras(TMemo& memo) : memo_(memo) {
    memo_.setScrollBars(TScrollStyle::ssNone);
}

TSinBarras::~TSinBarras() {
    memo_.setScrollBars(TScrollStyle::ssVertical);
}

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    setScrollBars(TScrollStyle::ssVertical);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TMemo::alAccionDeBarra);
    instalarAccesibilidadDeMemos();
}

TMemo::~TMemo() = default;

void TMemo::SetText(std::string texto) {
    if (!esTextoDeMemo(texto)) {
        texto = textoDeMemo(texto);
    }
    // Measured after the conversion and thrown before any member changes, so a refused text leaves
    // the memo as it was.
    if (texto.size() >= kCapacidad) {
        throw std::length_error("Text exceeds memo capacity");
    }
    ponerTexto(std::move(texto), 0);
}

void TMemo::ponerTexto(std::string texto, int cambiados) {
    const TCodificacion antes = codigo_;
    const int cambiadosAntes = cambiados_;
    // Both are judged before the text is moved away below. Pure ASCII counts as Ansi with
    // soloAscii_ set, which leaves the way to UTF-8 open for later input.
    soloAscii_ = esAscii(texto);
    codigo_ = !soloAscii_ && esUtf8(texto) ? TCodificacion::Utf8 : TCodificacion::Ansi;
    texto_ = TTextoEnBytes(std::move(texto));
    cambiados_ = cambiados;
    cursor_ = ancla_ = arriba_ = 0;
    columna_ = -1;
    deshacer_.clear();
    rehacer_.clear();
    olvidarDisposicion();
    actualizarBarra();
    viewport()->update();
    avisarAccesibilidad();
    if (antes != codigo_ || cambiadosAntes != cambiados_) {
        emit estadoCambiado();
    }
}

// The program's appends: a translation, line by line. They are no undo
// step, and the caret stays where the user left it.
void TMemo::agregarAlFinal(std::string bytes) {
    // An empty memo has its encoding judged afresh; the count of changed characters is carried
    // over.
    if (texto_.size() == 0) {
        ponerTexto(std::move(bytes), cambiados_);
        return;
    }
    const TCodificacion antes = codigo_;
    // One append that is not UTF-8 turns the whole memo to Ansi, and an earlier é, stored as C3
    // A9, then shows as two characters. Appends must therefore not break off inside a character.
    if (codigo_ == TCodificacion::Utf8 && !esUtf8(bytes)) {
        codigo_ = TCodificacion::Ansi;
        soloAscii_ = false;
    } else if (codigo_ == TCodificacion::Ansi && soloAscii_ && !esAscii(bytes)) {
        soloAscii_ = false;
        codigo_ = esUtf8(bytes) ? TCodificacion::Utf8 : TCodificacion::Ansi;
    }
    // Nothing before the end moves, so the caret, the selection and the undo offsets stay valid.
    texto_.Insertar(texto_.size(), bytes);
    olvidarDisposicion();
    actualizarBarra();
    viewport()->update();
    avisarAccesibilidad();
    if (antes != codigo_) {
        emit estadoCambiado();
    }
}

void TMemo::ponerCursor(std::size_t posicion, bool extender) {
    posicion = std::min(posicion, texto_.size());
    // A break counts as one character: in "a\r\nb", position 2 lies inside it and becomes 1.
    if (posicion > 0 && posicion < texto_.size() && texto_[posicion] == '\n' &&
        texto_[posicion - 1] == '\r') {
        --posicion;
    }
    if (codigo_ == TCodificacion::Utf8) {
        while (posicion > 0 && esSeguida(texto_[posicion])) {
            --posicion;
        }
    }
    cursor_ = posicion;
    if (!extender) {
        ancla_ = posicion;
    }
    mostrarCursor();
}

// After every move of the caret: it shows at once, on screen.
void TMemo::mostrarCursor() {
    cursorVisible_ = true;
    if (parpadeo_.isActive()) {
        parpadeo_.start(QApplication::cursorFlashTime() / 2, this);
    }
    if (preedicion_.isEmpty()) {
        asegurarVisible();
    }
    viewport()->update();
    if (QAccessible::isActive()) {
        avisarCursorAccesible();
    }
}

QString TMemo::textoSeleccionado() const {
    return comoTexto(texto_.Extraer(inicioDeSeleccion(), finDeSeleccion() - inicioDeSeleccion()),
                     codigo_);
}

// Every edit ends here: the bytes change, and what points into them moves.
void TMemo::reemplazar(std::size_t desde, std::size_t hasta, std::string_view bytes) {
    const bool leido = QAccessible::isActive();
    // Copied before it is erased, and only while accessibility is active, since the copy can be
    // large.
    const std::string quitado = leido ? texto_.Extraer(desde, hasta - desde) : std::string();
    texto_.Borrar(desde, hasta - desde);
    texto_.Insertar(desde, bytes);
    if (leido) {
        avisarEdicion(desde, quitado, bytes);
    }
    // With 10 to 14 replaced by six bytes, 20 becomes 22, 12 falls back to 10, and 10 stays.
    // cursor_ and ancla_ are not moved here: each caller sets the caret right afterwards.
    const auto mover = [&](std::size_t p) {
        return p <= desde ? p : p >= hasta ? p - (hasta - desde) + bytes.size() : desde;
    };
    arriba_ = mover(arriba_);
    if (texto_.size() == 0) {
        // Emptied, the memo has no code-page bytes left to misread, so it may go to UTF-8 again.
        soloAscii_ = true;
    } else if (codigo_ == TCodificacion::Ansi && soloAscii_ && !esAscii(bytes)) {
        soloAscii_ = false;
    }
    olvidarDisposicion();
    // Asked for after the old layout is dropped: rows may now break elsewhere, and the view has to
    // begin at a row's start.
    arriba_ = inicioDeFila(filaDe(arriba_));
}

void TMemo::editar(std::size_t desde, std::size_t hasta, std::string bytes, bool tecleado) {
    // A change that is not allowed, does nothing or would reach the capacity is dropped without a
    // word. The old span is subtracted first, so a replacement is measured by the final size.
    if (soloLectura_ || (desde == hasta && bytes.empty()) ||
        texto_.size() - (hasta - desde) + bytes.size() >= kCapacidad) {
        return;
    }
    // Must be built before reemplazar, which erases the bytes that undo needs.
    TEdicion edicion{desde, texto_.Extraer(desde, hasta - desde), bytes, tecleado};
    // Typing goes back a word's worth of keys at a time, not one by one.
    const bool seguido = tecleado && !deshacer_.empty() && deshacer_.back().tecleado &&
                         edicion.quitado.empty() && bytes != "\r\n" && bytes != " " &&
                         deshacer_.back().desde + deshacer_.back().puesto.size() == desde;
    reemplazar(desde, hasta, bytes);
    // Keys join the last step while they follow straight on. Typing "ab cd" leaves the steps "ab"
    // and " cd", because a space or a break opens a new one.
    if (seguido) {
        deshacer_.back().puesto += bytes;
    } else {
        deshacer_.push_back(std::move(edicion));
    }
    // The undone steps hold offsets into a text that this edit has changed.
    rehacer_.clear();
    columna_ = -1;
    ponerCursor(desde + bytes.size());
    actualizarBarra();
}

// Serves undo and redo alike. Only the top step fits the present text, so it is reversed and
// pushed, with its two strings swapped, on the other stack. A step at 5 that replaced "x" by "abc"
// puts "x" back over bytes 5 to 7 and leaves the caret at 6.
void TMemo::deshacerUno(std::vector<TEdicion>& de, std::vector<TEdicion>& a) {
    if (de.empty() || soloLectura_) {
        return;
    }
    TEdicion edicion = std::move(de.back());
    de.pop_back();
    reemplazar(edicion.desde, edicion.desde + edicion.puesto.size(), edicion.quitado);
    std::swap(edicion.quitado, edicion.puesto);
    // Keeps later typing from joining a step that was redone.
    edicion.tecleado = false;
    columna_ = -1;
    ponerCursor(edicion.desde + edicion.puesto.size());
    a.push_back(std::move(edicion));
    actualizarBarra();
}

void TMemo::undo() {
    deshacerUno(deshacer_, rehacer_);
}

void TMemo::redo() {
    deshacerUno(rehacer_, deshacer_);
}

void TMemo::insertarDelUsuario(QStringView texto, bool tecleado) {
    if (soloLectura_) {
        return;
    }
    // A memo that holds only ASCII can still become UTF-8 and keep every
    // character; one with other code-page bytes would change their meaning.
    if (codigo_ == TCodificacion::Ansi && soloAscii_ && !cabeEnAnsi(texto)) {
        // ASCII bytes are the same in both encodings, so nothing needs converting. The switch must
        // come before comoBytes, which encodes for codigo_.
        ponerCodificacion(TCodificacion::Utf8);
    }
    int cambiados = 0;
    std::string bytes = comoBytes(texto, codigo_, cambiados);
    editar(inicioDeSeleccion(), finDeSeleccion(), std::move(bytes), tecleado);
    if (cambiados > 0) {
        cambiados_ += cambiados;
        emit estadoCambiado();
    }
}

void TMemo::ponerCodificacion(TCodificacion codigo) {
    codigo_ = codigo;
    olvidarDisposicion();
    viewport()->update();
    emit estadoCambiado();
}

void TMemo::borrarSeleccion() {
    editar(inicioDeSeleccion(), finDeSeleccion(), std::string());
}

std::size_t TMemo::caracterSiguiente(std::size_t p) const {
    const std::size_t total = texto_.size();
    if (p >= total) {
        return total;
    }
    // A CR LF is one step, so a move does not land between its two bytes.
    if (texto_[p] == '\r' && p + 1 < total && texto_[p + 1] == '\n') {
        return p + 2;
    }
    ++p;
    if (codigo_ == TCodificacion::Utf8) {
        while (p < total && esSeguida(texto_[p])) {
            ++p;
        }
    }
    return p;
}

std::size_t TMemo::caracterAnterior(std::size_t p) const {
    if (p == 0) {
        return 0;
    }
    if (p >= 2 && texto_[p - 1] == '\n' && texto_[p - 2] == '\r') {
        return p - 2;
    }
    --p;
    if (codigo_ == TCodificacion::Utf8) {
        while (p > 0 && esSeguida(texto_[p])) {
            --p;
        }
    }
    return p;
}

// A letter or digit of the memo's encoding at `p`.
bool TMemo::esDePalabra(std::size_t p) const {
    if (p >= texto_.size()) {
        return false;
    }
    const auto b = static_cast<unsigned char>(texto_[p]);
    if (codigo_ == TCodificacion::Ansi || b < 0x80) {
        const QChar c(tablaAnsi()[b]);
        return c.isLetterOrNumber() || c == u'_';
    }
    // Four bytes hold the longest character; at the text's end fewer are copied. A broken one
    // decodes to U+FFFD, which is no letter.
    char bytes[4];
    std::size_t n = 0;
    for (; n < sizeof bytes && p + n < texto_.size(); ++n) {
        bytes[n] = texto_[p + n];
    }
    std::size_t largo = 0;
    return QChar::isLetterOrNumber(caracterUtf8(std::string_view(bytes, n), largo));
}

int TMemo::claseDe(std::size_t p) const {
    // `p` must lie inside the text: it is not checked here, and the callers test it first.
    const char b = texto_[p];
    if (b == ' ' || b == '\t') {
        return static_cast<int>(TClase::Blanco);
    }
    return static_cast<int>(esDePalabra(p) ? TClase::Palabra : TClase::Signo);
}

// Ctrl+Right: past the rest of this word or run of signs and the blanks
// after it; from a line's end, to the start of the next.
std::size_t TMemo::palabraSiguiente(std::size_t p) const {
    const std::size_t total = texto_.size();
    if (p >= total || texto_[p] == '\r') {
        return caracterSiguiente(p);
    }
    const int blanco = static_cast<int>(TClase::Blanco);
    // In "foo, bar" this goes from 0 to 3 and from 3 to 5, as the comma is a run of its own.
    // Starting on blanks, the first loop takes them all.
    const int clase = claseDe(p);
    while (p < total && texto_[p] != '\r' && claseDe(p) == clase) {
        p = caracterSiguiente(p);
    }
    while (p < total && texto_[p] != '\r' && claseDe(p) == blanco) {
        p = caracterSiguiente(p);
    }
    return p;
}

// Ctrl+Left: back over blanks, then to the start of the word before.
std::size_t TMemo::palabraAnterior(std::size_t p) const {
    // At a line's start this steps over the break to the end of the line before.
    if (p == 0 || texto_[p - 1] == '\n') {
        return caracterAnterior(p);
    }
    const int blanco = static_cast<int>(TClase::Blanco);
    while (p > 0 && texto_[p - 1] != '\n' && claseDe(caracterAnterior(p)) == blanco) {
        p = caracterAnterior(p);
    }
    if (p == 0 || texto_[p - 1] == '\n') {
        return p;
    }
    // In "foo, bar", 8 goes back to 5, then to 3, then to 0.
    const int clase = claseDe(caracterAnterior(p));
    while (p > 0 && texto_[p - 1] != '\n' && claseDe(caracterAnterior(p)) == clase) {
        p = caracterAnterior(p);
    }
    return p;
}

// The run of one kind of character around `p`, within its line: the word
// a double click selects.
std::pair<std::size_t, std::size_t> TMemo::palabraEn(std::size_t p) const {
    const std::size_t total = texto_.size();
    if (p >= total || texto_[p] == '\r') {
        return {p, p};
    }
    const int clase = claseDe(p);
    std::size_t inicio = p;
    // In "foo, bar", a click at 1 gives 0 to 3, and one at 4 the blank alone.
    while (inicio > 0 && texto_[inicio - 1] != '\n' && claseDe(caracterAnterior(inicio)) == clase) {
        inicio = caracterAnterior(inicio);
    }
    std::size_t fin = p;
    while (fin < total && texto_[fin] != '\r' && claseDe(fin) == clase) {
        fin = caracterSiguiente(fin);
    }
    return {inicio, fin};
}

QMimeData* TMemo::datosDeSeleccion() const {
    auto* datos = new QMimeData;
    datos->setText(textoSeleccionado());
    return datos;
}

void TMemo::copy() {
    if (haySeleccion()) {
        // The clipboard takes ownership of the object, whose text is a copy, so later edits do not
        // reach it.
        QApplication::clipboard()->setMimeData(datosDeSeleccion());
    }
}

void TMemo::cut() {
    if (haySeleccion() && !soloLectura_) {
        // Copies first, as deleting ends the selection.
        copy();
        borrarSeleccion();
    }
}

void TMemo::paste() {
    const QString texto = QApplication::clipboard()->text();
    if (!texto.isEmpty()) {
        insertarDelUsuario(texto);
    }
}

void TMemo::selectAll() {
    ancla_ = 0;
    cursor_ = texto_.size();
    mostrarCursor();
    alSeleccionar();
}

// On X11 what is selected is also the primary selection, which a middle
// click pastes elsewhere.
void TMemo::alSeleccionar() {
    QClipboard* portapapeles = QApplication::clipboard();
    // Installed once: the object reads whatever is selected when asked, so a later change of
    // selection needs no new one.
    if (haySeleccion() && portapapeles->supportsSelection() &&
        !TSeleccionViva::esDe(portapapeles->mimeData(QClipboard::Selection), *this)) {
        portapapeles->setMimeData(new TSeleccionViva(*this), QClipboard::Selection);
    }
}

QMenu* TMemo::createStandardContextMenu() {
    // What is enabled is settled while the menu is built and does not follow later changes.
    auto* menu = new QMenu(this);
    const auto poner = [&](const char* texto, QKeySequence::StandardKey tecla, bool activa,
                           void (TMemo::*hacer)()) {
        // Qt's own words for a text box's menu, from its catalogue.
        QAction* accion = menu->addAction(QCoreApplication::translate("QWidgetTextControl", texto));
        accion->setShortcut(tecla);
        accion->setEnabled(activa);
        connect(accion, &QAction::triggered, this, hacer);
    };
    const bool escribible = !soloLectura_;
    poner("&Undo", QKeySequence::Undo, escribible && isUndoAvailable(), &TMemo::undo);
    poner("&Redo", QKeySequence::Redo, escribible && isRedoAvailable(), &TMemo::redo);
    menu->addSeparator();
    poner("Cu&t", QKeySequence::Cut, escribible && haySeleccion(), &TMemo::cut);
    poner("&Copy", QKeySequence::Copy, haySeleccion(), &TMemo::copy);
    poner("&Paste", QKeySequence::Paste, escribible && !QApplication::clipboard()->text().isEmpty(),
          &TMemo::paste);
    poner("Delete", QKeySequence::UnknownKey, escribible && haySeleccion(),
          &TMemo::borrarSeleccion);
    menu->addSeparator();
    poner("Select All", QKeySequence::SelectAll, texto_.size() > 0, &TMemo::selectAll);
    return menu;
}

void TMemo::setScrollBars(TScrollStyle estilo) {
    setVerticalScrollBarPolicy(estilo == TScrollStyle::ssVertical ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TScrollStyle TMemo::scrollBars() const {
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? TScrollStyle::ssNone
                                                               : TScrollStyle::ssVertical;
}

QColor TMemo::color() const {
    // The colours live in the palette, Base behind the text and Text for its letters, with no copy
    // in a field.
    return palette().color(QPalette::Base);
}

void TMemo::setColor(const QColor& c) {
    ponerColor(*this, QPalette::Base, c);
}

QColor TMemo::fontColor() const {
    return palette().color(QPalette::Text);
}

void TMemo::setFontColor(const QColor& c) {
    ponerColor(*this, QPalette::Text, c);
}

} // namespace tarvex::plataforma
