#include "Flujo.h"

#include <algorithm>
#include <cstring>

namespace tarvex::cli {

TFlujo::TFlujo(TTraductor& traductor, Escritor escribir, std::size_t pieza)
    : traductor_(traductor), escribir_(std::move(escribir)) {
    salida_.resize(std::max<std::size_t>(pieza, 64));
}

void TFlujo::Agregar(std::string_view trozo) {
    if (cortado_) {
        return;
    }
    if (const std::size_t cero = trozo.find('\0'); cero != std::string_view::npos) {
        trozo = trozo.substr(0, cero);
        cortado_ = true;
    }
    std::size_t i = 0;
    if (crPendiente_ && !trozo.empty()) {
        crPendiente_ = false;
        i = trozo[0] == '\n' ? 1 : 0;
    }
    while (i < trozo.size()) {
        i = deUnaVez(trozo, i);
    }
}

void TFlujo::Terminar() {
    if (!ultimoEsSalto_) {
        poner("\r\n");
    }
    ultimoEsSalto_ = true;
    vaciar();
}

// As much of the chunk from `desde` as has its lines ended one way, all by
// CR LF pairs or all by lone LFs, goes through the cipher in one call;
// returns where that stopped: where the other way starts, at a lone CR, or
// where the output buffer is full. A lone CR at `desde` goes out as a break
// on its own.
std::size_t TFlujo::deUnaVez(std::string_view trozo, std::size_t desde) {
    if (trozo[desde] == '\r' && (desde + 1 == trozo.size() || trozo[desde + 1] != '\n')) {
        // A lone CR ends a line too; one that ends the chunk may yet have
        // its LF at the start of the next.
        poner("\r\n");
        ++linea_;
        columna_ = 1;
        ultimoEsSalto_ = true;
        crPendiente_ = desde + 1 == trozo.size();
        return desde + 1;
    }
    // Lines ended by CR LF unless an LF starts here; when the text turns out
    // to go the other way, the call stops at its first break and the next
    // one takes the right way from there.
    const bool crLf = trozo[desde] != '\n';
    const char marca = crLf ? '\r' : '\n';
    const std::size_t largoSalto = crLf ? 2 : 1;
    const std::size_t factor = crLf ? 1 : 2; // an LF goes out as CR LF
    if ((salida_.size() - lleno_) / factor <
        std::min(trozo.size() - desde, salida_.size() / factor)) {
        vaciar();
    }
    const std::string_view texto = trozo.substr(desde, (salida_.size() - lleno_) / factor);
    const TTraductor::TMarca inicio = traductor_.Marca();
    TTraductor::TAvance avance;
    char* destino = salida_.data() + lleno_;
    lleno_ += crLf ? traductor_.TraducirLineasCrLf(texto, destino, avance)
                   : traductor_.TraducirLineasLf(texto, destino, avance);
    const std::string_view hecho = texto.substr(0, avance.leidos);
    if (!hecho.empty()) {
        ultimoEsSalto_ = hecho.back() == '\n';
    }
    if (lineaPerdido_ != 0) {
        return desde + hecho.size(); // lines and columns only serve to place the first loss
    }
    const std::size_t primero = traductor_.PrimerPerdido();
    if (primero != TTraductor::npos) {
        // Once per run: walk the lines to the first lost character.
        std::size_t antes = inicio.traducidos;
        std::size_t linea = linea_;
        std::size_t columna = columna_;
        for (std::size_t i = 0; i <= hecho.size();) {
            const std::size_t corte = hecho.find(marca, i);
            const std::size_t fin = corte == std::string_view::npos ? hecho.size() : corte;
            if (primero < antes + (fin - i)) {
                lineaPerdido_ = linea;
                columnaPerdido_ = columna + (primero - antes);
                break;
            }
            antes += fin - i;
            ++linea;
            columna = 1;
            i = fin + largoSalto;
        }
    }
    if (avance.saltos == 0) {
        columna_ += hecho.size();
    } else {
        linea_ += avance.saltos;
        columna_ = 1 + hecho.size() - (hecho.rfind(marca) + largoSalto);
    }
    return desde + hecho.size();
}

void TFlujo::poner(std::string_view bytes) {
    if (salida_.size() - lleno_ < bytes.size()) {
        vaciar();
    }
    std::memcpy(salida_.data() + lleno_, bytes.data(), bytes.size());
    lleno_ += bytes.size();
}

void TFlujo::vaciar() {
    if (lleno_ != 0) {
        escribir_(std::string_view(salida_).substr(0, lleno_));
    }
    lleno_ = 0;
}

} // namespace tarvex::cli
