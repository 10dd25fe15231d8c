/*
 * Keeps an editable text in one string with a movable gap, and the offsets of its line feeds in
 * two stacks that meet where the text was last split. An edit splits the stacks at its position,
 * updates them, and only then changes the bytes, because splitting needs offsets and size that
 * still agree. Line queries search the stacks and leave them and the gap where they are.
 */
#include "core/TextoEnBytes.h"

#include <algorithm>
#include <cstring>

namespace tarvex::core {

namespace {

// The offsets handed to `anotar` count from the start of `bytes`, so a caller inserting elsewhere
// adds its own position.
template <typename Anotar> void cadaLf(std::string_view bytes, Anotar&& anotar) {
    if (bytes.empty()) {
        return; // an empty view may have no data for memchr to look at
    }
    for (const char* p = bytes.data();
         const void* lf = std::memchr(p, '\n', bytes.data() + bytes.size() - p);) {
        const auto* aqui = static_cast<const char*>(lf);
        anotar(static_cast<std::size_t>(aqui - bytes.data()));
        p = aqui + 1;
    }
}

} // namespace

TTextoEnBytes::TTextoEnBytes(std::string texto) : bytes_(std::move(texto)) {
    // Runs before the gap opens, while bytes_ holds nothing but text.
    cadaLf(bytes_, [this](std::size_t lf) { antes_.push_back(static_cast<TSalto>(lf)); });
    abrirHueco();
}

TTextoEnBytes::TTextoEnBytes(std::string texto, std::vector<TSalto> saltos)
    : bytes_(std::move(texto)), antes_(std::move(saltos)) {
    abrirHueco();
}

void TTextoEnBytes::abrirHueco() {
    inicioHueco_ = bytes_.size();
    // Never asks for more than the capacity, so this resize does not reallocate.
    bytes_.resize(bytes_.size() + std::min(kHuecoInicial, bytes_.capacity() - bytes_.size()));
    finHueco_ = bytes_.size();
}

std::string TTextoEnBytes::extraer(std::size_t desde, std::size_t largo) const {
    desde = std::min(desde, size());
    largo = std::min(largo, size() - desde);
    std::string trozo;
    trozo.reserve(largo);
    // The part before the gap and the part after it are appended in turn; either may be empty.
    const std::size_t antesDelHueco =
        desde < inicioHueco_ ? std::min(largo, inicioHueco_ - desde) : 0;
    trozo.append(bytes_, desde, antesDelHueco);
    const std::size_t resto = largo - antesDelHueco;
    trozo.append(bytes_, desde + antesDelHueco + hueco(), resto);
    return trozo;
}

std::string_view TTextoEnBytes::todo() {
    // With the gap at the end, the text lies unbroken at the front of bytes_. This moves every
    // byte that was behind the gap.
    moverHueco(size());
    return std::string_view(bytes_).substr(0, size());
}

// Carries the bytes between the old and new place across the gap. With the gap at 3..5 and
// `posicion` 1, bytes 1 and 2 go to 3 and 4, and the gap becomes 1..3. The ranges overlap when
// more bytes move than the gap holds, hence memmove.
void TTextoEnBytes::moverHueco(std::size_t posicion) {
    if (posicion < inicioHueco_) {
        const std::size_t n = inicioHueco_ - posicion;
        std::memmove(&bytes_[finHueco_ - n], &bytes_[posicion], n);
        inicioHueco_ -= n;
        finHueco_ -= n;
    } else if (posicion > inicioHueco_) {
        const std::size_t n = posicion - inicioHueco_;
        std::memmove(&bytes_[inicioHueco_], &bytes_[finHueco_], n);
        inicioHueco_ += n;
        finHueco_ += n;
    }
}

void TTextoEnBytes::hacerSitio(std::size_t largo) {
    if (hueco() >= largo) {
        return;
    }
    // Grows by half again, so that typing a long text costs linear time.
    const std::size_t nuevoHueco = std::max(largo, bytes_.size() / 2 + 4096);
    // Measured before the resize, which adds its room at the end; the tail then moves up to the
    // new end so that the gap takes that room. size() comes out unchanged.
    const std::size_t tras = bytes_.size() - finHueco_;
    bytes_.resize(bytes_.size() - hueco() + nuevoHueco);
    std::memmove(&bytes_[bytes_.size() - tras], &bytes_[finHueco_], tras);
    finHueco_ = bytes_.size() - tras;
}

// Leaves LFs below `posicion` in antes_ and the rest, one at `posicion` included, in despues_. In
// a text of 10 bytes an LF at 7 is stored as 3; after 4 bytes go in before it, 14 - 3 gives 11
// with no update.
void TTextoEnBytes::partirSaltos(std::size_t posicion) {
    const std::size_t total = size();
    while (!antes_.empty() && antes_.back() >= posicion) {
        despues_.push_back(static_cast<TSalto>(total - antes_.back()));
        antes_.pop_back();
    }
    while (!despues_.empty() && total - despues_.back() < posicion) {
        antes_.push_back(static_cast<TSalto>(total - despues_.back()));
        despues_.pop_back();
    }
}

// A position past the end appends. `bytes` must not view this text's own buffer, which moves
// before the copy is made.
void TTextoEnBytes::insertar(std::size_t posicion, std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    posicion = std::min(posicion, size());
    partirSaltos(posicion);
    // After the split all of antes_ lies below `posicion`, so pushing the new LFs keeps it
    // ascending.
    cadaLf(bytes, [&](std::size_t lf) { antes_.push_back(static_cast<TSalto>(posicion + lf)); });
    ponerBytes(posicion, bytes);
}

void TTextoEnBytes::insertar(std::size_t posicion, std::string_view bytes,
                             std::span<const TSalto> saltos) {
    if (bytes.empty()) {
        return;
    }
    posicion = std::min(posicion, size());
    partirSaltos(posicion);
    // Grown by half again at least, so that many appends cost linear time.
    if (const std::size_t hacen = antes_.size() + saltos.size(); hacen > antes_.capacity()) {
        antes_.reserve(std::max(hacen, antes_.capacity() + antes_.capacity() / 2));
    }
    // `saltos` must be ascending and complete, counted from the start of `bytes`; nothing here
    // checks it.
    for (const TSalto lf : saltos) {
        antes_.push_back(static_cast<TSalto>(posicion + lf));
    }
    ponerBytes(posicion, bytes);
}

void TTextoEnBytes::ponerBytes(std::size_t posicion, std::string_view bytes) {
    moverHueco(posicion);
    hacerSitio(bytes.size());
    std::memcpy(&bytes_[inicioHueco_], bytes.data(), bytes.size());
    inicioHueco_ += bytes.size();
}

std::span<const TTextoEnBytes::TSalto> TTextoEnBytes::saltos() {
    // Every LF lies below size(), so all end up in antes_, in one ascending run.
    partirSaltos(size());
    return antes_;
}

void TTextoEnBytes::borrar(std::size_t posicion, std::size_t largo) {
    posicion = std::min(posicion, size());
    largo = std::min(largo, size() - posicion);
    partirSaltos(posicion);
    const std::size_t total = size();
    // The LFs nearest the cut are at the back of despues_. With 10 bytes, LFs at 4 and 8, and 3
    // bytes removed from 3, the list is 2, 6: the 6 (offset 4) goes, the 2 stays and now means 7 -
    // 2 = 5.
    while (!despues_.empty() && total - despues_.back() < posicion + largo) {
        despues_.pop_back();
    }
    moverHueco(posicion);
    // The gap swallows the removed bytes; nothing is copied and the buffer does not shrink.
    finHueco_ += largo;
}

std::size_t TTextoEnBytes::finDeLinea(std::size_t linea) const noexcept {
    if (linea + 1 >= lineas()) {
        return size();
    }
    const std::size_t lf = saltoNumero(linea);
    // The first test keeps an empty line from looking before its own start, which for an LF at
    // offset 0 would be before the text.
    return lf > inicioDeLinea(linea) && (*this)[lf - 1] == '\r' ? lf - 1 : lf;
}

std::size_t TTextoEnBytes::lineaDe(std::size_t posicion) const noexcept {
    // The LFs before `posicion`: those counted from the start, then those
    // counted from the end, whose positions rise towards the front of their
    // list.
    const std::size_t primeros = static_cast<std::size_t>(
        std::lower_bound(antes_.begin(), antes_.end(), posicion) - antes_.begin());
    // An LF at or past `posicion` is already in antes_, so those in despues_ lie further on and
    // cannot count.
    if (primeros < antes_.size()) {
        return primeros;
    }
    const std::size_t total = size();
    const auto hasta = std::partition_point(despues_.rbegin(), despues_.rend(),
                                            [&](std::size_t d) { return total - d < posicion; });
    return primeros + static_cast<std::size_t>(hasta - despues_.rbegin());
}

} // namespace tarvex::core
