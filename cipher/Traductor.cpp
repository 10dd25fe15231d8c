#include "Traductor.h"

#include "ShiftKernel.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvex {
namespace {

constexpr std::uint8_t kPrimerDesplazado = 33; // "!": lower codes pass unchanged
// Bytes handed to the kernel at a time; the delta table runs this far past
// one period so that a block never has to wrap around it.
constexpr std::size_t kBloque = 4096;

bool esDigito(char c) noexcept {
    return c >= '0' && c <= '9';
}

// The next CR or LF at or after `desde`, or the end. Lines are short: a
// search inline, sixteen bytes at a time, beats a call per line.
[[gnu::always_inline]] inline std::size_t siguienteSalto(std::string_view texto,
                                                         std::size_t desde) noexcept {
    std::size_t i = desde;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= texto.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texto.data() + i));
        const auto bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (bits != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(bits));
        }
    }
#endif
    while (i < texto.size() && texto[i] != '\r' && texto[i] != '\n') {
        ++i;
    }
    return i;
}

// Whether the break at `en` is a CR LF pair.
bool esParCrLf(std::string_view texto, std::size_t en) noexcept {
    return texto[en] == '\r' && en + 1 < texto.size() && texto[en + 1] == '\n';
}

} // namespace

EClaveNoNumerica::EClaveNoNumerica(char caracterClave)
    : std::runtime_error("'" + std::string(1, caracterClave) + "' is not a valid integer value"),
      caracter_(caracterClave) {}

// The shift of every phase of a cycle, laid out so that the kernel can read
// the deltas of a whole block from any phase without wrapping around.
struct TTraductor::Tabla {
    std::string clave;
    TModo modoInicial;
    // Shift of phase j as a byte to add (mod 256) at delta[kAntes + j], for
    // j < ciclo + kBloque; 0 where the key character is not a digit. The
    // break kernels may read a little before phase 0.
    static constexpr std::size_t kAntes = detail::kBreakDeltaLead;
    std::vector<std::uint8_t> delta;
    // Non-digit key characters among phases [0, j); empty when the key is all
    // digits, which is the case that matters for speed.
    std::vector<std::size_t> invalidasAntes;

    Tabla(const std::string& k, TModo modo, std::size_t ciclo)
        : clave(k), modoInicial(modo), delta(kAntes + ciclo + kBloque) {
        const bool todasDigitos = std::all_of(k.begin(), k.end(), esDigito);
        const std::size_t fases = ciclo + kBloque;
        if (!todasDigitos) {
            invalidasAntes.resize(fases + 1);
        }
        for (std::size_t j = 0; j < fases; ++j) {
            const char caracter = k[j % k.size()];
            const int d = esDigito(caracter) ? caracter - '0' : 0;
            const TModo m = (j % 2 == 0) ? modo : otroModo(modo);
            delta[kAntes + j] = static_cast<std::uint8_t>(m == TModo::moSuma ? d : 256 - d);
            if (!todasDigitos) {
                invalidasAntes[j + 1] = invalidasAntes[j] + (esDigito(caracter) ? 0 : 1);
            }
        }
    }

    const std::uint8_t* deltaDe(std::size_t fase) const noexcept { return &delta[kAntes + fase]; }
    bool invalidaEntre(std::size_t desde, std::size_t hasta) const noexcept {
        return !invalidasAntes.empty() && invalidasAntes[hasta] != invalidasAntes[desde];
    }
    bool esInvalida(std::size_t fase) const noexcept { return invalidaEntre(fase, fase + 1); }
};

TTraductor::TTraductor() = default;
TTraductor::~TTraductor() = default;
TTraductor::TTraductor(TTraductor&&) noexcept = default;
TTraductor& TTraductor::operator=(TTraductor&&) noexcept = default;

void TTraductor::Iniciar(std::string clave, TModo modoInicial) {
    if (clave.empty()) {
        throw std::invalid_argument("TTraductor::Iniciar needs a non-empty key");
    }
    tablaVigente_ = tabla_ && tabla_->clave == clave && tabla_->modoInicial == modoInicial;
    clave_ = std::move(clave);
    modoInicial_ = modoInicial;
    fase_ = 0;
    traducidos_ = 0;
    perdidos_ = 0;
    primerPerdido_ = npos;
    const std::size_t periodo = clave_.size() % 2 == 0 ? clave_.size() : 2 * clave_.size();
    ciclo_ = periodo * ((kBloque + periodo - 1) / periodo);
}

std::size_t TTraductor::PosicionClave() const noexcept {
    return clave_.empty() ? 1 : fase_ % clave_.size() + 1;
}

TModo TTraductor::ModoActual() const noexcept {
    return fase_ % 2 == 0 ? modoInicial_ : otroModo(modoInicial_);
}

std::uint8_t TTraductor::TraducirCaracter(std::uint8_t c) {
    std::uint8_t r = c;
    if (c >= kPrimerDesplazado) {
        if (clave_.empty()) {
            throw std::logic_error("TTraductor used before Iniciar");
        }
        const char caracter = clave_[PosicionClave() - 1];
        if (!esDigito(caracter)) {
            throw EClaveNoNumerica(caracter);
        }
        const int d = caracter - '0';
        const int valor = ModoActual() == TModo::moResta ? c - d : c + d;
        r = static_cast<std::uint8_t>(valor & 0xFF);
        if (r < kPrimerDesplazado) {
            anotarPerdido(traducidos_);
        }
    }
    avanzar();
    ++traducidos_;
    return r;
}

const TTraductor::Tabla& TTraductor::tabla() {
    if (!tablaVigente_) {
        tabla_ = std::make_unique<Tabla>(clave_, modoInicial_, ciclo_);
        tablaVigente_ = true;
    }
    return *tabla_;
}

void TTraductor::TraducirLinea(std::string_view linea, std::string& salida) {
    if (linea.empty()) {
        return;
    }
    const std::size_t inicio = salida.size();
    salida.resize(inicio + linea.size());
    // Whatever way this ends, `salida` keeps exactly what was translated.
    struct Recorte {
        std::string& salida;
        std::size_t inicio;
        std::size_t escritos = 0;
        ~Recorte() {
            if (salida.size() != inicio + escritos) {
                salida.resize(inicio + escritos);
            }
        }
    } recorte{salida, inicio};
    traducirEn(linea, reinterpret_cast<std::uint8_t*>(salida.data() + inicio), recorte.escritos);
}

std::size_t TTraductor::TraducirLinea(std::string_view linea, char* destino) {
    std::size_t escritos = 0;
    traducirEn(linea, reinterpret_cast<std::uint8_t*>(destino), escritos);
    return escritos;
}

void TTraductor::desplazarBloque(const Tabla& t, const std::uint8_t* entrada, std::size_t largo,
                                 std::uint8_t* destino, std::size_t& escritos, std::size_t& fase,
                                 std::size_t indice) {
    std::size_t perdidos = 0;
    escritos +=
        detail::bestShiftKernel()(entrada, largo, t.deltaDe(fase), destino + escritos, &perdidos);
    if (perdidos != 0) {
        anotarPerdidos(perdidos, entrada, largo, t.deltaDe(fase), indice);
    }
    fase += largo;
    fase -= fase >= ciclo_ ? ciclo_ : 0;
}

std::size_t TTraductor::TraducirLineasCrLf(std::string_view texto, char* destino, TAvance& avance) {
    return traducirLineas(texto, destino, avance, true);
}

std::size_t TTraductor::TraducirLineasLf(std::string_view texto, char* destino, TAvance& avance) {
    return traducirLineas(texto, destino, avance, false);
}

std::size_t TTraductor::traducirLineas(std::string_view texto, char* destino, TAvance& avance,
                                       bool crLf) {
    auto* salida = reinterpret_cast<std::uint8_t*>(destino);
    std::size_t escritos = 0;
    avance = {};
    // With a key that can fail, line by line only, so that a failure comes
    // exactly where a line-by-line run would have it.
    const bool puedeFallar = clave_.empty() || !tabla().invalidasAntes.empty();
    const Tabla* t = puedeFallar ? nullptr : &tabla();
    const detail::BreakKernel kernel =
        detail::bestBreakKernel(crLf ? detail::Breaks::crLf : detail::Breaks::lf);
    const auto* entrada = reinterpret_cast<const std::uint8_t*>(texto.data());
    std::size_t i = 0;
    while (i < texto.size()) {
        if (t != nullptr) {
            // A block at a time, breaks and all, until something needs its
            // line on its own: another break, a result of 0, or the first
            // lost character, which the line path places.
            const std::size_t largo = std::min(kBloque, texto.size() - i);
            const detail::BreakRun hecho = kernel(entrada + i, largo, t->deltaDe(fase_),
                                                  salida + escritos, primerPerdido_ == npos);
            const std::size_t caracteres = hecho.read - (crLf ? 2 : 1) * hecho.breaks;
            perdidos_ += hecho.lost;
            traducidos_ += caracteres;
            fase_ += caracteres;
            fase_ -= fase_ >= ciclo_ ? ciclo_ : 0;
            avance.saltos += hecho.breaks;
            escritos += hecho.written;
            i += hecho.read;
            if (hecho.read == largo) {
                continue;
            }
        }
        // One line the long way, from `i` to its break.
        const std::size_t fin = siguienteSalto(texto, i);
        traducirEn(texto.substr(i, fin - i), salida, escritos);
        i = fin;
        const bool esSuyo =
            fin < texto.size() && (crLf ? esParCrLf(texto, fin) : texto[fin] == '\n');
        if (!esSuyo) {
            break;
        }
        salida[escritos++] = '\r';
        salida[escritos++] = '\n';
        ++avance.saltos;
        i = fin + (crLf ? 2 : 1);
    }
    avance.leidos = i;
    return escritos;
}

void TTraductor::traducirEn(std::string_view linea, std::uint8_t* destino, std::size_t& escritos) {
    if (clave_.empty()) {
        // No run yet: the reference path says what happens (blanks pass,
        // anything else is a usage fault).
        for (const char c : linea) {
            const std::uint8_t r = TraducirCaracter(static_cast<std::uint8_t>(c));
            destino[escritos] = r;
            escritos += r != 0 ? 1 : 0;
        }
        return;
    }

    const Tabla& t = tabla();
    const auto* entrada = reinterpret_cast<const std::uint8_t*>(linea.data());
    // Whatever way this ends, the state stands at the next character to
    // translate.
    struct Cierre {
        std::size_t& faseFinal;
        std::size_t& traducidos;
        std::size_t fase;
        std::size_t leidos = 0;
        ~Cierre() {
            faseFinal = fase;
            traducidos += leidos;
        }
    } cierre{fase_, traducidos_, fase_};

    std::size_t& fase = cierre.fase;
    for (std::size_t i = 0; i < linea.size();) {
        const std::size_t largo = std::min(kBloque, linea.size() - i);
        if (!t.invalidaEntre(fase, fase + largo)) {
            desplazarBloque(t, entrada + i, largo, destino, escritos, fase, traducidos_ + i);
            i += largo;
            cierre.leidos = i;
            continue;
        }
        // A non-digit key character falls in this block: go byte by byte so
        // that it fails exactly where the reference path would.
        for (const std::size_t fin = i + largo; i < fin; ++i) {
            const std::uint8_t c = entrada[i];
            std::uint8_t r = c;
            if (c >= kPrimerDesplazado) {
                if (t.esInvalida(fase)) {
                    throw EClaveNoNumerica(clave_[fase % clave_.size()]);
                }
                r = static_cast<std::uint8_t>(c + *t.deltaDe(fase));
                if (r < kPrimerDesplazado) {
                    anotarPerdido(traducidos_ + i);
                }
            }
            destino[escritos] = r;
            escritos += r != 0 ? 1 : 0;
            fase = fase + 1 == ciclo_ ? 0 : fase + 1;
            cierre.leidos = i + 1;
        }
    }
}

void TTraductor::anotarPerdido(std::size_t indice) noexcept {
    ++perdidos_;
    if (primerPerdido_ == npos) {
        primerPerdido_ = indice;
    }
}

void TTraductor::anotarPerdidos(std::size_t cuantos, const std::uint8_t* bloque, std::size_t largo,
                                const std::uint8_t* delta, std::size_t indice) noexcept {
    perdidos_ += cuantos;
    if (primerPerdido_ != npos) {
        return;
    }
    // The kernel only counts; find the first one once per run.
    for (std::size_t k = 0; k < largo; ++k) {
        if (bloque[k] >= kPrimerDesplazado &&
            static_cast<std::uint8_t>(bloque[k] + delta[k]) < kPrimerDesplazado) {
            primerPerdido_ = indice + k;
            return;
        }
    }
}

} // namespace tarvex
