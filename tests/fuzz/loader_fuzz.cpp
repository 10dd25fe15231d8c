// The open command's two reads of any file against plain statements of
// their rules: the memo's text (cut at the first byte 0, every lone CR and
// lone LF made CR LF) with its line list, and the line pass (CR ends a line,
// an LF right after it belongs to the break, a lone LF is a character,
// byte 26 ends the file), the one pass an open takes the file by, fed in
// pieces of any size, and the command-line tool's streaming reader, fed in
// chunks of any size, against what the window saves and reports.
#include "cipher/Traductor.h"
#include "core/Analisis.h"
#include "core/Flujo.h"
#include "core/TextoPlano.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void comprobar(bool condicion) {
    if (!condicion) {
        std::abort();
    }
}

std::string textoDeMemoReferencia(std::string_view bytes) {
    std::string texto;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            texto += "\r\n";
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            texto += "\r\n";
        } else {
            texto += bytes[i];
        }
    }
    return texto;
}

// Reads line after line until the end of the file, as a text file reads.
std::optional<std::string> ultimaLineaReferencia(std::string_view bytes) {
    std::optional<std::string> ultima;
    std::size_t i = 0;
    const auto finDeArchivo = [&] { return i >= bytes.size() || bytes[i] == 26; };
    while (!finDeArchivo()) {
        std::string linea;
        while (!finDeArchivo() && bytes[i] != '\r') {
            linea += bytes[i++];
        }
        if (!finDeArchivo()) {
            ++i; // the CR
            if (i < bytes.size() && bytes[i] == '\n') {
                ++i;
            }
        }
        ultima = linea;
    }
    return ultima;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view bytes(reinterpret_cast<const char*>(datos), largo);

    const std::string texto = tarvex::core::textoDeMemo(bytes);
    comprobar(texto == textoDeMemoReferencia(bytes));

    std::string unidas;
    for (const std::string_view linea : tarvex::core::lineasDeMemo(texto)) {
        comprobar(linea.find_first_of("\r\n") == std::string_view::npos);
        unidas.append(linea).append("\r\n");
    }
    // Joined again, the lines give the text, but for the break that a text
    // without a final one gains.
    const bool terminaEnSalto = texto.empty() || texto.ends_with("\r\n");
    comprobar(unidas == (terminaEnSalto ? texto : texto + "\r\n"));

    // The streaming reader, fed in chunks of any size, gives what the window
    // saves for the memo's text, with the same report, and places the cut at
    // a byte 0 where the memo's text ends.
    const std::string clave = largo > 1 ? std::to_string(datos[1]) : "0";
    tarvex::cipher::TTraductor ventana;
    ventana.Iniciar(clave, tarvex::cipher::TModo::moSuma);
    std::string guardado;
    ventana.traducirTexto(texto, guardado);
    tarvex::cipher::TTraductor traductor;
    traductor.Iniciar(clave, tarvex::cipher::TModo::moSuma);
    std::string flujo;
    // Small chunks and a small output buffer, so that lines and breaks
    // straddle both often.
    const std::size_t paso = 1 + (largo > 0 ? datos[0] % 97 : 0);
    tarvex::core::TFlujo lector(
        traductor, [&](std::string_view b) { flujo.append(b); },
        tarvex::core::TFlujo::TSaltos::CrLf, 64 + paso);
    for (std::size_t i = 0; i < bytes.size(); i += paso) {
        lector.agregar(bytes.substr(i, paso));
    }
    lector.terminar();
    comprobar(flujo == guardado);
    comprobar(lector.corte() == tarvex::core::corteEnCero(bytes));
    const tarvex::cipher::TInforme& a = traductor.informe();
    const tarvex::cipher::TInforme& b = ventana.informe();
    comprobar(a.traducidos == b.traducidos && a.perdidos == b.perdidos && a.bajado == b.bajado);
    comprobar(a.primerPerdido == b.primerPerdido && a.quitado == b.quitado);

    // The one pass, in pieces as a file is read, says what each rule says.
    tarvex::core::TAnalisis analisis(largo);
    for (std::size_t leidos = 0; leidos < largo;) {
        leidos = std::min(largo, leidos + paso);
        analisis.agregar(bytes.data(), leidos);
    }
    const tarvex::core::THechos hechos = analisis.terminar(bytes.data(), largo);
    std::size_t lfs = 0;
    bool pares = true;
    for (std::size_t i = 0; i < largo; ++i) {
        if (bytes[i] == '\n') {
            comprobar(lfs < hechos.saltos.size() && hechos.saltos[lfs++] == i);
            pares = pares && i > 0 && bytes[i - 1] == '\r';
        } else if (bytes[i] == '\r') {
            pares = pares && i + 1 < largo && bytes[i + 1] == '\n';
        }
    }
    comprobar(lfs == hechos.saltos.size() && pares == hechos.soloPares);
    comprobar(hechos.cero == bytes.find('\0') && hechos.finDeArchivo == bytes.find('\x1A'));
    comprobar(hechos.altos == tarvex::core::contarAltos(bytes));
    comprobar(hechos.utf8 == tarvex::core::esUtf8(bytes));
    // A text the pass finds in the memo's form is the memo's text as it is.
    comprobar(!(hechos.soloPares && hechos.cero == std::string_view::npos) || texto == bytes);

    const auto ultima = tarvex::core::ultimaLineaDeTexto(bytes);
    const auto esperada = ultimaLineaReferencia(bytes);
    comprobar(ultima.has_value() == esperada.has_value());
    comprobar(!ultima || std::string(*ultima) == *esperada);
    return 0;
}
