// Many small files at once: a thousand letters of 4 KiB through tarvex-cli
// beside one 4 MiB text through it, beside writing the same thousand files
// with a sync each and nothing else (what creating the files costs), and
// beside gzip -1 and ccrypt on the same folder. Every run starts a process,
// as a user's does; the results are written beside their sources.
#include "bench/Proceso.h"
#include "bench/TextoEspanol.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarvex::bench::ejecutar;

constexpr int kCartas = 1000;
constexpr std::size_t kCarta = 4096;

const fs::path& carpeta() {
    static const fs::path c = [] {
        const fs::path r = fs::temp_directory_path() / "tarvex-lote-bench";
        fs::remove_all(r);
        fs::create_directories(r / "cartas");
        const std::string carta = tarvex::bench::textoEspanol(kCarta);
        for (int i = 0; i < kCartas; ++i) {
            std::ofstream(r / "cartas" / ("carta-" + std::to_string(i) + ".txt"), std::ios::binary)
                << carta;
        }
        std::ofstream(r / "grande.txt", std::ios::binary)
            << tarvex::bench::textoEspanol(kCarta * kCartas);
        return r;
    }();
    return c;
}

// `orden` followed by the thousand letters' names, each with `sufijo`.
std::vector<std::string> conLasCartas(std::vector<std::string> orden,
                                      const std::string& sufijo = "") {
    for (int i = 0; i < kCartas; ++i) {
        orden.push_back(
            (carpeta() / "cartas" / ("carta-" + std::to_string(i) + ".txt" + sufijo)).string());
    }
    return orden;
}

void medir(benchmark::State& state, const std::vector<std::string>& argumentos) {
    const tarvex::bench::Medida m = ejecutar(argumentos);
    if (m.codigo != 0) {
        state.SkipWithError((argumentos.front() + " failed").c_str());
    }
    state.SetIterationTime(m.segundos);
}

void terminar(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kCarta * kCartas);
}

// Each of the benchmark's runs one run of `argumentos`.
void medirCadaVez(benchmark::State& state, const std::vector<std::string>& argumentos) {
    for (auto _ : state) {
        medir(state, argumentos);
    }
    terminar(state);
}

void TarvexCliMilCartas(benchmark::State& state) {
    medirCadaVez(state, conLasCartas({TARVEX_CLI, "--key-env", "TARVEX_BENCH_CLAVE", "--replace"}));
}
BENCHMARK(TarvexCliMilCartas)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void TarvexCliUnTextoDe4MiB(benchmark::State& state) {
    medirCadaVez(state, {TARVEX_CLI, "--key-env", "TARVEX_BENCH_CLAVE", "--beside", "--replace",
                         (carpeta() / "grande.txt").string()});
}
BENCHMARK(TarvexCliUnTextoDe4MiB)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The thousand files written and synced one after another, in this
// process: the floor that creating them puts under any tool that keeps
// them safe.
void CrearMilArchivosSincronizados(benchmark::State& state) {
    const std::string carta = tarvex::bench::textoEspanol(kCarta);
    const fs::path destino = carpeta() / "creados";
    fs::create_directories(destino);
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < kCartas; ++i) {
            const std::string nombre = (destino / ("c-" + std::to_string(i))).string();
            const int d = ::open(nombre.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            (void)!::write(d, carta.data(), carta.size());
            ::fdatasync(d);
            ::close(d);
        }
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - inicio;
        state.SetIterationTime(t.count());
    }
    terminar(state);
}
BENCHMARK(CrearMilArchivosSincronizados)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void GzipRapidoMilCartas(benchmark::State& state) {
    medirCadaVez(state, conLasCartas({"gzip", "-1", "-k", "-f"}));
}
BENCHMARK(GzipRapidoMilCartas)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// ccrypt replaces each file by its result; each run is undone, untimed,
// for the next.
void CcryptMilCartas(benchmark::State& state) {
    const std::vector<std::string> cifrar =
        conLasCartas({"ccrypt", "-e", "-f", "-E", "TARVEX_BENCH_CLAVE"});
    const std::vector<std::string> descifrar =
        conLasCartas({"ccrypt", "-d", "-f", "-E", "TARVEX_BENCH_CLAVE"}, ".cpt");
    for (auto _ : state) {
        medir(state, cifrar);
        ejecutar(descifrar);
    }
    terminar(state);
}
BENCHMARK(CcryptMilCartas)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
