// Generated realistic text for the benchmarks: Spanish words in
// Windows-1252, with an accented letter, "ñ" or an inverted mark now and then
// (1-2 % of the bytes), in lines of 40-120 bytes ending in CR LF.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

namespace tarvex::bench {

// Gives at least `tamano` bytes, since the size is tested only between lines: the last one may
// pass it by up to 121 bytes with a two-byte `salto`. Zero gives an empty text.
inline std::string textoEspanol(std::size_t tamano, const char* salto = "\r\n") {
    // A hex escape swallows every hex digit after it, so words such as "d\xED" "a" are written in
    // two pieces, which the compiler joins into one entry. Without the split, the "a" would become
    // part of the escape.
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
    // The fixed seed and the plain remainders, instead of a library distribution, give the same
    // text on each run, so timings stay comparable.
    std::mt19937 rng(2000);
    std::string texto;
    // The margin covers the overshoot of the last line, including the word that is cut off again,
    // so the text is not reallocated while it grows.
    texto.reserve(tamano + 256);
    while (texto.size() < tamano) {
        const std::size_t inicio = texto.size();
        // The remainder runs from 0 to 80, so lines have 40 to 120 bytes, not counting `salto`.
        const std::size_t largo = 40 + rng() % 81;
        while (texto.size() - inicio < largo) {
            texto += palabras[rng() % std::size(palabras)];
            texto += rng() % 12 == 0 ? ", " : " ";
        }
        // Words are added until the line is long enough, then the excess is cut: with `largo` 40
        // and 43 bytes written, the last 3 go. A line may therefore end in half a word or a space.
        texto.resize(inicio + largo);
        texto += salto;
    }
    return texto;
}

// The same letters in UTF-8, each beyond ASCII as its two bytes, cut where
// a character ends within `tope` bytes.
inline std::string comoUtf8(std::string_view texto, std::size_t tope = std::string::npos) {
    // Each byte is taken as the code point of the same number. That holds for 0xA0 to 0xFF, where
    // Windows-1252 agrees with Latin-1, and the accented bytes of textoEspanol all lie there.
    std::string utf8;
    // Room for one byte in sixteen growing to two, well above the share of accented letters in the
    // generated text.
    utf8.reserve(std::min(tope, texto.size() + texto.size() / 16));
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        // Tested before writing, so a two-byte letter is never split. With `tope` 2, "a\xF1o"
        // gives just "a": the second letter would make 3 bytes, and the loop stops there instead
        // of trying the "o".
        if (utf8.size() + (u < 0x80 ? 1 : 2) > tope) {
            break;
        }
        if (u < 0x80) {
            utf8 += c;
        } else {
            // The top two bits go into the lead byte and the low six into the next: 0xF1 gives
            // 0xC3 0xB1.
            utf8 += static_cast<char>(0xC0 | (u >> 6));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

} // namespace tarvex::bench
