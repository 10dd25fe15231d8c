// The vector kernel of the pass over a text, written once for a vector of
// TARVEX_ANCHO bytes: built with 16 (SSE2, which every x86-64 processor
// has) and with 32 (AVX2, compiled with its own target flags). The text goes
// 64 bytes at a time: their LFs, CRs and bytes beyond ASCII become bit masks,
// so that whether every break is a CR LF pair is two shifts and a test, the
// bytes beyond ASCII are counted by summing their top bits, and only the
// line feeds (and any byte 0 or 26) are looked at one by one. With AVX2 the
// UTF-8 check is vectorised too, by the table lookups of Keiser and Lemire
// ("Validating UTF-8 in less than one instruction per byte", 2021); with
// SSE2, which has no byte shuffle, each character beyond ASCII is checked
// on its own. Nothing inline from the standard library is used here, so
// that no AVX2 copy of it can stand in for the one the rest of the program
// calls.
#include "core/AnalisisNucleos.h"
#include "simd/AnchoX86.h"

#if TARVEX_ANCHO == 32
#include "core/Utf8Avx2.h"
#endif

namespace tarvex::core::detail::TARVEX_ESPACIO {
namespace {

using simd::TARVEX_ESPACIO::TVector;
using TRegistro = TVector::TRegistro;

#if TARVEX_ANCHO == 32
// Adds to `suma`'s four 64-bit lanes how many bytes of `v` are beyond ASCII.
TRegistro sumarAltos(TRegistro suma, TRegistro v) {
    const TRegistro altos = _mm256_and_si256(_mm256_srli_epi16(v, 7), TVector::todos(1));
    return _mm256_add_epi64(suma, _mm256_sad_epu8(altos, TVector::cero()));
}
std::size_t total(TRegistro suma) {
    alignas(32) std::uint64_t carriles[4];
    _mm256_store_si256(reinterpret_cast<TRegistro*>(carriles), suma);
    return static_cast<std::size_t>(carriles[0] + carriles[1] + carriles[2] + carriles[3]);
}
#else
TRegistro sumarAltos(TRegistro suma, TRegistro v) {
    const TRegistro altos = _mm_and_si128(_mm_srli_epi16(v, 7), TVector::todos(1));
    return _mm_add_epi64(suma, _mm_sad_epu8(altos, TVector::cero()));
}
std::size_t total(TRegistro suma) {
    alignas(16) std::uint64_t carriles[2];
    _mm_store_si128(reinterpret_cast<TRegistro*>(carriles), suma);
    return static_cast<std::size_t>(carriles[0] + carriles[1]);
}
#endif

// A vector's bytes that `cuales` marks, as bits from `corrido` on.
std::uint64_t bits(TRegistro cuales, unsigned corrido) {
    return std::uint64_t{TVector::mascara(cuales)} << corrido;
}

constexpr std::size_t kAncho = TVector::kAncho;
constexpr std::size_t kTramo = 64;
constexpr std::size_t kPorTramo = kTramo / kAncho;

#if TARVEX_ANCHO == 32
using TValidador = TValidadorUtf8;
#else
// Without a byte shuffle, each character beyond ASCII on its own.
class TValidador {
public:
    TValidador(const std::uint8_t* /*texto*/, std::size_t /*desde*/,
               const TEstadoDeAnalisis& /*e*/) {}
    static void mirar(const std::uint8_t* texto, std::size_t i, const TRegistro* /*v*/,
                      std::uint64_t altos, std::size_t leidos, TEstadoDeAnalisis& e) {
        for (; altos != 0 && e.utf8; altos &= altos - 1) {
            validarEn(texto, i + static_cast<unsigned>(__builtin_ctzll(altos)), leidos, e);
        }
    }
    static void terminar(const std::uint8_t* /*texto*/, std::size_t /*desde*/, std::size_t /*i*/,
                         std::size_t /*leidos*/, TEstadoDeAnalisis& /*e*/) {}
};
#endif

// The masks of one stretch of 64 bytes, a bit per byte.
struct TMascaras {
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    std::uint64_t raros = 0; // a byte 0 or 26
    std::uint64_t altos = 0;
};

std::size_t analizar(const std::uint8_t* texto, std::size_t desde, std::size_t hasta,
                     std::size_t leidos, std::uint32_t* saltos, TEstadoDeAnalisis& e) {
    std::size_t n = 0;
    std::size_t i = desde;
    const TRegistro lf = TVector::todos('\n');
    const TRegistro cr = TVector::todos('\r');
    const TRegistro nulo = TVector::todos('\0');
    const TRegistro fin = TVector::todos('\x1A');
    TRegistro suma = TVector::cero();
    TValidador utf8(texto, desde, e);
    // Whether the byte before the stretch is a CR, for its LF.
    std::uint64_t crAntes = desde > 0 && texto[desde - 1] == '\r' ? 1 : 0;
    for (; i + kTramo <= hasta; i += kTramo) {
        TMascaras m;
        TRegistro v[kPorTramo];
        for (std::size_t k = 0; k < kPorTramo; ++k) {
            v[k] = TVector::cargar(texto + i + k * kAncho);
            suma = sumarAltos(suma, v[k]);
            const auto corrido = static_cast<unsigned>(k * kAncho);
            m.lf |= bits(TVector::igual(v[k], lf), corrido);
            m.cr |= bits(TVector::igual(v[k], cr), corrido);
            m.raros |=
                bits(TVector::o(TVector::igual(v[k], nulo), TVector::igual(v[k], fin)), corrido);
            m.altos |= bits(v[k], corrido);
        }
        // An LF with no CR before it, or a CR with no LF after it.
        const std::uint64_t lfDespues =
            i + kTramo < leidos && texto[i + kTramo] == '\n' ? std::uint64_t{1} << 63 : 0;
        if ((m.lf & ~((m.cr << 1) | crAntes)) != 0 || (m.cr & ~((m.lf >> 1) | lfDespues)) != 0) {
            e.soloPares = false;
        }
        crAntes = m.cr >> 63;
        for (std::uint64_t s = m.lf; s != 0; s &= s - 1) {
            saltos[n++] = static_cast<std::uint32_t>(i + static_cast<unsigned>(__builtin_ctzll(s)));
        }
        for (std::uint64_t r = m.raros; r != 0; r &= r - 1) {
            const std::size_t donde = i + static_cast<unsigned>(__builtin_ctzll(r));
            std::size_t& primero = texto[donde] == 0 ? e.cero : e.finDeArchivo;
            primero = primero < donde ? primero : donde;
        }
        utf8.mirar(texto, i, v, m.altos, leidos, e);
    }
    utf8.terminar(texto, desde, i, leidos, e);
    e.altos += total(suma);
    return n + analizarBytes(texto, i, hasta, leidos, saltos + n, e);
}

} // namespace

const TNucleoDeAnalisis kAnalisis{TARVEX_NOMBRE, analizar};

} // namespace tarvex::core::detail::TARVEX_ESPACIO
