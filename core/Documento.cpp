/*
 * Holds a memo's text and carries out the edits on it. User edits go through escribir, ponerBytes
 * or borrar to editar, which checks with admite, calls cambiar, notes the edit in historial_ and
 * places the caret; undo and redo replay noted edits through cambiar too. Appending to a text also
 * uses cambiar but is not noted, while ponerTexto swaps the whole text and forgets the history.
 * cambiar keeps altos_, the caret and anchor in posiciones_, and the marks in step with the bytes,
 * then tells the watchers.
 */
#include "core/Documento.h"

#include "core/CodigoAnsi.h"
#include "core/Entrada.h"
#include "core/Utf8.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tarvex::core {
namespace {

std::size_t saltosEn(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

} // namespace

// Every change of the text ends here: the bytes, what points into them,
// the encoding, the character index, and then the watchers.
void TDocumento::cambiar(std::size_t desde, std::size_t hasta, std::string_view bytes,
                         TCodificacion codigo, const TSabido* sabido) {
    // The index is shown the old text here and the new one in despuesDeEditar, so this call has to
    // come before the bytes change, as does the copy in quitado.
    indice_.antesDeEditar(texto_, desde, hasta);
    const std::string quitado = texto_.extraer(desde, hasta - desde);
    TCambio cambio;
    cambio.desde = desde;
    cambio.linea = texto_.lineaDe(desde);
    cambio.saltosQuitados = saltosEn(quitado);
    cambio.saltosPuestos = sabido != nullptr ? sabido->saltos.size() : saltosEn(bytes);
    texto_.borrar(desde, hasta - desde);
    if (sabido != nullptr) {
        texto_.insertar(desde, bytes, sabido->saltos);
    } else {
        texto_.insertar(desde, bytes);
    }
    // The count of high bytes is kept by difference, without a pass over the whole text: 5 there,
    // 2 removed and 3 added make 6.
    altos_ =
        altos_ - contarAltos(quitado) + (sabido != nullptr ? sabido->altos : contarAltos(bytes));
    const auto seguir = [&](std::size_t& p) {
        // Replacing 4 to 7 by five bytes moves a position at 9 to 11 and one at 5 to 4. One at 4
        // stays, even for a plain insertion there, so an append leaves a caret at the end where it
        // was.
        p = p <= desde ? p : p >= hasta ? p - (hasta - desde) + bytes.size() : desde;
    };
    for (std::size_t& p : posiciones_) {
        seguir(p);
    }
    for (TMarca* m : marcas_) {
        seguir(m->posicion_);
    }
    const TCodificacion antes = codigo_;
    // Without high bytes the text is Ansi whatever was asked, so a memo becomes UTF-8 only with
    // its first character beyond ASCII and falls back when the last one goes.
    codigo_ = altos_ == 0 ? TCodificacion::Ansi : codigo;
    if (codigo_ != antes) {
        // The same bytes can split into characters differently in the other encoding, so the whole
        // index goes, not just the edited part.
        indice_.olvidar();
    } else {
        indice_.despuesDeEditar(texto_, desde, hasta - desde, bytes.size());
    }
    cambio.quitado = quitado;
    cambio.puesto = bytes;
    cambio.codigoAntes = antes;
    avisar([&](TObservadorDeDocumento& o) { o.alCambiar(*this, cambio); });
    if (codigo_ != antes) {
        avisar([this](TObservadorDeDocumento& o) { o.alCambiarEstado(*this); });
    }
}

TTextoListo TDocumento::preparar(std::string texto, THechos hechos) {
    TTextoListo listo;
    listo.altos = hechos.altos;
    listo.codigo = listo.altos > 0 && hechos.utf8 ? TCodificacion::Utf8 : TCodificacion::Ansi;
    listo.texto = TTextoEnBytes(std::move(texto), std::move(hechos.saltos));
    return listo;
}

TTextoListo TDocumento::preparar(std::string texto) {
    // Analysed in a statement of its own: within one call, texto could be moved from before
    // analizar read it.
    THechos hechos = analizar(texto);
    return preparar(std::move(texto), std::move(hechos));
}

void TDocumento::ponerTexto(TTextoListo listo) {
    avisar([this](TObservadorDeDocumento& o) { o.antesDeCambiarTodo(*this); });
    const TCodificacion antes = codigo_;
    const int cambiadosAntes = cambiados_;
    altos_ = listo.altos;
    codigo_ = listo.codigo;
    texto_ = std::move(listo.texto);
    cambiados_ = 0;
    // Offsets and noted edits refer to the old text: caret, anchor and marks go to 0, and history
    // and index are emptied, before alCambiarTodo lets the watchers look.
    posiciones_.fill(0);
    for (TMarca* m : marcas_) {
        m->posicion_ = 0;
    }
    historial_.olvidar();
    indice_.olvidar();
    avisar([this](TObservadorDeDocumento& o) { o.alCambiarTodo(*this); });
    if (antes != codigo_ || cambiadosAntes != cambiados_) {
        avisar([this](TObservadorDeDocumento& o) { o.alCambiarEstado(*this); });
    }
}

TResultado TDocumento::agregarAlFinal(std::string bytes) {
    if (bytes.empty()) {
        return TResultado::SinCambio;
    }
    // The size must stay below capacidad_: with a capacity of 100 and 90 bytes held, 9 more go in
    // and 10 are refused.
    if (bytes.size() >= capacidad_ - size()) {
        return TResultado::Capacidad;
    }
    if (size() == 0) {
        return agregarAlFinal(preparar(std::move(bytes)));
    }
    ponerAlFinal(bytes, codigoTras(esUtf8(bytes), esAscii(bytes)), nullptr);
    return TResultado::Hecho;
}

void TDocumento::ponerAlFinal(std::string_view bytes, TCodificacion codigo, const TSabido* sabido) {
    // The user's steps were made in the memo's old encoding; they cannot
    // be taken back in another.
    if (codigo != codigo_ && altos_ > 0) {
        historial_.olvidar();
    }
    // Not noted in the history; bytes put at the end leave the offsets of earlier steps as they
    // are.
    cambiar(size(), size(), bytes, codigo, sabido);
}

TCodificacion TDocumento::codigoTras(bool utf8, bool ascii) const noexcept {
    // A UTF-8 memo given bytes that are not UTF-8 turns Ansi as a whole; an ASCII memo takes the
    // encoding of the first high bytes; an Ansi memo with high bytes stays Ansi even when UTF-8
    // comes.
    if (codigo_ == TCodificacion::Utf8 && !utf8) {
        return TCodificacion::Ansi;
    }
    if (altos_ == 0 && !ascii) {
        return utf8 ? TCodificacion::Utf8 : TCodificacion::Ansi;
    }
    return codigo_;
}

TResultado TDocumento::agregarAlFinal(TTextoListo listo) {
    if (listo.texto.size() == 0) {
        return TResultado::SinCambio;
    }
    if (listo.texto.size() >= capacidad_ - size()) {
        return TResultado::Capacidad;
    }
    if (size() != 0) {
        // Behind a text, the bytes go in with what the pass that made them
        // ready found, so that nothing looks at them again: their LFs join
        // the line index behind the ones there.
        const bool ascii = listo.altos == 0;
        const TSabido sabido{listo.texto.saltos(), listo.altos};
        // preparar marks ASCII as Ansi, so ascii has to be tested too; otherwise an ASCII line
        // behind a UTF-8 text would turn the memo to Ansi.
        ponerAlFinal(listo.texto.todo(),
                     codigoTras(ascii || listo.codigo == TCodificacion::Utf8, ascii), &sabido);
        return TResultado::Hecho;
    }
    // Into an empty memo the bytes move without a copy, and keep the count
    // of what the user's edits took as "?".
    const int cambiados = cambiados_;
    ponerTexto(std::move(listo));
    if (cambiados != 0) {
        cambiados_ = cambiados;
        avisar([this](TObservadorDeDocumento& o) { o.alCambiarEstado(*this); });
    }
    return TResultado::Hecho;
}

void TDocumento::ponerCursor(std::size_t posicion, bool extender) {
    // inicioDeCaracter keeps the caret from landing inside a multi-byte character. The anchor
    // stays behind only when extending, and the gap between the two is the selection.
    posiciones_[kCursor] = inicioDeCaracter(posicion);
    if (!extender) {
        posiciones_[kAncla] = posiciones_[kCursor];
    }
    avisarCursor();
}

void TDocumento::seleccionar(std::size_t ancla, std::size_t cursor) {
    posiciones_[kAncla] = inicioDeCaracter(ancla);
    posiciones_[kCursor] = inicioDeCaracter(cursor);
    avisarCursor();
}

void TDocumento::avisarCursor() {
    avisar([this](TObservadorDeDocumento& o) { o.alMoverCursor(*this); });
}

void TDocumento::agregarObservador(TObservadorDeDocumento& observador) const {
    if (std::find(observadores_.begin(), observadores_.end(), &observador) == observadores_.end()) {
        observadores_.push_back(&observador);
    }
}

void TDocumento::quitarObservador(TObservadorDeDocumento& observador) const {
    observadores_.erase(std::remove(observadores_.begin(), observadores_.end(), &observador),
                        observadores_.end());
}

TDocumento::~TDocumento() {
    // A mark may outlive its document; cut loose, its destructor no longer reaches for marcas_,
    // and its mover has no size left to clamp to.
    for (TMarca* m : marcas_) {
        m->documento_ = nullptr;
    }
}

TMarca::TMarca(const TDocumento& documento, std::size_t posicion)
    : documento_(&documento), posicion_(std::min(posicion, documento.size())) {
    // The document keeps a bare pointer to the mark, so that cambiar can move it; the mark's
    // destructor takes it out again.
    documento.marcas_.push_back(this);
}

TMarca::~TMarca() {
    if (documento_ != nullptr) {
        auto& marcas = documento_->marcas_;
        marcas.erase(std::remove(marcas.begin(), marcas.end(), this), marcas.end());
    }
}

void TMarca::mover(std::size_t posicion) noexcept {
    posicion_ = documento_ != nullptr ? std::min(posicion, documento_->size()) : posicion;
}

TResultado TDocumento::admite(std::size_t quitados, std::size_t puestos) const {
    if (soloLectura_) {
        return TResultado::SoloLectura;
    }
    if (quitados == 0 && puestos == 0) {
        return TResultado::SinCambio;
    }
    // Only growth counts, and comparing first keeps the unsigned difference from wrapping.
    if (puestos > quitados && puestos - quitados >= capacidad_ - size()) {
        return TResultado::Capacidad;
    }
    return TResultado::Hecho;
}

// Whether the text would hold only ASCII without [desde, hasta).
bool TDocumento::quedaAscii(std::size_t desde, std::size_t hasta) const {
    if (altos_ == 0) {
        return true;
    }
    // A span shorter than altos_ cannot hold all the high bytes, so the text is copied out and
    // counted only when it might.
    return hasta - desde >= altos_ && contarAltos(extraer(desde, hasta)) == altos_;
}

TResultado TDocumento::escribir(std::string_view utf8, bool tecleado) {
    if (soloLectura_) {
        return TResultado::SoloLectura;
    }
    const std::size_t desde = inicioDeSeleccion();
    const std::size_t hasta = finDeSeleccion();
    // An ASCII memo can still become UTF-8 and keep every character; one
    // with other code-page bytes would change their meaning.
    TEntrada entrada = comoEntrada(utf8, codigo_, quedaAscii(desde, hasta));
    return editar(desde, hasta, std::move(entrada.bytes), entrada.codigo, entrada.cambiados,
                  tecleado);
}

TResultado TDocumento::ponerBytes(std::string_view bytes, TCodificacion codigo) {
    const std::size_t desde = inicioDeSeleccion();
    const std::size_t hasta = finDeSeleccion();
    const bool valen = codigo == TCodificacion::Ansi || esUtf8(bytes);
    // Bytes go in as they are when their encoding is the memo's, or when nothing but ASCII would
    // remain around them.
    if (valen && (codigo == codigo_ || quedaAscii(desde, hasta))) {
        return editar(desde, hasta, std::string(bytes), codigo, 0, false);
    }
    if (codigo == TCodificacion::Utf8) {
        return escribir(bytes);
    }
    std::string utf8;
    // Ansi bytes for a UTF-8 memo: 0x80 becomes code point 0x20AC, and so three bytes of UTF-8.
    for (const char b : bytes) {
        ponerUtf8(utf8, tablaAnsi()[static_cast<unsigned char>(b)]);
    }
    return escribir(utf8);
}

TResultado TDocumento::borrar(std::size_t desde, std::size_t hasta) {
    // The end is clamped first and the start to it, so hasta - desde cannot wrap: 12 to 15 in a
    // text of 10 becomes 10 to 10 and gives SinCambio.
    hasta = std::min(hasta, size());
    desde = std::min(desde, hasta);
    return editar(desde, hasta, std::string(), codigo_, 0, false);
}

TResultado TDocumento::editar(std::size_t desde, std::size_t hasta, std::string bytes,
                              TCodificacion codigo, int cambiados, bool tecleado) {
    const TResultado admitida = admite(hasta - desde, bytes.size());
    if (admitida != TResultado::Hecho) {
        return admitida;
    }
    // The removed bytes are copied before cambiar drops them; codigoDespues is filled in
    // afterwards, since cambiar may settle on Ansi.
    TEdicion edicion{desde, extraer(desde, hasta), bytes, codigo_, codigo_, cambiados, tecleado};
    cambiar(desde, hasta, bytes, codigo);
    edicion.codigoDespues = codigo_;
    cambiados_ += cambiados;
    historial_.anotar(std::move(edicion));
    ponerCursor(desde + bytes.size());
    if (cambiados > 0) {
        avisar([this](TObservadorDeDocumento& o) { o.alCambiarEstado(*this); });
    }
    return TResultado::Hecho;
}

TResultado TDocumento::mover(std::size_t desde, std::size_t hasta, std::size_t destino) {
    if (soloLectura_) {
        return TResultado::SoloLectura;
    }
    if (desde >= hasta || (destino >= desde && destino <= hasta)) {
        return TResultado::SinCambio;
    }
    std::string bytes = extraer(desde, hasta);
    // Counted in the text without the moved bytes: 2 to 5 dropped at 9 arrives at 6, and dropped
    // at 1 arrives at 1.
    const std::size_t llegada = destino > hasta ? destino - bytes.size() : destino;
    // The text may hold only ASCII while the moved bytes are out of it;
    // they come back in the encoding they left.
    const TCodificacion codigo = codigo_;
    TPaso paso;
    paso.push_back({desde, bytes, std::string(), codigo, codigo, 0, false});
    paso.push_back({llegada, std::string(), bytes, codigo, codigo, 0, false});
    cambiar(desde, hasta, std::string_view(), codigo);
    cambiar(llegada, llegada, bytes, codigo);
    historial_.anotar(std::move(paso));
    seleccionar(llegada, llegada + bytes.size());
    return TResultado::Hecho;
}

void TDocumento::aplicarPaso(TPaso& paso, bool haciaAtras) {
    const int antes = cambiados_;
    std::size_t cursor = 0;
    if (haciaAtras) {
        // Last edit first, as each one's offsets hold only in the text as it stood right after it.
        // The caret ends behind the bytes restored by the edit undone last.
        for (auto e = paso.rbegin(); e != paso.rend(); ++e) {
            cambiar(e->desde, e->desde + e->puesto.size(), e->quitado, e->codigoAntes);
            cambiados_ -= e->cambiados;
            cursor = e->desde + e->quitado.size();
        }
    } else {
        for (TEdicion& e : paso) {
            cambiar(e.desde, e.desde + e.quitado.size(), e.puesto, e.codigoDespues);
            cambiados_ += e.cambiados;
            cursor = e.desde + e.puesto.size();
        }
    }
    ponerCursor(cursor);
    if (antes != cambiados_) {
        avisar([this](TObservadorDeDocumento& o) { o.alCambiarEstado(*this); });
    }
}

// The step undo or redo takes, applied, and kept for the other way.
TResultado TDocumento::pasar(bool haciaAtras) {
    if (soloLectura_) {
        return TResultado::SoloLectura;
    }
    std::optional<TPaso> paso = historial_.tomar(haciaAtras);
    if (!paso) {
        return TResultado::SinCambio;
    }
    // This goes straight to cambiar, without admite or anotar: a replay makes no new step.
    aplicarPaso(*paso, haciaAtras);
    historial_.aplicado(std::move(*paso), haciaAtras);
    return TResultado::Hecho;
}

TResultado TDocumento::deshacer() {
    return pasar(true);
}

TResultado TDocumento::rehacer() {
    return pasar(false);
}

} // namespace tarvex::core
