// tarvex-cli on a 128 MiB text beside GNU tr with a full 256-byte map on the
// same file: throughput and the peak memory of each process.
#include "bench/Proceso.h"
#include "bench/TextoEspanol.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTamano = 128U << 20;

std::string temporal(const char* nombre) {
    return (std::filesystem::temp_directory_path() / nombre).string();
}

// The same text with its lines ended by CR LF (as the window saves) or by
// LF alone (as most Linux text is).
const std::string& entrada(bool soloLf) {
    static const std::string conCrLf = [] {
        const std::string r = temporal("tarvex-cli-bench-128MiB.txt");
        std::ofstream(r, std::ios::binary) << tarvex::bench::textoEspanol(kTamano);
        return r;
    }();
    static const std::string conLf = [] {
        const std::string r = temporal("tarvex-cli-bench-128MiB-lf.txt");
        std::ofstream(r, std::ios::binary) << tarvex::bench::textoEspanol(kTamano, "\n");
        return r;
    }();
    return soloLf ? conLf : conCrLf;
}

using tarvex::bench::ejecutar;
using tarvex::bench::Medida;

void informar(benchmark::State& state, const Medida& m) {
    state.SetIterationTime(m.segundos);
    state.counters["peak_MiB"] = std::max(state.counters["peak_MiB"].value, m.picoMiB);
}

// Where the output goes: /dev/null (the translation alone), a new file
// through standard output (as tr writes it), or, for tarvex-cli, a file
// through -o, replaced atomically and synced to disk before it is.
enum Destino { kNulo = 0, kArchivo = 1, kArchivoAtomico = 2 };

void TarvexCli(benchmark::State& state) {
    const std::string& archivo = entrada(state.range(0) != 0);
    const auto destino = static_cast<Destino>(state.range(1));
    for (auto _ : state) {
        std::vector<std::string> argumentos = {TARVEX_CLI, "--key-env", "TARVEX_BENCH_CLAVE"};
        if (destino == kArchivoAtomico) {
            argumentos.insert(argumentos.end(), {"-o", temporal("tarvex-cli-bench.cod")});
        }
        argumentos.push_back(archivo);
        const std::string salida =
            destino == kArchivo ? temporal("tarvex-cli-bench.cod") : std::string("/dev/null");
        informar(state, ejecutar(argumentos, "/dev/null", salida));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTamano));
}
BENCHMARK(TarvexCli)
    ->ArgNames({"lf", "to"})
    ->ArgsProduct({{0, 1}, {kNulo, kArchivo, kArchivoAtomico}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void TrConMapaCompleto(benchmark::State& state) {
    const std::string& archivo = entrada(state.range(0) != 0);
    const std::string salida =
        state.range(1) == kArchivo ? temporal("tarvex-cli-bench.tr") : std::string("/dev/null");
    for (auto _ : state) {
        informar(state, ejecutar({"tr", "\\000-\\377", "\\001-\\377\\000"}, archivo, salida));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTamano));
}
BENCHMARK(TrConMapaCompleto)
    ->ArgNames({"lf", "to"})
    ->ArgsProduct({{0, 1}, {kNulo, kArchivo}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
