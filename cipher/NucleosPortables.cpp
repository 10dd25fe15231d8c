// The kernels in plain C++, for any processor; the vector ones must give
// exactly what these give.
#include "cipher/Nucleos.h"
#include "cipher/Traductor.h"

namespace tarvex::cipher::detail::portable {
namespace {

constexpr std::size_t kGrupo = 32;

std::size_t desplazar(const std::uint8_t* entrada, std::size_t largo, const std::uint8_t* delta,
                      std::uint8_t* salida, std::size_t* perdidos) {
    std::size_t escritos = 0;
    std::size_t bajo = 0;
    for (std::size_t i = 0; i < largo; ++i) {
        const std::uint8_t c = entrada[i];
        const bool desplazado = seDesplaza(c);
        const auto r = static_cast<std::uint8_t>(c + (desplazado ? delta[i] : 0));
        salida[escritos] = r;
        escritos += r != kQuitado ? 1 : 0;
        bajo += desplazado && esPerdido(r) ? 1 : 0;
    }
    *perdidos += bajo;
    return escritos;
}

// Group by group as the vector kernels go, so that each stops at a group's
// edge as they do.
template <bool crLf>
TTramo saltos(const std::uint8_t* entrada, std::size_t largo, const std::uint8_t* delta,
              std::uint8_t* salida, bool pararEnPerdido) {
    TTramo tramo;
    std::size_t fase = 0;     // bytes outside breaks so far
    bool crPendiente = false; // the last group done ended in a CR
    for (std::size_t i = 0; i + kGrupo <= largo; i += kGrupo) {
        bool pendiente = crPendiente;
        std::size_t faseDelGrupo = fase;
        std::size_t escritos = tramo.escritos;
        std::size_t saltosDelGrupo = 0;
        std::size_t perdidos = 0;
        bool bien = true;
        for (std::size_t k = i; k < i + kGrupo && bien; ++k) {
            const std::uint8_t c = entrada[k];
            if constexpr (crLf) {
                bien = pendiente == (c == '\n'); // an LF right after every CR and nowhere else
                pendiente = c == '\r';
            } else {
                bien = c != '\r';
                if (c == '\n') {
                    salida[escritos++] = '\r';
                }
            }
            if (c == '\r' || c == '\n') {
                salida[escritos++] = c;
                saltosDelGrupo += c == '\n' ? 1 : 0;
                continue;
            }
            const bool desplazado = seDesplaza(c);
            const auto r = static_cast<std::uint8_t>(c + (desplazado ? delta[faseDelGrupo] : 0));
            salida[escritos++] = r;
            ++faseDelGrupo;
            perdidos += desplazado && esPerdido(r) ? 1 : 0;
            bien = bien && r != kQuitado;
        }
        if (!bien || (pararEnPerdido && perdidos != 0)) {
            break;
        }
        fase = faseDelGrupo;
        crPendiente = pendiente;
        tramo.leidos = i + kGrupo;
        tramo.escritos = escritos;
        tramo.saltos += saltosDelGrupo;
        tramo.perdidos += perdidos;
    }
    if (crPendiente) {
        --tramo.leidos;
        --tramo.escritos;
    }
    return tramo;
}

std::size_t buscarSalto(const std::uint8_t* texto, std::size_t largo) {
    std::size_t i = 0;
    while (i < largo && texto[i] != '\r' && texto[i] != '\n') {
        ++i;
    }
    return i;
}

} // namespace

const TNucleos kNucleos{"portable", kGrupo, desplazar, saltos<true>, saltos<false>, buscarSalto};

} // namespace tarvex::cipher::detail::portable
