// The portable kernel of the pass over a text: a byte at a time. It is the
// one every other is checked against, and the one a processor without a
// vector set of ours runs.
#include "core/AnalisisNucleos.h"

namespace tarvex::core::detail::portable {
namespace {

std::size_t analizar(const std::uint8_t* texto, std::size_t desde, std::size_t hasta,
                     std::size_t leidos, std::uint32_t* saltos, TEstadoDeAnalisis& e) {
    return analizarBytes(texto, desde, hasta, leidos, saltos, e);
}

} // namespace

const TNucleoDeAnalisis kAnalisis{"portable", analizar};

} // namespace tarvex::core::detail::portable
