#include "core/Lineas.h"

#include <stdexcept>
#include <utility>

namespace tarvex::core {
namespace {

void admitido(TResultado resultado) {
    if (resultado == TResultado::Capacidad) {
        throw std::length_error("Text exceeds memo capacity");
    }
}

// Whether the document is empty or ends in a break, so that lines go
// behind it as they are.
bool terminaEnLinea(const TDocumento& documento) {
    const std::size_t n = documento.size();
    return n == 0 || (n >= 2 && documento[n - 2] == '\r' && documento[n - 1] == '\n');
}

} // namespace

std::size_t contarLineas(const TDocumento& documento) {
    const TTextoEnBytes& t = documento.texto();
    const std::size_t lineas = t.lineas();
    return t.inicioDeLinea(lineas - 1) == t.size() ? lineas - 1 : lineas;
}

std::string lineaDe(const TDocumento& documento, std::size_t i) {
    if (i >= contarLineas(documento)) {
        return {};
    }
    const TTextoEnBytes& t = documento.texto();
    return t.extraer(t.inicioDeLinea(i), t.finDeLinea(i) - t.inicioDeLinea(i));
}

void agregarLineas(TDocumento& documento, std::string lineas) {
    if (lineas.empty()) {
        return;
    }
    if (!terminaEnLinea(documento)) {
        lineas.resize(lineas.size() - 2);
        lineas.insert(0, "\r\n");
    }
    admitido(documento.agregarAlFinal(std::move(lineas)));
}

void agregarLineas(TDocumento& documento, TTextoListo lineas) {
    if (!terminaEnLinea(documento)) {
        agregarLineas(documento, std::string(lineas.texto.todo()));
        return;
    }
    // Into an empty document, or behind a last break, the text goes as it
    // is, with what was found in it.
    admitido(documento.agregarAlFinal(std::move(lineas)));
}

} // namespace tarvex::core
