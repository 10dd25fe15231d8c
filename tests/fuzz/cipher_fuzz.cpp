// The engine's whole-text paths against the per-character path on any key,
// mode, text and chunking: the same output, the same failure, the same state
// and report. And for keys of digits the report against the round trip
// itself: silent exactly when the text comes back, and pointing at the
// first character that does not.
#include "cipher/Traductor.h"
#include "tests/cipher/Referencia.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tarvex::cipher::TInforme;
using tarvex::cipher::TModo;
using tarvex::cipher::TTraductor;

void comprobar(bool condicion) {
    if (!condicion) {
        std::abort();
    }
}

using Resultado = tarvex::test::TCorrida;
using tarvex::test::correr;

} // namespace

// Input: one byte of options, one byte of key length, the key, then the text.
// A key byte with its top bit clear becomes a digit; one with it set stays
// as it is, so that keys with letters, blanks and signs come up too.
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
    bool soloDigitos = true;
    for (std::size_t i = 0; i < largoClave; ++i) {
        const std::uint8_t b = datos[2 + i];
        soloDigitos = soloDigitos && b < 0x80;
        clave.push_back(b < 0x80 ? static_cast<char>('0' + b % 10) : static_cast<char>(b & 0x7F));
    }
    const TModo modo = opciones & 1 ? TModo::moSuma : TModo::moResta;
    const std::string_view texto(reinterpret_cast<const char*>(datos + 2 + largoClave),
                                 largo - 2 - largoClave);
    const std::vector<std::string> lineas = tarvex::test::lineasDeTexto(texto);

    const Resultado referencia = tarvex::test::textoPorCaracter(clave, modo, lineas);
    const Resultado entero =
        correr(clave, modo, [&](TTraductor& t, std::string& s) { t.traducirTexto(texto, s); });
    // Chunks and output room of any size, so that breaks straddle both.
    const std::size_t paso = 1 + (opciones >> 1);
    const Resultado aTrozos = correr(clave, modo, [&](TTraductor& t, std::string& s) {
        std::string buffer(2 + opciones % 61, '\0');
        for (std::size_t i = 0; i < texto.size(); i += paso) {
            std::string_view resto = texto.substr(i, paso);
            while (!resto.empty()) {
                const auto hecho = t.traducirTrozo(resto, buffer.data(), buffer.size());
                s.append(buffer, 0, hecho.escritos);
                resto.remove_prefix(hecho.leidos);
            }
        }
        s.append(buffer, 0, t.terminarTexto(buffer.data()));
    });
    // After a failure what the text paths wrote is of no use to anyone.
    comprobar(entero.mismoFinal(referencia) && aTrozos.mismoFinal(referencia));
    comprobar(referencia.error ||
              (entero.salida == referencia.salida && aTrozos.salida == referencia.salida));
    if (!soloDigitos || referencia.error) {
        return 0;
    }

    // The way back, with the same key and the other mode.
    const Resultado vuelta =
        correr(clave, tarvex::cipher::otroModo(modo),
               [&](TTraductor& t, std::string& s) { t.traducirTexto(referencia.salida, s); });
    std::string original;
    for (const std::string& linea : lineas) {
        original += linea + "\r\n";
    }
    const TInforme& informe = referencia.informe;
    comprobar(informe.vuelve() == (vuelta.salida == original));
    const tarvex::test::TVuelta v = tarvex::test::vueltaPorCaracter(clave, modo, lineas);
    comprobar(informe.primerPerdido == v.primero);
    comprobar(informe.quitado == v.quitado);
    comprobar(informe.perdidos == v.antes);
    return 0;
}
