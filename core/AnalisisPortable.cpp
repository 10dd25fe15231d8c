// The portable kernel of the pass over a text: a byte at a time. It is the
// one every other is checked against, and the one a processor without a
// vector set of ours runs.
#include "AnalisisNucleos.h"

namespace tarvex::core::detail::portable {
namespace {

std::size_t analizar(const std::uint8_t* texto, std::size_t desde, std::size_t hasta,
                     std::size_t leidos, std::uint32_t* saltos, TEstadoDeAnalisis& e) {
    std::size_t n = 0;
    for (std::size_t i = desde; i < hasta; ++i) {
        if (texto[i] >= 0x80) {
            ++e.altos;
            validarEn(texto, i, leidos, e);
        } else {
            n += anotarByte(texto, i, leidos, saltos + n, e);
        }
    }
    return n;
}

} // namespace

const TNucleoDeAnalisis kAnalisis{"portable", analizar};

} // namespace tarvex::core::detail::portable
