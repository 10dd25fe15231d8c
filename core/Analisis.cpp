#include "core/Analisis.h"

#include "core/AnalisisNucleos.h"
#include "core/Sistema.h"
#include "simd/Juegos.h"

#include <algorithm>
#include <array>

namespace tarvex::core {
namespace detail {

std::span<const TNucleoDeAnalisis> analisisDisponibles() noexcept {
    static const std::array kTodos{portable::kAnalisis,
#ifdef TARVEX_X86
                                   sse2::kAnalisis, avx2::kAnalisis
#endif
    };
    return std::span<const TNucleoDeAnalisis>(kTodos).first(simd::juegosQueCorre());
}

const TNucleoDeAnalisis& analisis() noexcept {
    return analisisDisponibles().back();
}

} // namespace detail

namespace {

// The stretch a kernel looks at in one call, and its room for line feeds.
constexpr std::size_t kBloque = std::size_t{64} << 10;
// Bytes a later one may still change: a CR's LF, the rest of a character.
constexpr std::size_t kPendientes = 4;

} // namespace

TAnalisis::TAnalisis(std::size_t previsto) : previsto_(previsto), bloque_(kBloque) {}

void TAnalisis::mirar(const char* texto, std::size_t hasta, std::size_t leidos) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(texto);
    detail::TEstadoDeAnalisis e;
    e.altos = hechos_.altos;
    e.cero = hechos_.cero;
    e.finDeArchivo = hechos_.finDeArchivo;
    e.validado = validado_;
    e.soloPares = hechos_.soloPares;
    e.utf8 = hechos_.utf8;
    const detail::TAnalizar analizar = detail::analisis().analizar;
    while (visto_ < hasta) {
        const std::size_t tramo = std::min(kBloque, hasta - visto_);
        const std::size_t n = analizar(bytes, visto_, visto_ + tramo, leidos, bloque_.data(), e);
        std::vector<std::uint32_t>& saltos = hechos_.saltos;
        if (saltos.size() + n > saltos.capacity() && previsto_ > visto_ + tramo) {
            // As many lines as the text so far has for its size, and a
            // tenth more.
            const double porByte =
                static_cast<double>(saltos.size() + n) / static_cast<double>(visto_ + tramo);
            saltos.reserve(std::max(
                saltos.capacity() * 2,
                static_cast<std::size_t>(porByte * 1.1 * static_cast<double>(previsto_)) + n));
            // The index of a big text is megabytes too, fresh memory each
            // of whose small pages would cost a fault.
            sistema::pedirPaginasGrandes(saltos.data() + saltos.size(),
                                         (saltos.capacity() - saltos.size()) *
                                             sizeof(std::uint32_t));
        }
        hechos_.saltos.insert(hechos_.saltos.end(), bloque_.begin(), bloque_.begin() + n);
        visto_ += tramo;
    }
    hechos_.altos = e.altos;
    hechos_.cero = e.cero;
    hechos_.finDeArchivo = e.finDeArchivo;
    validado_ = e.validado;
    hechos_.soloPares = e.soloPares;
    hechos_.utf8 = e.utf8;
}

void TAnalisis::agregar(const char* texto, std::size_t leidos) {
    if (leidos > visto_ + kPendientes) {
        mirar(texto, leidos - kPendientes, leidos);
    }
}

THechos TAnalisis::terminar(const char* texto, std::size_t total) {
    mirar(texto, total, total);
    THechos hechos = std::move(hechos_);
    hechos_ = THechos();
    visto_ = 0;
    validado_ = 0;
    return hechos;
}

THechos analizar(std::string_view texto) {
    TAnalisis analisis;
    return analisis.terminar(texto.data(), texto.size());
}

} // namespace tarvex::core
