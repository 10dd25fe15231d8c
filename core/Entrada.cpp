#include "core/Entrada.h"

#include "cipher/Secreto.h"
#include "core/CodigoAnsi.h"
#include "core/Utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarvex::core {
namespace {

constexpr char kDesconocido = '?';

// Gives a copy's memory back, wiped first when it held a secret.
template <typename Cadena> void soltar(Cadena& copia, bool secreto) {
    if (secreto) {
        cipher::borrarMemoria(copia.data(), copia.capacity() * sizeof(typename Cadena::value_type));
    }
}

// `utf8` with every break form (CR LF, a lone CR or LF, Unicode's line
// and paragraph separators) as CR LF, and each character 0, which would
// end the memo's text there, as "?", counted. It never grows past its
// first block, so no copy of a secret is left behind in a freed one.
std::string conSaltosDeMemo(std::string_view utf8, int& cambiados) {
    std::string limpio;
    limpio.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const char b = utf8[i];
        if (b == '\r' || b == '\n') {
            limpio += "\r\n";
            i += b == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (b == '\0') {
            limpio += kDesconocido;
            ++cambiados;
            ++i;
            continue;
        }
        std::size_t largo = 0;
        const char32_t punto = caracterUtf8(utf8.substr(i), largo);
        if (punto == 0x2028 || punto == 0x2029) {
            limpio += "\r\n";
        } else {
            limpio.append(utf8.substr(i, largo));
        }
        i += largo;
    }
    return limpio;
}

// `utf8` composed (NFC), so that a letter typed or pasted as a base and a
// combining accent becomes the one letter Windows-1252 may have.
std::string compuesto(const std::string& utf8, bool secreto) {
    auto* nfc = reinterpret_cast<char*>(
        utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(utf8.c_str())));
    if (nfc == nullptr) {
        return utf8;
    }
    const std::unique_ptr<char, decltype(&std::free)> libre(nfc, &std::free);
    const std::size_t largo = std::strlen(nfc);
    std::string copia(nfc, largo);
    if (secreto) {
        cipher::borrarMemoria(nfc, largo);
    }
    return copia;
}

// Each user-perceived character (grapheme cluster) of `utf8`, with its
// code points.
template <typename Poner> void cadaGrafema(std::string_view utf8, bool secreto, Poner&& poner) {
    std::u32string grafema;
    grafema.reserve(secreto ? utf8.size() : 8);
    utf8proc_int32_t estado = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t largo = 0;
        const char32_t punto = caracterUtf8(utf8.substr(i), largo);
        if (!grafema.empty() &&
            utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(grafema.back()),
                                             static_cast<utf8proc_int32_t>(punto), &estado)) {
            poner(grafema);
            grafema.clear();
        }
        grafema += punto;
        i += largo;
    }
    if (!grafema.empty()) {
        poner(grafema);
    }
    soltar(grafema, secreto);
}

// `limpio` in the code page, "?" for each character it lacks.
std::string enAnsi(const std::string& limpio, bool secreto, int& cambiados) {
    std::string nfc = compuesto(limpio, secreto);
    std::string bytes;
    bytes.reserve(nfc.size());
    cadaGrafema(nfc, secreto, [&](const std::u32string& grafema) {
        const std::size_t inicio = bytes.size();
        for (const char32_t punto : grafema) {
            const auto b = byteAnsi(punto);
            if (!b) {
                bytes.resize(inicio);
                bytes += kDesconocido;
                ++cambiados;
                return;
            }
            bytes += static_cast<char>(*b);
        }
    });
    soltar(nfc, secreto);
    return bytes;
}

} // namespace

// The breaks are made CR LF once, and the code page's form once, which is
// kept, or given up for UTF-8 by a holder that may turn and would lose a
// character in it.
TEntrada comoEntrada(std::string_view utf8, TCodificacion codigo, bool puedeCambiar, bool secreto) {
    TEntrada entrada;
    entrada.codigo = puedeCambiar ? TCodificacion::Ansi : codigo;
    std::string limpio = conSaltosDeMemo(utf8, entrada.cambiados);
    if (entrada.codigo == TCodificacion::Utf8) {
        entrada.bytes = std::move(limpio);
        return entrada;
    }
    // ASCII is its own code-page form.
    const bool ascii = esAscii(limpio);
    int perdidos = 0;
    std::string ansi = ascii ? std::string() : enAnsi(limpio, secreto, perdidos);
    if (puedeCambiar && !esAscii(utf8) && entrada.cambiados + perdidos > 0) {
        entrada.codigo = TCodificacion::Utf8;
        entrada.bytes = std::move(limpio);
        soltar(ansi, secreto);
        return entrada;
    }
    entrada.cambiados += perdidos;
    if (ascii) {
        entrada.bytes = std::move(limpio);
        return entrada;
    }
    entrada.bytes = std::move(ansi);
    soltar(limpio, secreto);
    return entrada;
}

} // namespace tarvex::core
