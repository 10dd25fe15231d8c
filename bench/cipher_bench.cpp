// Throughput of whole-line translation over realistic Spanish text, beside
// a plain memcpy of the same bytes.
#include "bench/TextoEspanol.h"
#include "cipher/Traductor.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kTamano = 64U << 20;

struct Texto {
    std::string bytes;                    // lines separated by CRLF
    std::vector<std::string_view> lineas; // into `bytes`, without the breaks
};

const Texto& texto() {
    static const Texto t = [] {
        Texto t;
        t.bytes = tarvex::bench::textoEspanol(kTamano);
        std::string_view resto(t.bytes);
        for (std::size_t fin; (fin = resto.find("\r\n")) != std::string_view::npos;) {
            t.lineas.push_back(resto.substr(0, fin));
            resto.remove_prefix(fin + 2);
        }
        return t;
    }();
    return t;
}

// A key of `digitos` digits, none of them 0.
std::string claveDe(std::int64_t digitos) {
    std::string clave;
    for (std::int64_t i = 0; i < digitos; ++i) {
        clave.push_back(static_cast<char>('1' + i * 7 % 9));
    }
    return clave;
}

void TraducirLinea(benchmark::State& state) {
    const Texto& t = texto();
    const std::string clave = claveDe(state.range(0));
    tarvex::cipher::TTraductor traductor;
    std::string salida;
    salida.reserve(t.bytes.size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        salida.clear();
        traductor.Iniciar(clave, tarvex::cipher::TModo::moResta);
        for (const std::string_view linea : t.lineas) {
            traductor.TraducirLinea(linea, salida);
            bytes += linea.size();
        }
        benchmark::DoNotOptimize(salida.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(TraducirLinea)->ArgName("digits")->Arg(1)->Arg(5)->Arg(64)->Unit(benchmark::kMillisecond);

// Whole texts in one call, breaks and all, as the window and the
// command-line tool hand them over: CR LF lines, or LF lines that gain a CR
// each.
void TraducirTexto(benchmark::State& state) {
    static const std::string conLf = tarvex::bench::textoEspanol(kTamano, "\n");
    const bool soloLf = state.range(0) != 0;
    const std::string& bytes = soloLf ? conLf : texto().bytes;
    tarvex::cipher::TTraductor traductor;
    std::string salida(2 * bytes.size() + 2, '\0');
    for (auto _ : state) {
        traductor.Iniciar(claveDe(5), tarvex::cipher::TModo::moResta);
        const auto hecho = traductor.traducirTrozo(bytes, salida.data(), salida.size());
        benchmark::DoNotOptimize(traductor.terminarTexto(salida.data() + hecho.escritos));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(TraducirTexto)->ArgName("lf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Memcpy(benchmark::State& state) {
    const Texto& t = texto();
    std::string copia(t.bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copia.data(), t.bytes.data(), t.bytes.size());
        benchmark::DoNotOptimize(copia.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.bytes.size()));
}
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
