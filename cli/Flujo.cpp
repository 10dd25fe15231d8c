#include "Flujo.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvex::cli {
namespace {

// Bytes of lines translated in one call, at most; never more than the
// output buffer, so that a piece of a batch always fits in it once emptied.
constexpr std::size_t kLote = 64U << 10;

// Marks the CRs and the LFs of `texto`, bit k of word k / 64 for byte k, in
// one pass: far cheaper than starting a search at every line.
void marcarSaltos(std::string_view texto, std::vector<std::uint64_t>& crs,
                  std::vector<std::uint64_t>& lfs) {
    // Every word is written below, so no need to clear them first.
    crs.resize(texto.size() / 64 + 1);
    lfs.resize(texto.size() / 64 + 1);
    const auto* datos = reinterpret_cast<const unsigned char*>(texto.data());
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 64 <= texto.size(); i += 64) {
        std::uint64_t palabraCr = 0;
        std::uint64_t palabraLf = 0;
        for (int parte = 0; parte < 4; ++parte) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(datos + i + 16 * parte));
            const auto bitsCr =
                static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
            const auto bitsLf =
                static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
            palabraCr |= static_cast<std::uint64_t>(bitsCr) << (16 * parte);
            palabraLf |= static_cast<std::uint64_t>(bitsLf) << (16 * parte);
        }
        crs[i / 64] = palabraCr;
        lfs[i / 64] = palabraLf;
    }
#endif
    crs[i / 64] = 0;
    lfs[i / 64] = 0;
    for (; i < texto.size(); ++i) {
        crs[i / 64] |= std::uint64_t{datos[i] == '\r'} << (i % 64);
        lfs[i / 64] |= std::uint64_t{datos[i] == '\n'} << (i % 64);
    }
}

// The first CR or LF at or after `desde`, or `fin`.
std::size_t siguienteSalto(const std::vector<std::uint64_t>& crs,
                           const std::vector<std::uint64_t>& lfs, std::size_t desde,
                           std::size_t fin) {
    std::size_t palabra = desde / 64;
    std::uint64_t bits = (crs[palabra] | lfs[palabra]) & (~std::uint64_t{0} << (desde % 64));
    while (bits == 0) {
        if (++palabra >= crs.size()) {
            return fin;
        }
        bits = crs[palabra] | lfs[palabra];
    }
    return std::min(fin, palabra * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
}

} // namespace

TFlujo::TFlujo(TTraductor& traductor, Escritor escribir, std::size_t pieza)
    : traductor_(traductor), escribir_(std::move(escribir)),
      maximoDeLote_(std::min(kLote, std::max<std::size_t>(pieza, 64))) {
    salida_.resize(std::max<std::size_t>(pieza, 64));
    traducido_.resize(maximoDeLote_);
}

void TFlujo::Agregar(std::string_view trozo) {
    if (cortado_) {
        return;
    }
    if (const std::size_t cero = trozo.find('\0'); cero != std::string_view::npos) {
        trozo = trozo.substr(0, cero);
        cortado_ = true;
    }
    std::size_t i = 0;
    if (crPendiente_ && !trozo.empty()) {
        crPendiente_ = false;
        i = trozo[0] == '\n' ? 1 : 0;
    }
    for (std::size_t hasta; i < trozo.size() && (hasta = deUnaVez(trozo, i)) != i;) {
        i = hasta;
    }
    if (i == trozo.size()) {
        return;
    }
    marcarSaltos(trozo, crs_, lfs_);
    while (i < trozo.size()) {
        const std::size_t fin = siguienteSalto(crs_, lfs_, i, trozo.size());
        const bool haySalto = fin < trozo.size();
        pieza(trozo.substr(i, fin - i), haySalto);
        if (!haySalto) {
            break;
        }
        i = fin + 1;
        if (trozo[fin] == '\r') {
            if (i < trozo.size()) {
                i += trozo[i] == '\n' ? 1 : 0;
            } else {
                crPendiente_ = true;
            }
        }
    }
    procesarLote();
}

void TFlujo::Terminar() {
    procesarLote();
    if (!ultimoEsSalto_) {
        poner("\r\n");
    }
    ultimoEsSalto_ = true;
    vaciar();
}

// As much of the chunk from `desde` as has its lines ended one way, all by
// CR LF pairs or all by lone LFs (as the first break says), goes through the
// cipher in one call; returns where that stopped: where the other way starts,
// at a lone CR, or where the output buffer is full.
std::size_t TFlujo::deUnaVez(std::string_view trozo, std::size_t desde) {
    std::size_t salto = desde;
    while (salto < trozo.size() && trozo[salto] != '\r' && trozo[salto] != '\n') {
        ++salto;
    }
    const bool crLf = salto == trozo.size() || trozo[salto] == '\r';
    const char marca = crLf ? '\r' : '\n';
    const std::size_t largoSalto = crLf ? 2 : 1;
    const std::size_t factor = crLf ? 1 : 2; // an LF goes out as CR LF
    if ((salida_.size() - lleno_) / factor <
        std::min(trozo.size() - desde, salida_.size() / factor)) {
        vaciar();
    }
    const std::string_view texto = trozo.substr(desde, (salida_.size() - lleno_) / factor);
    const TTraductor::TMarca inicio = traductor_.Marca();
    TTraductor::TAvance avance;
    char* destino = salida_.data() + lleno_;
    lleno_ += crLf ? traductor_.TraducirLineasCrLf(texto, destino, avance)
                   : traductor_.TraducirLineasLf(texto, destino, avance);
    const std::string_view hecho = texto.substr(0, avance.leidos);
    if (!hecho.empty()) {
        ultimoEsSalto_ = hecho.back() == '\n';
    }
    if (lineaPerdido_ != 0) {
        return desde + hecho.size(); // lines and columns only serve to place the first loss
    }
    const std::size_t primero = traductor_.PrimerPerdido();
    if (primero != TTraductor::npos) {
        // Once per run: walk the lines to the first lost character.
        std::size_t antes = inicio.traducidos;
        std::size_t linea = linea_;
        std::size_t columna = columna_;
        for (std::size_t i = 0; i <= hecho.size();) {
            const std::size_t corte = hecho.find(marca, i);
            const std::size_t fin = corte == std::string_view::npos ? hecho.size() : corte;
            if (primero < antes + (fin - i)) {
                lineaPerdido_ = linea;
                columnaPerdido_ = columna + (primero - antes);
                break;
            }
            antes += fin - i;
            ++linea;
            columna = 1;
            i = fin + largoSalto;
        }
    }
    if (avance.saltos == 0) {
        columna_ += hecho.size();
    } else {
        linea_ += avance.saltos;
        columna_ = 1 + hecho.size() - (hecho.rfind(marca) + largoSalto);
    }
    return desde + hecho.size();
}

// Lines are gathered without their breaks and go through the cipher a batch
// at a time: one call for many short lines costs far less than one each.
void TFlujo::pieza(std::string_view segmento, bool conSalto) {
    for (;;) {
        const std::size_t cabe = maximoDeLote_ - lote_.size();
        if (segmento.size() <= cabe) {
            lote_.append(segmento);
            piezas_.push_back({segmento.size(), conSalto});
            break;
        }
        lote_.append(segmento.substr(0, cabe));
        piezas_.push_back({cabe, false});
        segmento.remove_prefix(cabe);
        procesarLote();
    }
    if (lote_.size() >= maximoDeLote_) {
        procesarLote();
    }
}

void TFlujo::procesarLote() {
    if (piezas_.empty()) {
        return;
    }
    // Breaks take no key position, so the batch translates as one line. A
    // result of 0 would leave the batch shorter than its lines; then go
    // line by line from the same point instead.
    const TTraductor::TMarca inicio = traductor_.Marca();
    const bool entero =
        lote_.empty() || traductor_.TraducirLinea(lote_, traducido_.data()) == lote_.size();
    if (!entero) {
        traductor_.VolverA(inicio);
    }
    std::size_t desde = 0;
    for (const Pieza& p : piezas_) {
        const std::string_view segmento = std::string_view(lote_).substr(desde, p.largo);
        if (entero) {
            poner(std::string_view(traducido_).substr(desde, p.largo));
        } else {
            traducir(segmento);
        }
        const std::size_t primero = traductor_.PrimerPerdido();
        const std::size_t comienzo = inicio.traducidos + desde;
        if (lineaPerdido_ == 0 && primero != TTraductor::npos && primero < comienzo + p.largo) {
            lineaPerdido_ = linea_;
            columnaPerdido_ = columna_ + (primero - comienzo);
        }
        columna_ += p.largo;
        ultimoEsSalto_ = ultimoEsSalto_ && p.largo == 0;
        if (p.conSalto) {
            poner("\r\n");
            ++linea_;
            columna_ = 1;
            ultimoEsSalto_ = true;
        }
        desde += p.largo;
    }
    piezas_.clear();
    lote_.clear();
}

void TFlujo::traducir(std::string_view segmento) {
    for (std::size_t hecho = 0; hecho < segmento.size();) {
        // A piece of the segment that fits in what is left of the buffer.
        if (lleno_ == salida_.size()) {
            vaciar();
        }
        const std::size_t parte = std::min(segmento.size() - hecho, salida_.size() - lleno_);
        lleno_ += traductor_.TraducirLinea(segmento.substr(hecho, parte), salida_.data() + lleno_);
        hecho += parte;
    }
}

void TFlujo::poner(std::string_view bytes) {
    if (salida_.size() - lleno_ < bytes.size()) {
        vaciar();
    }
    std::memcpy(salida_.data() + lleno_, bytes.data(), bytes.size());
    lleno_ += bytes.size();
}

void TFlujo::vaciar() {
    if (lleno_ != 0) {
        escribir_(std::string_view(salida_).substr(0, lleno_));
    }
    lleno_ = 0;
}

} // namespace tarvex::cli
