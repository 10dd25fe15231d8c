/*
 * Counts bytes and UTF-16 units per block and keeps running sums of both, so that a question finds
 * its block by binary search and scans from that block's start. The sums are brought up to date
 * lazily: an edit lowers `sumadosHasta_` and `sumar` goes on from there. `antesDeEditar` counts
 * the units about to go while the old text still stands, and `despuesDeEditar` counts the new
 * ones, so both must be given the same edit. The questions need `construir` to have run, as they
 * count on at least one block.
 */
#include "core/IndiceDeCaracteres.h"

#include "core/Utf8.h"

#include <algorithm>

namespace tarvex::core {
namespace {

// Blocks of about this many bytes; one is scanned per question, and one
// edit inside a block costs a pass over the block sums after it.
constexpr std::size_t kBloque = std::size_t{1} << 16;

// The units byte `b` shows as after byte `antes`: an LF after a CR is the
// same "\n" as the CR.
int unidadesDe(char b, char antes, TCodificacion codigo) noexcept {
    if (b == '\n' && antes == '\r') {
        return 0;
    }
    return codigo == TCodificacion::Ansi ? 1 : unidadesUtf16(b);
}

} // namespace

void TIndiceDeCaracteres::olvidar() noexcept {
    construido_ = false;
    bloques_.clear();
    bytesAntes_.clear();
    unidadesAntes_.clear();
    sumadosHasta_ = 0;
    editable_ = false;
}

std::size_t TIndiceDeCaracteres::unidades(const TTextoEnBytes& texto, TCodificacion codigo,
                                          std::size_t desde, std::size_t hasta) {
    std::size_t n = 0;
    // The byte before the range decides whether a leading LF counts. With a CR at 65535 and an LF
    // at 65536, the second block counts 0 for that LF, and the sums of the blocks still add up to
    // the whole.
    char antes = desde > 0 ? texto[desde - 1] : '\0';
    for (std::size_t i = desde; i < hasta; ++i) {
        const char b = texto[i];
        n += static_cast<std::size_t>(unidadesDe(b, antes, codigo));
        antes = b;
    }
    return n;
}

void TIndiceDeCaracteres::construir(const TTextoEnBytes& texto, TCodificacion codigo) {
    olvidar();
    codigo_ = codigo;
    const std::size_t total = texto.size();
    // An empty text still gets one block, of 0 bytes, so that the searches have a block to find.
    for (std::size_t desde = 0; desde < total || bloques_.empty(); desde += kBloque) {
        const std::size_t hasta = std::min(total, desde + kBloque);
        bloques_.push_back({hasta - desde, unidades(texto, codigo, desde, hasta)});
        if (hasta == total) {
            break;
        }
    }
    construido_ = true;
}

void TIndiceDeCaracteres::sumar() {
    // One entry more than there are blocks, the last being the total: blocks of 10 and 20 bytes
    // give 0, 10, 30. When the sums are already complete the loop below does not run.
    bytesAntes_.resize(bloques_.size() + 1);
    unidadesAntes_.resize(bloques_.size() + 1);
    if (sumadosHasta_ == 0) {
        bytesAntes_[0] = unidadesAntes_[0] = 0;
    }
    for (std::size_t i = std::max<std::size_t>(sumadosHasta_, 1); i <= bloques_.size(); ++i) {
        bytesAntes_[i] = bytesAntes_[i - 1] + bloques_[i - 1].bytes;
        unidadesAntes_[i] = unidadesAntes_[i - 1] + bloques_[i - 1].unidades;
    }
    sumadosHasta_ = bloques_.size() + 1;
}

std::size_t TIndiceDeCaracteres::bloqueDe(std::size_t posicion, std::size_t& inicio) {
    sumar();
    // The last block whose start is at or before `posicion`, skipping the
    // empty ones an edit may leave.
    const auto despues = std::upper_bound(bytesAntes_.begin(), bytesAntes_.end() - 1, posicion);
    // The search leaves out the total, so a position at the end of the text falls in the last
    // block. If that block is empty the loop steps back: with blocks of 10 and 0 bytes, position
    // 10 goes from block 1 to block 0.
    std::size_t bloque = static_cast<std::size_t>(despues - bytesAntes_.begin()) - 1;
    while (bloque > 0 && bytesAntes_[bloque] == posicion && bloques_[bloque].bytes == 0) {
        --bloque;
    }
    inicio = bytesAntes_[bloque];
    return bloque;
}

std::size_t TIndiceDeCaracteres::unidadesHasta(const TTextoEnBytes& texto, std::size_t posicion) {
    // A position past the end counts as the end.
    posicion = std::min(posicion, texto.size());
    std::size_t inicio = 0;
    const std::size_t bloque = bloqueDe(posicion, inicio);
    return unidadesAntes_[bloque] + unidades(texto, codigo_, inicio, posicion);
}

std::size_t TIndiceDeCaracteres::byteDe(const TTextoEnBytes& texto, std::size_t unidad) {
    sumar();
    const auto despues = std::upper_bound(unidadesAntes_.begin(), unidadesAntes_.end() - 1, unidad);
    const std::size_t bloque = static_cast<std::size_t>(despues - unidadesAntes_.begin()) - 1;
    std::size_t contadas = unidadesAntes_[bloque];
    std::size_t p = bytesAntes_[bloque];
    const std::size_t total = texto.size();
    char antes = p > 0 ? texto[p - 1] : '\0';
    // In "a\r\nb", unit 2 is reached after the CR; the LF adds 0 and is passed, and "b" would make
    // 3, so the answer is byte 3. A unit past the last one gives the end of the text.
    while (p < total) {
        const char b = texto[p];
        const auto n = static_cast<std::size_t>(unidadesDe(b, antes, codigo_));
        // Bytes that show nothing of their own (an LF after its CR, the
        // rest of a character) belong to the character before them.
        if (n > 0 && contadas + n > unidad) {
            break;
        }
        contadas += n;
        antes = b;
        ++p;
    }
    return p;
}

void TIndiceDeCaracteres::antesDeEditar(const TTextoEnBytes& texto, std::size_t desde,
                                        std::size_t hasta) {
    // Cleared first, so that when this returns early the matching `despuesDeEditar` does nothing.
    editable_ = false;
    if (!construido_) {
        return;
    }
    std::size_t inicio = 0;
    bloqueEditado_ = bloqueDe(desde, inicio);
    const std::size_t fin = inicio + bloques_[bloqueEditado_].bytes;
    if (hasta > fin) {
        olvidar();
        return;
    }
    unidadesQuitadas_ = unidades(texto, codigo_, desde, hasta);
    // The byte after the edit counts again too, as what stands before it
    // changes; it may be the first of a later block.
    bloqueSiguiente_ = bloqueEditado_;
    if (hasta == fin) {
        do {
            ++bloqueSiguiente_;
        } while (bloqueSiguiente_ < bloques_.size() && bloques_[bloqueSiguiente_].bytes == 0);
    }
    haySiguiente_ = hasta < texto.size() && bloqueSiguiente_ < bloques_.size();
    // Taking out the CR of a CR LF, for example, turns the count of the LF left behind from 0 to
    // 1.
    unidadesSiguiente_ = haySiguiente_ ? unidades(texto, codigo_, hasta, hasta + 1) : 0;
    editable_ = true;
}

void TIndiceDeCaracteres::despuesDeEditar(const TTextoEnBytes& texto, std::size_t desde,
                                          std::size_t quitados, std::size_t puestos) {
    if (!editable_) {
        return;
    }
    editable_ = false;
    TBloque& bloque = bloques_[bloqueEditado_];
    // The removed bytes all lie in this block, as `antesDeEditar` made sure, so the subtraction
    // cannot go below zero.
    bloque.bytes = bloque.bytes - quitados + puestos;
    bloque.unidades =
        bloque.unidades - unidadesQuitadas_ + unidades(texto, codigo_, desde, desde + puestos);
    if (haySiguiente_) {
        // This may be the edited block itself; then both corrections add up in it.
        TBloque& siguiente = bloques_[bloqueSiguiente_];
        siguiente.unidades = siguiente.unidades - unidadesSiguiente_ +
                             unidades(texto, codigo_, desde + puestos, desde + puestos + 1);
    }
    // The edited block still starts where it did, so its own entry and those before it stay valid;
    // the later ones are summed again when next needed.
    sumadosHasta_ = std::min(sumadosHasta_, bloqueEditado_ + 1);
    if (bloque.bytes > 2 * kBloque) {
        partir(texto, bloqueEditado_);
    }
}

void TIndiceDeCaracteres::partir(const TTextoEnBytes& texto, std::size_t bloque) {
    // The block's start is read from the sums, which the edit has just cut short, so they are
    // completed first.
    sumar();
    const std::size_t inicio = bytesAntes_[bloque];
    const std::size_t mitad = bloques_[bloque].bytes / 2;
    TBloque primero{mitad, unidades(texto, codigo_, inicio, inicio + mitad)};
    // What is left after the first half, without a second scan. The cut may fall between a CR and
    // its LF, as the count looks at the byte before each range.
    TBloque segundo{bloques_[bloque].bytes - mitad, bloques_[bloque].unidades - primero.unidades};
    bloques_[bloque] = primero;
    bloques_.insert(bloques_.begin() + static_cast<std::ptrdiff_t>(bloque) + 1, segundo);
    sumadosHasta_ = std::min(sumadosHasta_, bloque + 1);
}

} // namespace tarvex::core
