#include "Documento.h"

#include "CodigoAnsi.h"
#include "Utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace tarvex::core {
namespace {

enum class TClase { Blanco, Palabra, Signo };

constexpr char kDesconocido = '?';

// `utf8` with every break form (CR LF, a lone CR or LF, Unicode's line
// and paragraph separators) as CR LF, and each character 0, which would
// end the memo's text there, as "?", counted.
std::string conSaltosDeMemo(std::string_view utf8, int& cambiados) {
    std::string limpio;
    limpio.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char b = utf8[i];
        if (b == '\r' || b == '\n') {
            limpio += "\r\n";
            i += b == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (b == '\0') {
            limpio += kDesconocido;
            ++cambiados;
            ++i;
            continue;
        }
        std::size_t largo = 0;
        const char32_t punto = caracterUtf8(utf8.substr(i), largo);
        if (punto == 0x2028 || punto == 0x2029) {
            limpio += "\r\n";
        } else {
            limpio.append(utf8.substr(i, largo));
        }
        i += largo;
    }
    return limpio;
}

// `utf8` composed (NFC), so that a letter typed or pasted as a base and a
// combining accent becomes the one letter Windows-1252 may have.
std::string compuesto(const std::string& utf8) {
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> nfc(
        utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(utf8.c_str())), &std::free);
    return nfc ? std::string(reinterpret_cast<const char*>(nfc.get())) : utf8;
}

// Each user-perceived character (grapheme cluster) of `utf8`, with its
// code points.
template <typename Poner> void cadaGrafema(std::string_view utf8, Poner&& poner) {
    std::u32string grafema;
    utf8proc_int32_t estado = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t largo = 0;
        const char32_t punto = caracterUtf8(utf8.substr(i), largo);
        if (!grafema.empty() &&
            utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(grafema.back()),
                                             static_cast<utf8proc_int32_t>(punto), &estado)) {
            poner(grafema);
            grafema.clear();
        }
        grafema += punto;
        i += largo;
    }
    if (!grafema.empty()) {
        poner(grafema);
    }
}

bool esLetraODigito(char32_t punto) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(punto))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
        return true;
    default:
        return punto == U'_';
    }
}

std::size_t saltosEn(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

} // namespace

std::string TDocumento::comoBytes(std::string_view utf8, TCodificacion codigo, int& cambiados) {
    std::string limpio = conSaltosDeMemo(utf8, cambiados);
    if (codigo == TCodificacion::Utf8) {
        return limpio;
    }
    std::string bytes;
    bytes.reserve(limpio.size());
    cadaGrafema(compuesto(limpio), [&](const std::u32string& grafema) {
        std::string suyos;
        for (const char32_t punto : grafema) {
            const auto b = byteAnsi(punto);
            if (!b) {
                suyos.assign(1, kDesconocido);
                ++cambiados;
                break;
            }
            suyos += static_cast<char>(*b);
        }
        bytes += suyos;
    });
    return bytes;
}

bool TDocumento::cabeEnAnsi(std::string_view utf8) {
    if (esAscii(utf8)) {
        return true;
    }
    int cambiados = 0;
    comoBytes(utf8, TCodificacion::Ansi, cambiados);
    return cambiados == 0;
}

// Every change of the text ends here: the bytes, what points into them,
// the encoding, the character index, and then the observer.
void TDocumento::cambiar(std::size_t desde, std::size_t hasta, std::string_view bytes,
                         TCodificacion codigo) {
    indice_.antesDeEditar(texto_, desde, hasta);
    const std::string quitado = texto_.Extraer(desde, hasta - desde);
    TCambio cambio;
    cambio.desde = desde;
    cambio.linea = texto_.LineaDe(desde);
    cambio.saltosQuitados = saltosEn(quitado);
    cambio.saltosPuestos = saltosEn(bytes);
    texto_.Borrar(desde, hasta - desde);
    texto_.Insertar(desde, bytes);
    altos_ = altos_ - contarAltos(quitado) + contarAltos(bytes);
    for (std::size_t& p : posiciones_) {
        p = p <= desde ? p : p >= hasta ? p - (hasta - desde) + bytes.size() : desde;
    }
    const TCodificacion antes = codigo_;
    codigo_ = altos_ == 0 ? TCodificacion::Ansi : codigo;
    if (codigo_ != antes) {
        indice_.olvidar();
    } else {
        indice_.despuesDeEditar(texto_, desde, hasta - desde, bytes.size());
    }
    cambio.quitado = quitado;
    cambio.puesto = bytes;
    avisar([&](TObservadorDeDocumento& o) { o.alCambiar(*this, cambio); });
    if (codigo_ != antes) {
        avisar([this](TObservadorDeDocumento& o) { o.alCambiarEstado(*this); });
    }
}

TTextoListo TDocumento::preparar(std::string texto) {
    TTextoListo listo;
    listo.altos = contarAltos(texto);
    listo.codigo = listo.altos > 0 && esUtf8(texto) ? TCodificacion::Utf8 : TCodificacion::Ansi;
    listo.texto = TTextoEnBytes(std::move(texto));
    return listo;
}

void TDocumento::ponerTexto(TTextoListo listo) {
    const TCodificacion antes = codigo_;
    const int cambiadosAntes = cambiados_;
    altos_ = listo.altos;
    codigo_ = listo.codigo;
    texto_ = std::move(listo.texto);
    cambiados_ = 0;
    std::fill(posiciones_.begin(), posiciones_.end(), 0);
    deshacer_.clear();
    rehacer_.clear();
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
    if (bytes.size() >= capacidad_ - size()) {
        return TResultado::Capacidad;
    }
    if (size() == 0) {
        return agregarAlFinal(preparar(std::move(bytes)));
    }
    TCodificacion codigo = codigo_;
    if (codigo_ == TCodificacion::Utf8 && !esUtf8(bytes)) {
        codigo = TCodificacion::Ansi;
    } else if (altos_ == 0 && !esAscii(bytes)) {
        codigo = esUtf8(bytes) ? TCodificacion::Utf8 : TCodificacion::Ansi;
    }
    // The user's steps were made in the memo's old encoding; they cannot
    // be taken back in another.
    if (codigo != codigo_ && altos_ > 0) {
        deshacer_.clear();
        rehacer_.clear();
    }
    cambiar(size(), size(), bytes, codigo);
    return TResultado::Hecho;
}

TResultado TDocumento::agregarAlFinal(TTextoListo listo) {
    if (size() != 0) {
        return agregarAlFinal(std::string(listo.texto.Todo()));
    }
    if (listo.texto.size() == 0) {
        return TResultado::SinCambio;
    }
    if (listo.texto.size() >= capacidad_) {
        return TResultado::Capacidad;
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

void TDocumento::agregarObservador(TObservadorDeDocumento& observador) {
    if (std::find(observadores_.begin(), observadores_.end(), &observador) == observadores_.end()) {
        observadores_.push_back(&observador);
    }
}

void TDocumento::quitarObservador(TObservadorDeDocumento& observador) {
    observadores_.erase(std::remove(observadores_.begin(), observadores_.end(), &observador),
                        observadores_.end());
}

TDocumento::TMarca TDocumento::nuevaMarca(std::size_t posicion) {
    posiciones_.push_back(std::min(posicion, size()));
    return posiciones_.size() - 1;
}

void TDocumento::moverMarca(TMarca m, std::size_t posicion) noexcept {
    posiciones_[m] = std::min(posicion, size());
}

TResultado TDocumento::admite(std::size_t quitados, std::size_t puestos) const {
    if (soloLectura_) {
        return TResultado::SoloLectura;
    }
    if (quitados == 0 && puestos == 0) {
        return TResultado::SinCambio;
    }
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
    TCodificacion codigo = codigo_;
    if (quedaAscii(desde, hasta)) {
        codigo = cabeEnAnsi(utf8) ? TCodificacion::Ansi : TCodificacion::Utf8;
    }
    int cambiados = 0;
    std::string bytes = comoBytes(utf8, codigo, cambiados);
    return editar(desde, hasta, std::move(bytes), codigo, cambiados, tecleado);
}

TResultado TDocumento::ponerBytes(std::string_view bytes, TCodificacion codigo) {
    const std::size_t desde = inicioDeSeleccion();
    const std::size_t hasta = finDeSeleccion();
    const bool valen = codigo == TCodificacion::Ansi || esUtf8(bytes);
    if (valen && (codigo == codigo_ || quedaAscii(desde, hasta))) {
        return editar(desde, hasta, std::string(bytes), codigo, 0, false);
    }
    if (codigo == TCodificacion::Utf8) {
        return escribir(bytes);
    }
    std::string utf8;
    for (const char b : bytes) {
        ponerUtf8(utf8, tablaAnsi()[static_cast<unsigned char>(b)]);
    }
    return escribir(utf8);
}

TResultado TDocumento::borrar(std::size_t desde, std::size_t hasta) {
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
    TEdicion edicion{desde, extraer(desde, hasta), bytes, codigo_, codigo_, cambiados, tecleado};
    // Typing goes back a word's worth of keys at a time, not one by one.
    TEdicion* anterior =
        deshacer_.empty() || deshacer_.back().size() != 1 ? nullptr : &deshacer_.back().front();
    const bool seguido = tecleado && anterior != nullptr && anterior->tecleado &&
                         edicion.quitado.empty() && bytes != "\r\n" && bytes != " " &&
                         anterior->desde + anterior->puesto.size() == desde;
    cambiar(desde, hasta, bytes, codigo);
    edicion.codigoDespues = codigo_;
    cambiados_ += cambiados;
    if (seguido) {
        anterior->puesto += bytes;
        anterior->codigoDespues = codigo_;
        anterior->cambiados += cambiados;
    } else {
        deshacer_.push_back(TPaso{std::move(edicion)});
    }
    rehacer_.clear();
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
    const std::size_t llegada = destino > hasta ? destino - bytes.size() : destino;
    // The text may hold only ASCII while the moved bytes are out of it;
    // they come back in the encoding they left.
    const TCodificacion codigo = codigo_;
    TPaso paso;
    paso.push_back({desde, bytes, std::string(), codigo, codigo, 0, false});
    paso.push_back({llegada, std::string(), bytes, codigo, codigo, 0, false});
    cambiar(desde, hasta, std::string_view(), codigo);
    cambiar(llegada, llegada, bytes, codigo);
    deshacer_.push_back(std::move(paso));
    rehacer_.clear();
    seleccionar(llegada, llegada + bytes.size());
    return TResultado::Hecho;
}

void TDocumento::aplicarPaso(TPaso& paso, bool haciaAtras) {
    const int antes = cambiados_;
    std::size_t cursor = 0;
    if (haciaAtras) {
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

// One step taken from `de`, applied backwards or forwards, and kept in `a`
// for the other way.
TResultado TDocumento::pasar(std::vector<TPaso>& de, std::vector<TPaso>& a, bool haciaAtras) {
    if (soloLectura_) {
        return TResultado::SoloLectura;
    }
    if (de.empty()) {
        return TResultado::SinCambio;
    }
    TPaso paso = std::move(de.back());
    de.pop_back();
    aplicarPaso(paso, haciaAtras);
    // What was typed and taken back groups with no later typing.
    for (TEdicion& e : paso) {
        e.tecleado = false;
    }
    a.push_back(std::move(paso));
    return TResultado::Hecho;
}

TResultado TDocumento::deshacer() {
    return pasar(deshacer_, rehacer_, true);
}

TResultado TDocumento::rehacer() {
    return pasar(rehacer_, deshacer_, false);
}

std::size_t TDocumento::inicioDeCaracter(std::size_t posicion) const {
    posicion = std::min(posicion, size());
    if (posicion > 0 && posicion < size() && texto_[posicion] == '\n' &&
        texto_[posicion - 1] == '\r') {
        --posicion;
    }
    if (codigo_ == TCodificacion::Utf8) {
        posicion =
            inicioDeCaracterUtf8([this](std::size_t i) { return texto_[i]; }, size(), posicion);
    }
    return posicion;
}

std::size_t TDocumento::caracterSiguiente(std::size_t p) const {
    const std::size_t total = size();
    if (p >= total) {
        return total;
    }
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

std::size_t TDocumento::caracterAnterior(std::size_t p) const {
    if (p == 0) {
        return 0;
    }
    if (p >= 2 && texto_[p - 1] == '\n' && texto_[p - 2] == '\r') {
        return p - 2;
    }
    return inicioDeCaracter(p - 1);
}

int TDocumento::claseDe(std::size_t p) const {
    const char b = texto_[p];
    if (b == ' ' || b == '\t') {
        return static_cast<int>(TClase::Blanco);
    }
    char32_t punto = tablaAnsi()[static_cast<unsigned char>(b)];
    if (codigo_ == TCodificacion::Utf8 && static_cast<unsigned char>(b) >= 0x80) {
        std::size_t largo = 0;
        punto = caracterUtf8(extraer(p, std::min(size(), p + 4)), largo);
    }
    return static_cast<int>(esLetraODigito(punto) ? TClase::Palabra : TClase::Signo);
}

// Ctrl+Right: past the rest of this word or run of signs and the blanks
// after it; from a line's end, to the start of the next.
std::size_t TDocumento::palabraSiguiente(std::size_t p) const {
    const std::size_t total = size();
    if (p >= total || texto_[p] == '\r') {
        return caracterSiguiente(p);
    }
    const int blanco = static_cast<int>(TClase::Blanco);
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
std::size_t TDocumento::palabraAnterior(std::size_t p) const {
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
    const int clase = claseDe(caracterAnterior(p));
    while (p > 0 && texto_[p - 1] != '\n' && claseDe(caracterAnterior(p)) == clase) {
        p = caracterAnterior(p);
    }
    return p;
}

std::pair<std::size_t, std::size_t> TDocumento::palabraEn(std::size_t p) const {
    const std::size_t total = size();
    if (p >= total || texto_[p] == '\r') {
        return {p, p};
    }
    const int clase = claseDe(p);
    std::size_t inicio = p;
    while (inicio > 0 && texto_[inicio - 1] != '\n' && claseDe(caracterAnterior(inicio)) == clase) {
        inicio = caracterAnterior(inicio);
    }
    std::size_t fin = p;
    while (fin < total && texto_[fin] != '\r' && claseDe(fin) == clase) {
        fin = caracterSiguiente(fin);
    }
    return {inicio, fin};
}

std::size_t TDocumento::unidadesHasta(std::size_t posicion) const {
    if (!indice_.construido()) {
        indice_.construir(texto_, codigo_);
    }
    return indice_.unidadesHasta(texto_, posicion);
}

std::size_t TDocumento::byteDeUnidad(std::size_t unidad) const {
    if (!indice_.construido()) {
        indice_.construir(texto_, codigo_);
    }
    return indice_.byteDe(texto_, unidad);
}

} // namespace tarvex::core
