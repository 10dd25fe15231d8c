// What the memos' byte text costs at the sizes users open: the one pass
// that finds what a pane needs of a text (each kernel, both encodings),
// taking a whole file with its line index, typing into it, and finding
// lines.
#include "bench/TextoEspanol.h"
#include "core/Analisis.h"
#include "core/AnalisisNucleos.h"
#include "core/TextoEnBytes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using tarvex::core::TTextoEnBytes;

constexpr std::size_t kTamano = 128U << 20;

const std::string& texto() {
    static const std::string t = tarvex::bench::textoEspanol(kTamano);
    return t;
}

void TomarTexto(benchmark::State& state) {
    texto(); // made once, outside the timing
    for (auto _ : state) {
        TTextoEnBytes t(texto());
        benchmark::DoNotOptimize(t.lineas());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texto().size()));
}
BENCHMARK(TomarTexto)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same Spanish with each letter beyond ASCII as its two UTF-8 bytes.
const std::string& textoUtf8() {
    static const std::string t = tarvex::bench::comoUtf8(texto());
    return t;
}

// Arguments: the kernel (0 portable, then the vector ones this processor
// runs) and whether the text is UTF-8.
void Analizar(benchmark::State& state) {
    namespace detail = tarvex::core::detail;
    const auto nucleos = detail::analisisDisponibles();
    const auto cual = static_cast<std::size_t>(state.range(0));
    if (cual >= nucleos.size()) {
        state.SkipWithError("this processor has no such kernel");
        return;
    }
    const std::string& t = state.range(1) != 0 ? textoUtf8() : texto();
    state.SetLabel(nucleos[cual].nombre);
    for (auto _ : state) {
        // In stretches as the pass gives them, so that the line feeds'
        // room stays in the cache.
        detail::TEstadoDeAnalisis e;
        e.cero = tarvex::core::THechos::kNinguno;
        e.finDeArchivo = tarvex::core::THechos::kNinguno;
        const auto* p = reinterpret_cast<const std::uint8_t*>(t.data());
        std::size_t lineas = 0;
        constexpr std::size_t kTramo = 64 << 10;
        std::vector<std::uint32_t> tramo(kTramo);
        for (std::size_t i = 0; i < t.size(); i += kTramo) {
            lineas += nucleos[cual].analizar(p, i, std::min(t.size(), i + kTramo), t.size(),
                                             tramo.data(), e);
        }
        benchmark::DoNotOptimize(lineas);
        benchmark::DoNotOptimize(e);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}
BENCHMARK(Analizar)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"kernel", "utf8"})
    ->Unit(benchmark::kMillisecond);

// A keystroke: one byte in at the caret, which wanders a little; every so
// often the caret jumps to another place in the text (arg: how often).
void Teclear(benchmark::State& state) {
    TTextoEnBytes t(texto());
    std::mt19937 rng(3);
    std::size_t caret = t.size() / 2;
    std::int64_t n = 0;
    for (auto _ : state) {
        if (++n % state.range(0) == 0) {
            caret = rng() % t.size();
        }
        t.insertar(caret, "x");
        ++caret;
    }
}
BENCHMARK(Teclear)->Arg(1)->Arg(100)->Arg(1 << 30);

void LineaDe(benchmark::State& state) {
    TTextoEnBytes t(texto());
    t.insertar(t.size() / 2, "x"); // the line index split in the middle
    std::mt19937 rng(4);
    for (auto _ : state) {
        const std::size_t linea = t.lineaDe(rng() % t.size());
        benchmark::DoNotOptimize(t.inicioDeLinea(linea));
    }
}
BENCHMARK(LineaDe);

} // namespace

BENCHMARK_MAIN();
