// The whole-line path against the per-character path on any key, mode and
// line split: the same output, the same failure (same message, same partial
// output, same state), never a crash or a sanitizer report.
#include "Traductor.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tarvex::EClaveNoNumerica;
using tarvex::TModo;
using tarvex::TTraductor;

struct Resultado {
    std::string salida;
    std::optional<std::string> error;
    std::size_t posicion = 0;
    TModo modo = TModo::moResta;
    bool operator==(const Resultado&) const = default;
};

template <typename F>
Resultado traducir(const std::string& clave, TModo modo,
                   const std::vector<std::string_view>& lineas, F&& traducirLinea) {
    TTraductor t;
    t.Iniciar(clave, modo);
    Resultado r;
    try {
        for (const std::string_view linea : lineas) {
            traducirLinea(t, linea, r.salida);
            r.salida += '|';
        }
    } catch (const EClaveNoNumerica& e) {
        r.error = e.what();
    }
    r.posicion = t.PosicionClave();
    r.modo = t.ModoActual();
    return r;
}

} // namespace

// Input: one byte of options, one byte of key length, the key, then the text.
// A key byte with its top bit clear becomes a digit; one with it set stays
// as it is, so that keys with letters, blanks and signs come up too. The
// text splits into lines at every byte equal to the options byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    if (largo < 2) {
        return 0;
    }
    const std::uint8_t opciones = datos[0];
    const std::size_t largoClave = 1 + datos[1] % 64;
    if (largo < 2 + largoClave) {
        return 0;
    }
    std::string clave;
    for (std::size_t i = 0; i < largoClave; ++i) {
        const std::uint8_t b = datos[2 + i];
        clave.push_back(b < 0x80 ? static_cast<char>('0' + b % 10) : static_cast<char>(b & 0x7F));
    }
    const TModo modo = opciones & 1 ? TModo::moSuma : TModo::moResta;
    const std::string_view texto(reinterpret_cast<const char*>(datos + 2 + largoClave),
                                 largo - 2 - largoClave);
    std::vector<std::string_view> lineas;
    std::string_view resto = texto;
    for (std::size_t corte;
         (corte = resto.find(static_cast<char>(opciones))) != std::string_view::npos;) {
        lineas.push_back(resto.substr(0, corte));
        resto.remove_prefix(corte + 1);
    }
    lineas.push_back(resto);

    const Resultado rapido =
        traducir(clave, modo, lineas,
                 [](TTraductor& t, std::string_view l, std::string& s) { t.TraducirLinea(l, s); });
    const Resultado referencia =
        traducir(clave, modo, lineas, [](TTraductor& t, std::string_view l, std::string& s) {
            for (const char c : l) {
                const std::uint8_t r = t.TraducirCaracter(static_cast<std::uint8_t>(c));
                if (r != 0) {
                    s.push_back(static_cast<char>(r));
                }
            }
        });
    if (!(rapido == referencia)) {
        std::abort();
    }
    return 0;
}
