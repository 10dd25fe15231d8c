// The vector kernels of x86-64, written once for a vector of TARVEX_ANCHO
// bytes: built with 16 (SSE2, which every x86-64 processor has) and with 32
// (AVX2, compiled with its own target flags). Nothing inline from the
// standard library is used here, so that no AVX2 copy of it can stand in for
// the one the rest of the program calls.
#include "cipher/Nucleos.h"
#include "cipher/Traductor.h"
#include "simd/AnchoX86.h"

namespace tarvex::cipher::detail::TARVEX_ESPACIO {
namespace {

using simd::TARVEX_ESPACIO::TVector;
using TRegistro = TVector::TRegistro;
constexpr std::size_t kAncho = TVector::kAncho;

unsigned contar(unsigned mascara) {
    return static_cast<unsigned>(__builtin_popcount(mascara));
}

// The results of one vector of characters under its deltas, with the lanes
// that are perdidos and quitados.
struct TGrupo {
    TRegistro resultado;
    unsigned perdidos;
    unsigned quitados;
};

TGrupo desplazarGrupo(TRegistro c, TRegistro d) {
    const TRegistro umbral = TVector::todos(static_cast<char>(kPrimerDesplazado));
    const TRegistro desplazado = TVector::igual(TVector::maximo(c, umbral), c);
    const TRegistro r = TVector::sumar(c, TVector::y(d, desplazado));
    const TRegistro alto = TVector::igual(TVector::maximo(r, umbral), r);
    return {r, TVector::mascara(TVector::yNo(alto, desplazado)),
            TVector::mascara(TVector::igual(r, TVector::todos(static_cast<char>(kQuitado))))};
}

// A vector's results were stored whole at `salida`; squeeze out its quitados.
std::size_t sinQuitados(std::uint8_t* salida) {
    std::size_t quedan = 0;
    for (std::size_t k = 0; k < kAncho; ++k) {
        salida[quedan] = salida[k];
        quedan += salida[k] != kQuitado ? 1 : 0;
    }
    return quedan;
}

std::size_t desplazar(const std::uint8_t* entrada, std::size_t largo, const std::uint8_t* delta,
                      std::uint8_t* salida, std::size_t* perdidos) {
    std::size_t escritos = 0;
    // Counted here, not through `perdidos`, which may alias `salida`.
    std::size_t bajo = 0;
    std::size_t i = 0;
    for (; i + kAncho <= largo; i += kAncho) {
        const TGrupo g = desplazarGrupo(TVector::cargar(entrada + i), TVector::cargar(delta + i));
        bajo += contar(g.perdidos);
        // Nothing written so far is ahead of what was read, so the store
        // stays inside the `largo` bytes of `salida`.
        TVector::guardar(salida + escritos, g.resultado);
        escritos += g.quitados == 0 ? kAncho : sinQuitados(salida + escritos);
    }
    if (i < largo && largo >= kAncho && escritos == i) {
        // Nothing left out so far: redo the last vector's worth as one
        // vector and store it over the results it shares with the loop,
        // which are the same bytes.
        const std::size_t s = largo - kAncho;
        const TGrupo g = desplazarGrupo(TVector::cargar(entrada + s), TVector::cargar(delta + s));
        if ((g.quitados >> (i - s)) == 0) {
            TVector::guardar(salida + s, g.resultado);
            *perdidos += bajo + contar(g.perdidos >> (i - s));
            return largo;
        }
    }
    *perdidos += bajo;
    // The rest, shorter than a vector, by the next narrower kernel.
#if TARVEX_ANCHO == 32
    const TDesplazar resto = sse2::kNucleos.desplazar;
#else
    const TDesplazar resto = portable::kNucleos.desplazar;
#endif
    return escritos + resto(entrada + i, largo - i, delta + i, salida + escritos, perdidos);
}

// One group's results. Its deltas start at `en`; past each LF (bit k of
// `lfs`) they start `paso` bytes further back. Lines are longer than a group
// as a rule, so the first LF is done without a branch (the last lane stands
// in for none: no lane is past it) and any further ones in a loop seldom
// entered.
TGrupo grupoConSaltos(TRegistro c, unsigned lfs, const std::uint8_t* en, std::size_t paso) {
    const TRegistro carriles = TVector::carriles();
    const std::uint8_t* despues = en - paso;
    const auto primero = static_cast<char>(__builtin_ctz(lfs | TVector::kUltimoCarril));
    TRegistro d = TVector::elegir(TVector::cargar(en), TVector::cargar(despues),
                                  TVector::mayor(carriles, TVector::todos(primero)));
    for (unsigned resto = lfs & (lfs - 1); resto != 0; resto &= resto - 1) {
        despues -= paso;
        const TRegistro pasado =
            TVector::mayor(carriles, TVector::todos(static_cast<char>(__builtin_ctz(resto))));
        d = TVector::elegir(d, TVector::cargar(despues), pasado);
    }
    return desplazarGrupo(c, d);
}

unsigned carrilesIguales(TRegistro c, char valor) {
    return TVector::mascara(TVector::igual(c, TVector::todos(valor)));
}

TTramo crLf(const std::uint8_t* entrada, std::size_t largo, const std::uint8_t* delta,
            std::uint8_t* salida, bool pararEnPerdido) {
    TTramo tramo;
    std::size_t desfase = 0; // the group at i takes its deltas from i - 2 * (pairs before it)
    unsigned arrastre = 0;   // the last group done ended in a CR
    std::size_t i = 0;
    for (; i + kAncho <= largo; i += kAncho) {
        const TRegistro c = TVector::cargar(entrada + i);
        const unsigned crs = carrilesIguales(c, '\r');
        const unsigned lfs = carrilesIguales(c, '\n');
        if (lfs !=
            (((crs << 1) | arrastre) & (TVector::kUltimoCarril | (TVector::kUltimoCarril - 1)))) {
            break; // an LF right after every CR and nowhere else
        }
        const TGrupo g = grupoConSaltos(c, lfs, delta + desfase, 2);
        if (g.quitados != 0 || (pararEnPerdido && g.perdidos != 0)) {
            break;
        }
        TVector::guardar(salida + i, g.resultado);
        const std::size_t pares = contar(lfs);
        tramo.perdidos += contar(g.perdidos);
        tramo.saltos += pares;
        desfase += kAncho - 2 * pares;
        arrastre = crs >> (kAncho - 1);
    }
    tramo.leidos = i - arrastre;
    tramo.escritos = tramo.leidos;
    return tramo;
}

TTramo lf(const std::uint8_t* entrada, std::size_t largo, const std::uint8_t* delta,
          std::uint8_t* salida, bool pararEnPerdido) {
    const TRegistro carriles = TVector::carriles();
    TTramo tramo;
    std::size_t desfase = 0; // the group at i takes its deltas from i - (LFs before it)
    std::size_t i = 0;
    for (; i + kAncho <= largo; i += kAncho) {
        const TRegistro c = TVector::cargar(entrada + i);
        const unsigned lfs = carrilesIguales(c, '\n');
        if (carrilesIguales(c, '\r') != 0) {
            break;
        }
        const TGrupo g = grupoConSaltos(c, lfs, delta + desfase, 1);
        if (g.quitados != 0 || (pararEnPerdido && g.perdidos != 0)) {
            break;
        }
        std::uint8_t* a = salida + tramo.escritos;
        if ((lfs & (lfs - 1)) == 0) {
            // No LF or one, at lane k (the width for none): the lanes from k
            // on move up one byte and a CR goes in at k.
            const auto k = static_cast<char>(lfs == 0 ? kAncho : __builtin_ctz(lfs));
            TRegistro v = TVector::elegir(g.resultado, TVector::subir(g.resultado),
                                          TVector::mayor(carriles, TVector::todos(k)));
            v = TVector::elegir(v, TVector::todos('\r'),
                                TVector::igual(carriles, TVector::todos(k)));
            TVector::guardar(a, v);
            a[kAncho] = TVector::ultimo(g.resultado);
            tramo.escritos += kAncho + (lfs != 0 ? 1 : 0);
        } else {
            alignas(32) std::uint8_t r[kAncho];
            TVector::guardar(r, g.resultado);
            for (const std::uint8_t b : r) {
                if (b == '\n') {
                    *a++ = '\r';
                }
                *a++ = b;
            }
            tramo.escritos = static_cast<std::size_t>(a - salida);
        }
        const std::size_t lineas = contar(lfs);
        tramo.perdidos += contar(g.perdidos);
        tramo.saltos += lineas;
        desfase += kAncho - lineas;
    }
    tramo.leidos = i;
    return tramo;
}

std::size_t buscarSalto(const std::uint8_t* texto, std::size_t largo) {
    std::size_t i = 0;
    for (; i + kAncho <= largo; i += kAncho) {
        const TRegistro v = TVector::cargar(texto + i);
        const unsigned saltos = carrilesIguales(v, '\r') | carrilesIguales(v, '\n');
        if (saltos != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(saltos));
        }
    }
    while (i < largo && texto[i] != '\r' && texto[i] != '\n') {
        ++i;
    }
    return i;
}

} // namespace

const TNucleos kNucleos{TARVEX_NOMBRE, kAncho, desplazar, crLf, lf, buscarSalto};

} // namespace tarvex::cipher::detail::TARVEX_ESPACIO
