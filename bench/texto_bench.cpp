// What the memos' byte text costs at the sizes users open: taking a whole
// file with its line index, typing into it, and finding lines.
#include "TextoEnBytes.h"
#include "TextoEspanol.h"

#include <benchmark/benchmark.h>

#include <random>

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
