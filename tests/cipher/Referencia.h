// The plain meaning of a translation, one TraducirCaracter at a time, which
// every faster path and the run report must match exactly. Shared by the
// tests and the fuzzers.
#pragma once

#include "cipher/Traductor.h"

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::test {

inline void traducirPorCaracter(cipher::TTraductor& t, std::string_view linea,
                                std::string& salida) {
    for (const char c : linea) {
        const std::uint8_t r = t.TraducirCaracter(static_cast<std::uint8_t>(c));
        if (r != 0) {
            salida.push_back(static_cast<char>(r));
        }
    }
}

// A key of 1 to `maximo` random decimal digits.
inline std::string claveDeDigitos(std::mt19937& rng, unsigned maximo) {
    std::string clave(1 + rng() % maximo, '0');
    for (char& c : clave) {
        c = static_cast<char>('0' + rng() % 10);
    }
    return clave;
}

// How a run ended: its output, its failure, its state and its report.
struct TCorrida {
    std::string salida;
    std::optional<std::string> error;
    std::size_t posicion = 0;
    cipher::TModo modo = cipher::TModo::moResta;
    cipher::TInforme informe;

    // The same failure, state and report, whatever the output.
    bool mismoFinal(const TCorrida& o) const {
        const cipher::TInforme& a = informe;
        const cipher::TInforme& b = o.informe;
        return error == o.error && posicion == o.posicion && modo == o.modo &&
               a.traducidos == b.traducidos && a.bajado == b.bajado && a.perdidos == b.perdidos &&
               a.primerPerdido == b.primerPerdido && a.quitado == b.quitado && a.fallo == b.fallo;
    }
    bool operator==(const TCorrida& o) const { return salida == o.salida && mismoFinal(o); }
};

void PrintTo(const TCorrida& c, std::ostream* os) {
    const cipher::TInforme& i = c.informe;
    *os << "{" << c.salida.size() << " bytes, error " << c.error.value_or("none") << ", key "
        << c.posicion << ", translated " << i.traducidos << ", lowered " << i.bajado << ", lost "
        << i.perdidos << " first " << i.primerPerdido.linea << ":" << i.primerPerdido.columna
        << ", dropped " << i.quitado.linea << ":" << i.quitado.columna << ", failed "
        << i.fallo.linea << ":" << i.fallo.columna << "}";
}

// A run of `clave` and `modo` in which `traducir(t, salida)` does the work.
template <typename Traducir>
TCorrida correr(const std::string& clave, cipher::TModo modo, Traducir&& traducir) {
    cipher::TTraductor t;
    t.Iniciar(clave, modo);
    TCorrida c;
    try {
        traducir(t, c.salida);
    } catch (const cipher::EClaveNoNumerica& e) {
        c.error =
            e.what() + std::string(" at key position ") + std::to_string(e.posicionEnLaClave());
    }
    c.posicion = t.PosicionClave();
    c.modo = t.ModoActual();
    c.informe = t.informe();
    return c;
}

// The reference for a whole text: each line one character at a time, then
// ended by an empty line call, and CR LF after it.
inline TCorrida textoPorCaracter(const std::string& clave, cipher::TModo modo,
                                 const std::vector<std::string>& lineas) {
    return correr(clave, modo, [&](cipher::TTraductor& t, std::string& salida) {
        for (const std::string& linea : lineas) {
            traducirPorCaracter(t, linea, salida);
            t.TraducirLinea(std::string_view(), salida);
            salida += "\r\n";
        }
    });
}

// The lines of a text whose lines end at CR LF pairs, lone CRs or lone LFs.
inline std::vector<std::string> lineasDeTexto(std::string_view texto) {
    std::vector<std::string> lineas;
    std::string linea;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r' && texto[i] != '\n') {
            linea += texto[i];
            continue;
        }
        i += texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n' ? 1 : 0;
        lineas.push_back(linea);
        linea.clear();
    }
    if (!linea.empty()) {
        lineas.push_back(linea);
    }
    return lineas;
}

// Which characters of a text come back, the long way: each character's
// result on the way there, then each result that was kept on the way back
// with the same key and the other mode.
struct TVuelta {
    cipher::TPosicion primero; // the first character that does not come back
    cipher::TPosicion quitado; // the first one left out on the way there
    std::size_t antes = 0;     // characters that do not come back before it
};

inline TVuelta vueltaPorCaracter(const std::string& clave, cipher::TModo modo,
                                 const std::vector<std::string>& lineas) {
    cipher::TTraductor ida;
    cipher::TTraductor vuelta;
    ida.Iniciar(clave, modo);
    vuelta.Iniciar(clave, cipher::otroModo(modo));
    TVuelta v;
    for (std::size_t n = 0; n < lineas.size(); ++n) {
        for (std::size_t k = 0; k < lineas[n].size(); ++k) {
            const auto c = static_cast<std::uint8_t>(lineas[n][k]);
            const std::uint8_t r = ida.TraducirCaracter(c);
            const bool quitado = r == 0;
            const bool vuelve = !quitado && vuelta.TraducirCaracter(r) == c;
            const cipher::TPosicion aqui{n + 1, k + 1};
            if (quitado && !v.quitado) {
                v.quitado = aqui;
            }
            if (!vuelve && !v.primero) {
                v.primero = aqui;
            }
            v.antes += !vuelve && !v.quitado ? 1 : 0;
        }
    }
    return v;
}

} // namespace tarvex::test
