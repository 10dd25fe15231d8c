// Where each byte of a memo falls in the text it shows, counted as Qt's
// accessibility and input methods count, in UTF-16 units, with CR LF as
// one "\n". Built when first asked for, kept up to date by each edit, and
// answering in logarithmic time plus a scan of one block, so that a screen
// reader on a text of a hundred megabytes costs no more per keystroke than
// on a short one.
#pragma once

#include "core/Codificacion.h"
#include "core/TextoEnBytes.h"

#include <cstddef>
#include <vector>

namespace tarvex::core {

class TIndiceDeCaracteres {
public:
    bool construido() const noexcept { return construido_; }
    void olvidar() noexcept;
    void construir(const TTextoEnBytes& texto, TCodificacion codigo);

    // The units shown before byte `posicion`.
    std::size_t unidadesHasta(const TTextoEnBytes& texto, std::size_t posicion);
    // The first character boundary at which `unidad` units have been shown.
    std::size_t byteDe(const TTextoEnBytes& texto, std::size_t unidad);

    // An edit of `texto` replaces [desde, hasta) with `puestos` bytes: the
    // first call comes before it, the second after. An edit over more than
    // one block drops the index, to be built again when next asked for.
    void antesDeEditar(const TTextoEnBytes& texto, std::size_t desde, std::size_t hasta);
    void despuesDeEditar(const TTextoEnBytes& texto, std::size_t desde, std::size_t quitados,
                         std::size_t puestos);

    // The units of the bytes [desde, hasta), the first counted after the
    // byte before it.
    static std::size_t unidades(const TTextoEnBytes& texto, TCodificacion codigo, std::size_t desde,
                                std::size_t hasta);

private:
    struct TBloque {
        std::size_t bytes = 0;
        std::size_t unidades = 0;
    };
    // The block that holds byte `posicion` (the last for the end), and in
    // `inicio` where it starts.
    std::size_t bloqueDe(std::size_t posicion, std::size_t& inicio);
    void sumar();
    void partir(const TTextoEnBytes& texto, std::size_t bloque);

    bool construido_ = false;
    TCodificacion codigo_ = TCodificacion::Ansi;
    std::vector<TBloque> bloques_;
    // Bytes and units before each block, valid below `sumadosHasta_`.
    std::vector<std::size_t> bytesAntes_;
    std::vector<std::size_t> unidadesAntes_;
    std::size_t sumadosHasta_ = 0;

    // What `antesDeEditar` found.
    std::size_t bloqueEditado_ = 0;
    std::size_t unidadesQuitadas_ = 0;
    std::size_t bloqueSiguiente_ = 0;
    std::size_t unidadesSiguiente_ = 0;
    bool haySiguiente_ = false;
    bool editable_ = false;
};

} // namespace tarvex::core
