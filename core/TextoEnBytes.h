// A memo's text as bytes, ready for editing at any size: the bytes in a gap
// buffer, so that an edit costs what it changes plus the distance from the
// last one, and the place of every LF, kept up to date by every edit, so
// that any line is found at once. A view lays out and paints only the lines
// on screen from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::core {

class TTextoEnBytes {
public:
    // A line feed's offset: a memo's text stays under 1 GiB, so four bytes
    // hold any, and the index of a text of short lines takes half the room.
    using TSalto = std::uint32_t;

    TTextoEnBytes() = default;
    // Takes `texto` as it is; finding its breaks is one pass over it. Room
    // that `texto` has behind its bytes, up to kHuecoInicial, becomes the
    // gap, so that the first edits need not copy a large text.
    explicit TTextoEnBytes(std::string texto);
    // The same with the offsets of its LFs, in order, found already.
    TTextoEnBytes(std::string texto, std::vector<TSalto> saltos);
    // A text that takes another's place gives back the block the old one
    // held: std::string, given a short text, would keep its block for it.
    TTextoEnBytes(TTextoEnBytes&&) noexcept = default;
    TTextoEnBytes& operator=(TTextoEnBytes&& otro) noexcept {
        TTextoEnBytes viejo(std::move(*this));
        bytes_ = std::move(otro.bytes_);
        inicioHueco_ = otro.inicioHueco_;
        finHueco_ = otro.finHueco_;
        antes_ = std::move(otro.antes_);
        despues_ = std::move(otro.despues_);
        return *this;
    }
    TTextoEnBytes(const TTextoEnBytes&) = default;
    TTextoEnBytes& operator=(const TTextoEnBytes&) = default;

    static constexpr std::size_t kHuecoInicial = std::size_t{1} << 20;

    std::size_t size() const noexcept { return bytes_.size() - hueco(); }
    char operator[](std::size_t posicion) const noexcept {
        return bytes_[posicion < inicioHueco_ ? posicion : posicion + hueco()];
    }
    // `largo` bytes from `desde` (fewer at the end).
    std::string extraer(std::size_t desde, std::size_t largo) const;
    // `largo` bytes from `desde` in place, when they do not straddle the
    // gap (as nothing does in a text not edited since it was set); valid
    // until the next edit.
    std::optional<std::string_view> tramo(std::size_t desde, std::size_t largo) const noexcept {
        if (desde + largo <= inicioHueco_) {
            return std::string_view(bytes_).substr(desde, largo);
        }
        if (desde >= inicioHueco_) {
            return std::string_view(bytes_).substr(desde + hueco(), largo);
        }
        return std::nullopt;
    }
    // The whole text in one piece; it stays valid until the next edit.
    std::string_view todo();

    void insertar(std::size_t posicion, std::string_view bytes);
    // The same with the offsets of the LFs in `bytes`, found already.
    void insertar(std::size_t posicion, std::string_view bytes, std::span<const TSalto> saltos);
    void borrar(std::size_t posicion, std::size_t largo);

    // The offsets of all its LFs, in order; valid until the next edit.
    std::span<const TSalto> saltos();

    // Lines end at an LF: a text has one more line than LFs.
    std::size_t lineas() const noexcept { return antes_.size() + despues_.size() + 1; }
    // Where line `linea` (from 0) begins.
    std::size_t inicioDeLinea(std::size_t linea) const noexcept {
        return linea == 0 ? 0 : saltoNumero(linea - 1) + 1;
    }
    // Where it ends: at its LF, less a CR just before it; at the end of the
    // text for the last line.
    std::size_t finDeLinea(std::size_t linea) const noexcept;
    // The line that holds byte `posicion` (an LF belongs to the line it ends).
    std::size_t lineaDe(std::size_t posicion) const noexcept;

private:
    std::size_t hueco() const noexcept { return finHueco_ - inicioHueco_; }
    // The room behind the bytes, as the gap.
    void abrirHueco();
    void moverHueco(std::size_t posicion);
    void hacerSitio(std::size_t largo);
    // `bytes` in at `posicion`, their LFs counted already.
    void ponerBytes(std::size_t posicion, std::string_view bytes);
    // The LF positions are split where the last edit was: those before it
    // counted from the start, those after it from the end, which an edit
    // there does not move.
    void partirSaltos(std::size_t posicion);
    std::size_t saltoNumero(std::size_t i) const noexcept {
        return i < antes_.size() ? antes_[i]
                                 : size() - despues_[despues_.size() - 1 - (i - antes_.size())];
    }

    std::string bytes_;
    std::size_t inicioHueco_ = 0;
    std::size_t finHueco_ = 0;
    std::vector<TSalto> antes_;   // ascending positions
    std::vector<TSalto> despues_; // distances from the end, the nearest last
};

} // namespace tarvex::core
