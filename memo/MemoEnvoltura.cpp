// How a memo's view wraps its long lines into rows: the advances it
// measures by, the wrap in 64ths of a pixel that breaks as Qt breaks a
// line laid out whole, the rows worked out away from the view and taken in,
// and the pieces of rows a long line is laid out in.
#include "memo/MemoVista.h"

#include "core/Utf8.h"
#include "rtl/Ansi.h"
#include "vcl/Letras.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tarvex::memo {

qreal TVistaDeMemo::distanciaDeTab(const QFont& letra) {
    return 8 * QFontMetricsF(letra).horizontalAdvance(QLatin1Char(' '));
}

// A character's advance, and how far it draws past it as Qt's line
// breaking counts it (not at all in a face whose glyphs never do), as it
// is drawn: a control code as its symbol, in the symbols' face.
const TVistaDeMemo::TMedidaDeCaracter& TVistaDeMemo::medidaDe(char32_t punto) const {
    const auto guardada = medidas_.find(punto);
    if (guardada != medidas_.end()) {
        return guardada->second;
    }
    const bool control = punto < 0x20;
    const QString texto = control ? QString(QChar(static_cast<char16_t>(0x2400 + punto)))
                                  : QString::fromUcs4(&punto, 1);
    const QFontMetricsF medidas(control ? vcl::letraDeSimbolos(letra_) : letra_);
    TMedidaDeCaracter m;
    m.avance = medidas.horizontalAdvance(texto);
    if (medidas.minRightBearing() < 0) {
        m.sobra = std::max<qreal>(0, -medidas.rightBearing(texto.front()));
    }
    return medidas_.emplace(punto, m).first->second;
}

bool TVistaDeMemo::esLarga(std::size_t linea) const {
    const core::TTextoEnBytes& t = documento_.texto();
    return t.finDeLinea(linea) - t.inicioDeLinea(linea) > kLineaLarga;
}

namespace {

// Qt measures in 64ths of a pixel, and so does the wrap: in whole numbers
// the sums are Qt's exactly, and cheaper than in doubles.
std::int64_t enFijo(qreal pixeles) {
    return static_cast<std::int64_t>(std::llround(pixeles * 64));
}

// Where a long line's rows break, as Qt's WrapAtWordBoundaryOrAnywhere
// breaks them: after the last blank that fits (a blank may hang past the
// row's end), or anywhere inside a word longer than a row. Both walks of a
// line go through it; x is in 64ths of a pixel.
struct TCortes {
    explicit TCortes(std::size_t inicio) : inicioDeFila(inicio) {}
    // A blank, `avance` wide, ends before `despues`: a row may break there.
    void blanco(std::size_t despues, std::int64_t avance) {
        x += avance;
        corte = despues;
        xEnCorte = x;
    }
    // Whether the character at `i`, `w` wide and drawn `sobra` past its
    // advance, is past a row of `ancho`; if so a new row starts, at the
    // last blank or at `i`. Qt counts what the last glyph of a row draws
    // past its advance (a negative right bearing), so a row that ended
    // just short of the edge by the advances alone would lose its last
    // characters when Qt lays it out.
    bool romper(std::size_t i, std::int64_t w, std::int64_t sobra, std::int64_t ancho) {
        if (x + w + sobra <= ancho || i <= inicioDeFila) {
            return false;
        }
        const bool enBlanco = corte != std::string::npos && corte > inicioDeFila;
        inicioDeFila = enBlanco ? corte : i;
        x = enBlanco ? x - xEnCorte : 0;
        corte = std::string::npos;
        return true;
    }

    std::int64_t x = 0;
    std::size_t inicioDeFila;
    std::size_t corte = std::string::npos; // after the last blank of the row
    std::int64_t xEnCorte = 0;
};

} // namespace

// The wrap of a whole line of code-page bytes, the common case of a big
// file, in a walk of its own with nothing but the byte's advance to look
// up: the rows of a 16 MiB line come in a few tens of milliseconds. It
// breaks as the general walk below does.
TVistaDeMemo::TFilasLargas TVistaDeMemo::envolverAnsi(std::string_view bytes,
                                                      const TMedida& medida) {
    const std::array<std::int64_t, 256>& avances = medida.avances;
    const std::array<std::int64_t, 256>& sobras = medida.sobras;
    const std::int64_t ancho = medida.ancho;
    const std::int64_t tab = medida.tab;
    TFilasLargas filas{0};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    TCortes cortes(0);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned b = p[i];
        if (b == ' ' || b == '\t') {
            cortes.blanco(i + 1, b == '\t' ? tab - cortes.x % tab : avances[b]);
            continue;
        }
        const std::int64_t w = avances[b];
        if (cortes.romper(i, w, sobras[b], ancho)) {
            filas.push_back(static_cast<std::uint32_t>(cortes.inicioDeFila));
        }
        cortes.x += w;
    }
    return filas;
}

TVistaDeMemo::TMedida TVistaDeMemo::medida() const {
    if (!avancesListos_) {
        const std::array<char16_t, 256>& ansi = core::tablaAnsi();
        for (std::size_t b = 0; b < avancesDeBytes_.size(); ++b) {
            const TMedidaDeCaracter& c = medidaDe(ansi[b]);
            avancesDeBytes_[b] = enFijo(c.avance);
            sobrasDeBytes_[b] = enFijo(c.sobra);
        }
        avancesListos_ = true;
    }
    TMedida m;
    m.ancho = static_cast<std::int64_t>(std::floor(anchoDeFila() * 64));
    m.tab = std::max<std::int64_t>(1, enFijo(distanciaDeTab(letra_)));
    m.avances = avancesDeBytes_;
    m.sobras = sobrasDeBytes_;
    return m;
}

void TVistaDeMemo::adoptar(const TMedida& medida, std::vector<TFilasDeLinea> lineas) {
    if (!(medida == this->medida()) || documento_.codificacion() != core::TCodificacion::Ansi) {
        return;
    }
    for (TFilasDeLinea& l : lineas) {
        if (l.linea < documento_.texto().lineas() && esLarga(l.linea)) {
            largas_[l.linea] = std::move(l.filas);
        }
    }
}

// A long line wrapped as a text box wraps it: after the last blank that
// fits, or anywhere in a word longer than a row; blanks at a row's end may
// hang past it. From row start `desde` on; when `viejas` are given, it
// stops where a row starts where an old one did, shifted by the edit, and
// takes the old rows from there.
TVistaDeMemo::TFilasLargas TVistaDeMemo::envolver(std::size_t linea, std::size_t desde,
                                                  const TFilasLargas* viejas,
                                                  std::size_t hastaEdicion,
                                                  std::ptrdiff_t corrimiento) const {
    const core::TTextoEnBytes& t = documento_.texto();
    const std::size_t inicio = t.inicioDeLinea(linea);
    const std::size_t largo = t.finDeLinea(linea) - inicio;
    std::string copia;
    const std::optional<std::string_view> enSitio = t.tramo(inicio, largo);
    if (!enSitio) {
        copia = t.extraer(inicio, largo);
    }
    const std::string_view bytes = enSitio ? *enSitio : std::string_view(copia);
    const bool utf8 = documento_.codificacion() == core::TCodificacion::Utf8;
    const TMedida m = medida();
    if (!utf8 && viejas == nullptr && desde == 0) {
        return envolverAnsi(bytes, m);
    }
    const std::array<char16_t, 256>& ansi = core::tablaAnsi();

    TFilasLargas filas;
    if (viejas != nullptr) {
        const auto hasta =
            std::upper_bound(viejas->begin(), viejas->end(), static_cast<std::uint32_t>(desde));
        filas.assign(viejas->begin(), hasta);
    }
    if (filas.empty() || filas.back() != desde) {
        filas.push_back(static_cast<std::uint32_t>(desde));
    }
    // The old rows after the edit, for meeting them again.
    auto vieja = viejas != nullptr ? viejas->begin() : TFilasLargas::const_iterator();
    const auto empalmar = [&](std::size_t fila) {
        if (viejas == nullptr || fila <= hastaEdicion) {
            return false;
        }
        const auto buscada = static_cast<std::ptrdiff_t>(fila) - corrimiento;
        while (vieja != viejas->end() && static_cast<std::ptrdiff_t>(*vieja) < buscada) {
            ++vieja;
        }
        if (vieja == viejas->end() || static_cast<std::ptrdiff_t>(*vieja) != buscada) {
            return false;
        }
        for (auto v = vieja + 1; v != viejas->end(); ++v) {
            filas.push_back(
                static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(*v) + corrimiento));
        }
        return true;
    };

    TCortes cortes(desde);
    for (std::size_t i = desde; i < bytes.size();) {
        std::size_t largo = 1;
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t punto = ansi[b];
        std::int64_t w = m.avances[b];
        std::int64_t sobra = m.sobras[b];
        if (utf8 && b >= 0x80) {
            // Its own length, so that the common path keeps `largo` in a
            // register.
            std::size_t deUtf8 = 1;
            punto = core::caracterUtf8(bytes.substr(i), deUtf8);
            largo = deUtf8;
            const TMedidaDeCaracter& c = medidaDe(punto);
            w = enFijo(c.avance);
            sobra = enFijo(c.sobra);
        }
        if (punto == U' ' || punto == U'\t') {
            cortes.blanco(i + largo, punto == U'\t' ? m.tab - cortes.x % m.tab : w);
            i += largo;
            continue;
        }
        if (cortes.romper(i, w, sobra, m.ancho)) {
            filas.push_back(static_cast<std::uint32_t>(cortes.inicioDeFila));
            if (empalmar(cortes.inicioDeFila)) {
                return filas;
            }
        }
        cortes.x += w;
        i += largo;
    }
    return filas;
}

const TVistaDeMemo::TFilasLargas& TVistaDeMemo::filasLargas(std::size_t linea) const {
    auto guardadas = largas_.find(linea);
    if (guardadas == largas_.end()) {
        guardadas = largas_.emplace(linea, envolver(linea, 0, nullptr, 0, 0)).first;
    }
    return guardadas->second;
}

std::size_t TVistaDeMemo::trozosDe(std::size_t linea) const {
    if (!esLarga(linea)) {
        return 1;
    }
    return (filasLargas(linea).size() + kFilasPorTrozo - 1) / kFilasPorTrozo;
}

std::size_t TVistaDeMemo::inicioDeTrozo(std::size_t linea, std::size_t k) const {
    const core::TTextoEnBytes& t = documento_.texto();
    if (k == 0) {
        return t.inicioDeLinea(linea);
    }
    const TFilasLargas& filas = filasLargas(linea);
    if (k * kFilasPorTrozo >= filas.size()) {
        return t.finDeLinea(linea);
    }
    return t.inicioDeLinea(linea) + filas[k * kFilasPorTrozo];
}

} // namespace tarvex::memo
