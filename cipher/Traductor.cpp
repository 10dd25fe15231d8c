#include "cipher/Traductor.h"

#include "cipher/Nucleos.h"
#include "cipher/Secreto.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvex::cipher {
namespace {

// Bytes handed to a kernel at a time; the delta table runs this far past
// one period so that a block never has to wrap around it.
constexpr std::size_t kBloque = 8192;

bool esDigito(char c) noexcept {
    return c >= '0' && c <= '9';
}

bool esSalto(std::uint8_t c) noexcept {
    return c == '\r' || c == '\n';
}

// Just past the last LF of `texto`, which holds one. Once per block of a
// whole-text run, so eight bytes at a time: a line is some dozens of bytes.
std::size_t trasElUltimoLf(const std::uint8_t* texto, std::size_t largo) noexcept {
    std::size_t fin = largo;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kSiete = 0x7F7F7F7F7F7F7F7FULL;
        for (; fin >= 8; fin -= 8) {
            std::uint64_t palabra = 0;
            std::memcpy(&palabra, texto + fin - 8, 8);
            const std::uint64_t x = palabra ^ 0x0A0A0A0A0A0A0A0AULL; // LF bytes become 0
            const std::uint64_t lf = ~(((x & kSiete) + kSiete) | x | kSiete);
            if (lf != 0) {
                return fin - 8 + static_cast<std::size_t>(63 - std::countl_zero(lf)) / 8 + 1;
            }
        }
    }
    while (texto[fin - 1] != '\n') {
        --fin;
    }
    return fin;
}

} // namespace

EClaveNoNumerica::EClaveNoNumerica(char caracterClave, std::size_t posicion)
    : std::runtime_error("'" + std::string(1, caracterClave) + "' is not a valid integer value"),
      caracter_(caracterClave), posicion_(posicion) {}

// The shift of every phase of a cycle, laid out so that a kernel can read
// the deltas of a whole block from any phase without wrapping around.
struct TTraductor::TTabla {
    std::string clave;
    TModo modoInicial;
    // Shift of phase j as a byte to add (mod 256) at delta[kAntes + j], for
    // j < ciclo + kBloque; 0 where the key character is not a digit. The
    // break kernels may read a little before phase 0.
    static constexpr std::size_t kAntes = detail::kAdelantoDelta;
    std::vector<std::uint8_t> delta;
    // Non-digit key characters among phases [0, j); empty when the key is all
    // digits, which is the case that matters for speed.
    std::vector<std::size_t> invalidasAntes;

    TTabla(const std::string& k, TModo modo, std::size_t ciclo)
        : clave(k), modoInicial(modo), delta(kAntes + ciclo + kBloque) {
        const bool todasDigitos = std::all_of(k.begin(), k.end(), esDigito);
        const std::size_t fases = ciclo + kBloque;
        if (!todasDigitos) {
            invalidasAntes.resize(fases + 1);
        }
        for (std::size_t j = 0; j < fases; ++j) {
            const char caracter = k[j % k.size()];
            const int d = esDigito(caracter) ? caracter - '0' : 0;
            const TModo m = (j % 2 == 0) ? modo : otroModo(modo);
            delta[kAntes + j] = static_cast<std::uint8_t>(m == TModo::moSuma ? d : 256 - d);
            if (!todasDigitos) {
                invalidasAntes[j + 1] = invalidasAntes[j] + (esDigito(caracter) ? 0 : 1);
            }
        }
    }

    ~TTabla() {
        borrarMemoria(clave);
        borrarMemoria(delta.data(), delta.size());
    }
    TTabla(const TTabla&) = delete;
    TTabla& operator=(const TTabla&) = delete;

    const std::uint8_t* deltaDe(std::size_t fase) const noexcept { return &delta[kAntes + fase]; }
    bool puedeFallar() const noexcept { return !invalidasAntes.empty(); }
    bool invalidaEntre(std::size_t desde, std::size_t hasta) const noexcept {
        return puedeFallar() && invalidasAntes[hasta] != invalidasAntes[desde];
    }
    bool esInvalida(std::size_t fase) const noexcept { return invalidaEntre(fase, fase + 1); }
};

TTraductor::TTraductor() : nucleos_(&detail::nucleos()) {}
TTraductor::~TTraductor() {
    borrarMemoria(clave_);
}
TTraductor::TTraductor(TTraductor&&) noexcept = default;
TTraductor& TTraductor::operator=(TTraductor&&) noexcept = default;

void TTraductor::Iniciar(std::string clave, TModo modoInicial) {
    if (clave.empty()) {
        throw std::invalid_argument("TTraductor::Iniciar needs a non-empty key");
    }
    tablaVigente_ = tabla_ && tabla_->clave == clave && tabla_->modoInicial == modoInicial;
    borrarMemoria(clave_);
    clave_ = std::move(clave);
    borrarMemoria(clave);
    modoInicial_ = modoInicial;
    fase_ = 0;
    const std::size_t periodo = clave_.size() % 2 == 0 ? clave_.size() : 2 * clave_.size();
    ciclo_ = periodo * ((kBloque + periodo - 1) / periodo);
    informe_ = {};
    linea_ = 1;
    columna_ = 0;
    dados_ = 0;
    inicioDeLinea_ = 0;
    crPendiente_ = false;
    ultimoEsSalto_ = true;
    saltosCrLf_ = true;
}

void TTraductor::olvidar() noexcept {
    borrarMemoria(clave_);
    clave_.clear();
    tabla_.reset();
    tablaVigente_ = false;
}

std::size_t TTraductor::PosicionClave() const noexcept {
    return clave_.empty() ? 1 : fase_ % clave_.size() + 1;
}

TModo TTraductor::ModoActual() const noexcept {
    return fase_ % 2 == 0 ? modoInicial_ : otroModo(modoInicial_);
}

const TTraductor::TTabla& TTraductor::tabla() {
    if (!tablaVigente_) {
        tabla_ = std::make_unique<TTabla>(clave_, modoInicial_, ciclo_);
        tablaVigente_ = true;
    }
    return *tabla_;
}

void TTraductor::anotar(std::uint8_t c, std::uint8_t r, std::size_t columna) noexcept {
    if (informe_.quitado || (r != kQuitado && !(seDesplaza(c) && esPerdido(r)))) {
        return; // it comes back, or after a quitado nothing does anyway
    }
    const TPosicion aqui{linea_, columna};
    if (!informe_.primerPerdido) {
        informe_.primerPerdido = aqui;
    }
    if (r == kQuitado) {
        informe_.quitado = aqui;
    } else {
        ++informe_.perdidos;
    }
}

void TTraductor::buscarBajado(const std::uint8_t* texto, std::size_t largo) noexcept {
    std::size_t fase = fase_; // only its parity matters here
    for (std::size_t k = 0; k < largo; ++k) {
        if (esSalto(texto[k])) {
            continue;
        }
        if (seDesplaza(texto[k]) && restaEn(fase)) {
            informe_.bajado = true;
            return;
        }
        ++fase;
    }
}

void TTraductor::saltoDeLinea(std::size_t inicioDeLaSiguiente) noexcept {
    ++linea_;
    columna_ = 0;
    inicioDeLinea_ = inicioDeLaSiguiente;
}

std::uint8_t TTraductor::TraducirCaracter(std::uint8_t c) {
    std::uint8_t r = c;
    if (seDesplaza(c)) {
        if (clave_.empty()) {
            throw std::logic_error("TTraductor used before Iniciar");
        }
        const char caracter = clave_[PosicionClave() - 1];
        if (!esDigito(caracter)) {
            informe_.fallo = posicionActual();
            informe_.inicioDeLineaDelFallo = inicioDeLinea_;
            throw EClaveNoNumerica(caracter, PosicionClave());
        }
        const int d = caracter - '0';
        const bool baja = ModoActual() == TModo::moResta;
        r = static_cast<std::uint8_t>((baja ? c - d : c + d) & 0xFF);
        informe_.bajado = informe_.bajado || baja;
    }
    anotar(c, r, columna_ + 1);
    avanzar(1);
    ++columna_;
    ++informe_.traducidos;
    return r;
}

void TTraductor::TraducirLinea(std::string_view linea, std::string& salida) {
    const std::size_t inicio = salida.size();
    salida.resize(inicio + linea.size());
    // Whatever way this ends, `salida` keeps exactly what was translated.
    struct TRecorte {
        std::string& salida;
        std::size_t inicio;
        std::size_t escritos = 0;
        ~TRecorte() {
            if (salida.size() != inicio + escritos) {
                salida.resize(inicio + escritos);
            }
        }
    } recorte{salida, inicio};
    traducirTramo(reinterpret_cast<const std::uint8_t*>(linea.data()), linea.size(),
                  reinterpret_cast<std::uint8_t*>(salida.data() + inicio), recorte.escritos);
    saltoDeLinea(dados_);
}

void TTraductor::traducirTexto(std::string_view texto, std::string& salida,
                               const std::function<void(TAvance)>& avance) {
    struct TRecorte {
        std::string& salida;
        std::size_t escritos;
        ~TRecorte() { salida.resize(escritos); }
    } recorte{salida, salida.size()};
    std::size_t& escritos = recorte.escritos;
    // Room for the next piece with CR LF breaks and a last break, made just
    // before it is written, so that the zeros std::string puts in it are
    // still in the cache when the translation takes their place; lone CRs
    // and LFs take one byte more each, and come round again.
    const auto largoPara = [&](std::size_t i) {
        return std::max(salida.size(), escritos + std::min(kPieza, texto.size() - i) + 2);
    };
    for (std::size_t i = 0; i < texto.size();) {
        const std::string_view pieza = texto.substr(i, kPieza);
        salida.resize(largoPara(i));
        const TAvance a = traducirTrozo(pieza, salida.data() + escritos, salida.size() - escritos);
        i += a.leidos;
        escritos += a.escritos;
        if (avance) {
            avance({i, escritos, largoPara(i)});
        }
    }
    salida.resize(std::max(salida.size(), escritos + 2));
    escritos += terminarTexto(salida.data() + escritos);
}

TTraductor::TAvance TTraductor::traducirTrozo(std::string_view trozo, char* destino,
                                              std::size_t capacidad) {
    const auto* entrada = reinterpret_cast<const std::uint8_t*>(trozo.data());
    auto* salida = reinterpret_cast<std::uint8_t*>(destino);
    const std::size_t largo = trozo.size();
    std::size_t i = 0;
    std::size_t escritos = 0;
    if (crPendiente_ && largo != 0) {
        // The CR that ended the last chunk went out as a break already.
        crPendiente_ = false;
        if (entrada[0] == '\n') {
            i = 1;
            inicioDeLinea_ = dados_ + 1;
        }
    }
    // A key that can fail goes line by line only, so that a failure comes
    // exactly where a line-by-line run would have it.
    const TTabla* rapida = clave_.empty() || tabla().puedeFallar() ? nullptr : &tabla();
    while (i < largo) {
        const std::size_t sitio = capacidad - escritos;
        const std::uint8_t c = entrada[i];
        if (esSalto(c)) {
            if (sitio < 2) {
                break;
            }
            std::size_t largoDelSalto = 1;
            if (c == '\r' && i + 1 < largo) {
                largoDelSalto = entrada[i + 1] == '\n' ? 2 : 1;
            } else if (c == '\r') {
                crPendiente_ = true; // its LF may start the next chunk
            }
            saltosCrLf_ = largoDelSalto == 2;
            salida[escritos++] = '\r';
            salida[escritos++] = '\n';
            i += largoDelSalto;
            saltoDeLinea(dados_ + i);
            ultimoEsSalto_ = true;
            continue;
        }
        if (sitio == 0) {
            break;
        }
        if (rapida != nullptr) {
            // A block at a time, breaks and all, until something needs its
            // line on its own: another break, a quitado, or the first
            // perdido, which the line path places.
            const std::size_t bloque =
                std::min({kBloque, largo - i, saltosCrLf_ ? sitio : sitio / 2});
            const std::size_t leidos = deUnaVez(*rapida, entrada, i, bloque, salida, escritos);
            i += leidos;
            if (bloque != 0 && leidos == bloque) {
                continue;
            }
            if (i == largo || esSalto(entrada[i])) {
                continue;
            }
        }
        // One line the long way, from `i` to its break, as far as there is
        // room.
        const std::size_t fin = i + nucleos_->buscarSalto(entrada + i, largo - i);
        const std::size_t tramo = std::min(fin - i, capacidad - escritos);
        if (tramo == 0) {
            break;
        }
        ultimoEsSalto_ = false;
        traducirTramo(entrada + i, tramo, salida, escritos);
        i += tramo;
    }
    dados_ += i;
    return {i, escritos};
}

std::size_t TTraductor::deUnaVez(const TTabla& t, const std::uint8_t* entrada, std::size_t desde,
                                 std::size_t largo, std::uint8_t* salida, std::size_t& escritos) {
    const std::uint8_t* texto = entrada + desde;
    if (!informe_.bajado) {
        buscarBajado(texto, largo);
    }
    const detail::TSaltos nucleo = saltosCrLf_ ? nucleos_->crLf : nucleos_->lf;
    const detail::TTramo hecho =
        nucleo(texto, largo, t.deltaDe(fase_), salida + escritos, !informe_.primerPerdido);
    if (hecho.leidos == 0) {
        return 0;
    }
    const std::size_t caracteres = hecho.leidos - (saltosCrLf_ ? 2 : 1) * hecho.saltos;
    if (!informe_.quitado) {
        informe_.perdidos += hecho.perdidos; // no quitado among them: each is lost alone
    }
    informe_.traducidos += caracteres;
    avanzar(caracteres);
    escritos += hecho.escritos;
    if (hecho.saltos == 0) {
        columna_ += hecho.leidos;
    } else {
        const std::size_t trasElUltimo = trasElUltimoLf(texto, hecho.leidos);
        linea_ += hecho.saltos;
        columna_ = hecho.leidos - trasElUltimo;
        inicioDeLinea_ = dados_ + desde + trasElUltimo;
    }
    ultimoEsSalto_ = texto[hecho.leidos - 1] == '\n';
    return hecho.leidos;
}

std::size_t TTraductor::terminarTexto(char* destino) {
    crPendiente_ = false;
    if (ultimoEsSalto_) {
        return 0;
    }
    destino[0] = '\r';
    destino[1] = '\n';
    ultimoEsSalto_ = true;
    saltoDeLinea(dados_);
    return 2;
}

void TTraductor::traducirTramo(const std::uint8_t* entrada, std::size_t largo,
                               std::uint8_t* destino, std::size_t& escritos) {
    if (clave_.empty()) {
        // No run yet: the reference path says what happens (blanks pass,
        // anything else is a usage fault).
        for (std::size_t i = 0; i < largo; ++i) {
            const std::uint8_t r = TraducirCaracter(entrada[i]);
            destino[escritos] = r;
            escritos += r != kQuitado ? 1 : 0;
        }
        return;
    }
    const TTabla& t = tabla();
    for (std::size_t i = 0; i < largo;) {
        const std::size_t bloque = std::min(kBloque, largo - i);
        if (t.invalidaEntre(fase_, fase_ + bloque)) {
            traducirTramoConFallos(t, entrada + i, bloque, destino, escritos);
        } else {
            if (!informe_.bajado) {
                buscarBajado(entrada + i, bloque);
            }
            desplazarBloque(t, entrada + i, bloque, destino, escritos);
        }
        i += bloque;
    }
}

void TTraductor::desplazarBloque(const TTabla& t, const std::uint8_t* entrada, std::size_t largo,
                                 std::uint8_t* destino, std::size_t& escritos) {
    const std::uint8_t* delta = t.deltaDe(fase_);
    std::size_t perdidos = 0;
    const std::size_t hechos =
        nucleos_->desplazar(entrada, largo, delta, destino + escritos, &perdidos);
    escritos += hechos;
    // A quitado may also be a byte 0 of the text, which is not shifted.
    if ((perdidos != 0 || hechos != largo) && !informe_.quitado) {
        if (!informe_.primerPerdido || hechos != largo) {
            // Something to place: once or twice a run, character by
            // character.
            for (std::size_t k = 0; k < largo; ++k) {
                const std::uint8_t c = entrada[k];
                anotar(c, seDesplaza(c) ? static_cast<std::uint8_t>(c + delta[k]) : c,
                       columna_ + k + 1);
            }
        } else {
            informe_.perdidos += perdidos;
        }
    }
    columna_ += largo;
    informe_.traducidos += largo;
    avanzar(largo);
}

// A non-digit key character falls in this block: byte by byte, so that it
// fails exactly where the reference path would, with the state standing
// at the failing character.
void TTraductor::traducirTramoConFallos(const TTabla& t, const std::uint8_t* entrada,
                                        std::size_t largo, std::uint8_t* destino,
                                        std::size_t& escritos) {
    for (std::size_t i = 0; i < largo; ++i) {
        const std::uint8_t c = entrada[i];
        std::uint8_t r = c;
        if (seDesplaza(c)) {
            if (t.esInvalida(fase_)) {
                informe_.fallo = posicionActual();
                informe_.inicioDeLineaDelFallo = inicioDeLinea_;
                throw EClaveNoNumerica(clave_[fase_ % clave_.size()], fase_ % clave_.size() + 1);
            }
            informe_.bajado = informe_.bajado || restaEn(fase_);
            r = static_cast<std::uint8_t>(c + *t.deltaDe(fase_));
        }
        anotar(c, r, columna_ + 1);
        destino[escritos] = r;
        escritos += r != kQuitado ? 1 : 0;
        avanzar(1);
        ++columna_;
        ++informe_.traducidos;
    }
}

} // namespace tarvex::cipher
