// Throughput of whole-line translation over realistic Spanish text, beside
// a plain memcpy of the same bytes.
#include "Traductor.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kTamano = 64U << 20;

struct Texto {
    std::string bytes;                    // lines separated by CRLF
    std::vector<std::string_view> lineas; // into `bytes`, without the breaks
};

// Spanish words in Windows-1252, with an accented letter, "ñ" or an
// inverted mark now and then (1-2 % of the bytes), lines of 40-120 bytes.
const Texto& texto() {
    static const Texto t = [] {
        static const char* const palabras[] = {
            "el",
            "la",
            "de",
            "que",
            "y",
            "en",
            "los",
            "se",
            "del",
            "las",
            "un",
            "por",
            "con",
            "no",
            "una",
            "su",
            "para",
            "es",
            "al",
            "lo",
            "como",
            "m\xE1s",
            "pero",
            "sus",
            "le",
            "ya",
            "o",
            "fue",
            "este",
            "ha",
            "s\xED",
            "porque",
            "esta",
            "son",
            "entre",
            "est\xE1",
            "cuando",
            "muy",
            "sin",
            "sobre",
            "ser",
            "tiene",
            "tambi\xE9n",
            "me",
            "hasta",
            "hay",
            "donde",
            "han",
            "quien",
            "est\xE1n",
            "desde",
            "todo",
            "nos",
            "durante",
            "todos",
            "uno",
            "les",
            "ni",
            "contra",
            "otros",
            "ese",
            "eso",
            "ante",
            "ellos",
            "e",
            "esto",
            "m\xED",
            "antes",
            "algunos",
            "qu\xE9",
            "unos",
            "yo",
            "otro",
            "otras",
            "otra",
            "\xE9l",
            "tanto",
            "esa",
            "estos",
            "mucho",
            "quienes",
            "nada",
            "muchos",
            "cual",
            "poco",
            "ella",
            "estar",
            "estas",
            "a\xF1o",
            "ni\xF1o",
            "espa\xF1ol",
            "canci\xF3n",
            "coraz\xF3n",
            "d\xED"
            "a",
            "pa\xEDs",
            "\xBFqu\xE9",
            "\xA1hola!",
            "archivo",
            "texto",
            "clave",
            "l\xEDnea",
            "car\xE1"
            "cter",
        };
        std::mt19937 rng(2000);
        Texto t;
        t.bytes.reserve(kTamano + 256);
        while (t.bytes.size() < kTamano) {
            const std::size_t inicio = t.bytes.size();
            const std::size_t largo = 40 + rng() % 81;
            while (t.bytes.size() - inicio < largo) {
                t.bytes += palabras[rng() % std::size(palabras)];
                t.bytes += rng() % 12 == 0 ? ", " : " ";
            }
            t.bytes.resize(inicio + largo);
            t.bytes += "\r\n";
        }
        std::string_view resto(t.bytes);
        for (std::size_t fin; (fin = resto.find("\r\n")) != std::string_view::npos;) {
            t.lineas.push_back(resto.substr(0, fin));
            resto.remove_prefix(fin + 2);
        }
        return t;
    }();
    return t;
}

void TraducirLinea(benchmark::State& state) {
    const Texto& t = texto();
    std::string clave;
    for (int i = 0; i < state.range(0); ++i) {
        clave.push_back(static_cast<char>('1' + i * 7 % 9));
    }
    tarvex::TTraductor traductor;
    std::string salida;
    salida.reserve(t.bytes.size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        salida.clear();
        traductor.Iniciar(clave, tarvex::TModo::moResta);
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
