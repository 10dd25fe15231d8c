#include "core/TextoPlano.h"

#include <algorithm>
#include <cstring>

namespace tarvex::core {
namespace {

constexpr char kFinDeArchivo = 26;

// Whether `pareja` holds at every `c` in `texto`, found by memchr, which
// runs far faster than a loop over the bytes of a large text.
template <typename Pareja> bool enCada(std::string_view texto, char c, Pareja&& pareja) {
    const char* const fin = texto.data() + texto.size();
    for (const char* p = texto.data(); const void* hallado = std::memchr(p, c, fin - p);) {
        const auto* aqui = static_cast<const char*>(hallado);
        if (!pareja(aqui)) {
            return false;
        }
        p = aqui + 1;
    }
    return true;
}

// Whether every CR and every LF of `texto` is part of a CR LF pair.
bool soloParesCrLf(std::string_view texto) {
    const char* const fin = texto.data() + texto.size();
    return enCada(texto, '\n',
                  [&](const char* lf) { return lf != texto.data() && lf[-1] == '\r'; }) &&
           enCada(texto, '\r', [&](const char* cr) { return cr + 1 != fin && cr[1] == '\n'; });
}

} // namespace

bool esTextoDeMemo(std::string_view texto) {
    return std::memchr(texto.data(), '\0', texto.size()) == nullptr && soloParesCrLf(texto);
}

std::string textoDeMemo(std::string_view texto) {
    texto = texto.substr(0, texto.find('\0'));
    if (soloParesCrLf(texto)) {
        return std::string(texto);
    }
    std::string salida;
    salida.reserve(texto.size() + texto.size() / 32);
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r' || c == '\n') {
            salida += "\r\n";
            i += (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ? 1 : 0;
        } else {
            salida.push_back(c);
        }
    }
    return salida;
}

cipher::TPosicion corteEnCero(std::string_view bytes) {
    const std::size_t cero = bytes.find('\0');
    if (cero == std::string_view::npos) {
        return {};
    }
    // The text ends where the memo's form of what comes before the 0 ends;
    // in that form every break is one CR LF.
    const std::string texto = textoDeMemo(bytes.substr(0, cero));
    const auto saltos = static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '\n'));
    const std::size_t inicio = saltos == 0 ? 0 : texto.rfind('\n') + 1;
    return {saltos + 1, texto.size() - inicio + 1};
}

std::string_view lineaDesde(std::string_view texto, std::size_t inicio) {
    const std::string_view resto = texto.substr(std::min(inicio, texto.size()));
    return resto.substr(0, resto.find("\r\n"));
}

std::optional<std::string_view> ultimaLineaDeMemo(std::string_view texto) {
    if (texto.empty()) {
        return std::nullopt;
    }
    if (texto.ends_with("\r\n")) {
        texto.remove_suffix(2);
    }
    const std::size_t salto = texto.rfind("\r\n");
    return salto == std::string_view::npos ? texto : texto.substr(salto + 2);
}

std::vector<std::string_view> lineasDeMemo(std::string_view texto) {
    std::vector<std::string_view> lineas;
    while (!texto.empty()) {
        const std::size_t salto = texto.find("\r\n");
        lineas.push_back(texto.substr(0, salto));
        texto.remove_prefix(salto == std::string_view::npos ? texto.size() : salto + 2);
    }
    return lineas;
}

std::optional<std::string_view> ultimaLineaDeTexto(std::string_view bytes) {
    return ultimaLineaDeTexto(bytes, bytes.find(kFinDeArchivo));
}

std::optional<std::string_view> ultimaLineaDeTexto(std::string_view bytes,
                                                   std::size_t finDeArchivo) {
    bytes = bytes.substr(0, finDeArchivo);
    if (bytes.empty()) {
        return std::nullopt;
    }
    // The break that ends the text, if any, closes the last line; nothing
    // after it is read.
    std::size_t fin = bytes.size();
    if (bytes.back() == '\n' && bytes.size() >= 2 && bytes[bytes.size() - 2] == '\r') {
        fin -= 2;
    } else if (bytes.back() == '\r') {
        fin -= 1;
    }
    const std::size_t cr = fin == 0 ? std::string_view::npos : bytes.rfind('\r', fin - 1);
    std::size_t inicio = cr == std::string_view::npos ? 0 : cr + 1;
    if (inicio < fin && bytes[inicio] == '\n' && cr != std::string_view::npos) {
        ++inicio;
    }
    return bytes.substr(inicio, fin - std::min(inicio, fin));
}

} // namespace tarvex::core
