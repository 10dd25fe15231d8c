// The editing commands against the document and rows of a fixed width,
// without any widget: random runs checked against a plain string, and the
// commands a widget hands whole (an input method's replacement, cut, the
// drag's move).
#include "core/Comandos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tarvex::core {
namespace {

// Every line wrapped into rows of kAncho bytes; the end of a row that
// wraps is before its last byte, as a view's is before the blank it
// breaks at. A page is three rows, and the turns are counted.
class TFilasFijas : public TFilas {
public:
    static constexpr std::size_t kAncho = 4;

    explicit TFilasFijas(const TDocumento& documento) : documento_(documento) {}

    std::size_t inicioDeFilaEn(std::size_t posicion) const override {
        return inicio(filaDe(posicion));
    }
    std::size_t finDeFilaEn(std::size_t posicion) const override { return fin(filaDe(posicion)); }
    std::size_t enFila(std::size_t desde, int filas, double& columna) const override {
        TFila fila = filaDe(desde);
        if (columna < 0) {
            columna = static_cast<double>(desde - inicio(fila));
        }
        for (int i = 0; i < std::abs(filas); ++i) {
            const bool hay = filas > 0 ? siguiente(fila) : anterior(fila);
            if (!hay) {
                return filas > 0 ? documento_.size() : 0;
            }
        }
        return std::min(inicio(fila) + static_cast<std::size_t>(columna), fin(fila));
    }
    int filasDePagina() const override { return 3; }
    void desplazar(int filas) override { girado += filas; }

    int girado = 0;

private:
    struct TFila {
        std::size_t linea;
        std::size_t k;
    };
    std::size_t filasDe(std::size_t linea) const {
        const TTextoEnBytes& t = documento_.texto();
        const std::size_t largo = t.finDeLinea(linea) - t.inicioDeLinea(linea);
        return std::max<std::size_t>(1, (largo + kAncho - 1) / kAncho);
    }
    TFila filaDe(std::size_t p) const {
        const TTextoEnBytes& t = documento_.texto();
        const std::size_t linea = t.lineaDe(p);
        return {linea, std::min((p - t.inicioDeLinea(linea)) / kAncho, filasDe(linea) - 1)};
    }
    std::size_t inicio(TFila f) const {
        return documento_.texto().inicioDeLinea(f.linea) + f.k * kAncho;
    }
    std::size_t fin(TFila f) const {
        return f.k + 1 == filasDe(f.linea) ? documento_.texto().finDeLinea(f.linea)
                                           : inicio(f) + kAncho - 1;
    }
    bool siguiente(TFila& f) const {
        if (f.k + 1 < filasDe(f.linea)) {
            ++f.k;
        } else if (f.linea + 1 < documento_.texto().lineas()) {
            f = {f.linea + 1, 0};
        } else {
            return false;
        }
        return true;
    }
    bool anterior(TFila& f) const {
        if (f.k > 0) {
            --f.k;
        } else if (f.linea > 0) {
            f = {f.linea - 1, filasDe(f.linea - 1) - 1};
        } else {
            return false;
        }
        return true;
    }

    const TDocumento& documento_;
};

// The text as a plain string with its caret and anchor, and the column
// that up and down keep, as a person expects them to go.
struct TModelo {
    std::string texto;
    std::size_t cursor = 0;
    std::size_t ancla = 0;
    double columna = -1;

    std::size_t desde() const { return std::min(cursor, ancla); }
    std::size_t hasta() const { return std::max(cursor, ancla); }
    bool seleccion() const { return cursor != ancla; }
    std::size_t siguiente(std::size_t p) const {
        return p >= texto.size() ? p : texto.compare(p, 2, "\r\n") == 0 ? p + 2 : p + 1;
    }
    std::size_t anterior(std::size_t p) const {
        return p == 0 ? 0 : p >= 2 && texto.compare(p - 2, 2, "\r\n") == 0 ? p - 2 : p - 1;
    }
    void poner(std::size_t p, bool extender) {
        cursor = p;
        ancla = extender ? ancla : p;
    }
    void reemplazar(const std::string& con) {
        texto.replace(desde(), hasta() - desde(), con);
        poner(desde() + con.size(), false);
    }
};

TEST(Commands, RandomMovesAndEditsMatchAPlainModel) {
    std::mt19937 rng(27);
    for (int ronda = 0; ronda < 20; ++ronda) {
        TDocumento d;
        TFilasFijas filas(d);
        TComandos comandos(d, filas);
        TModelo m;
        m.texto = "uno dos tres\r\n\r\ncuatro cinco seis siete\r\nocho";
        d.ponerTexto(m.texto);
        for (int paso = 0; paso < 400; ++paso) {
            const int que = std::uniform_int_distribution<int>(0, 15)(rng);
            const bool selecciona = rng() % 3 == 0;
            const bool lectura = d.soloLectura();
            switch (que) {
            case 0:
                comandos.ejecutar(TComando::CaracterSiguiente, selecciona);
                m.poner(m.seleccion() && !selecciona ? m.hasta() : m.siguiente(m.cursor),
                        selecciona);
                m.columna = -1;
                break;
            case 1:
                comandos.ejecutar(TComando::CaracterAnterior, selecciona);
                m.poner(m.seleccion() && !selecciona ? m.desde() : m.anterior(m.cursor),
                        selecciona);
                m.columna = -1;
                break;
            case 2:
            case 3:
            case 4: {
                // Up and down, a page too, keep the column they started at.
                const TComando c = que == 2   ? TComando::FilaSiguiente
                                   : que == 3 ? TComando::FilaAnterior
                                              : TComando::PaginaSiguiente;
                const int n = que == 2 ? 1 : que == 3 ? -1 : 3;
                const int girado = filas.girado;
                comandos.ejecutar(c, selecciona);
                m.poner(filas.enFila(m.cursor, n, m.columna), selecciona);
                ASSERT_EQ(filas.girado - girado, que == 4 ? 3 : 0);
                break;
            }
            case 5:
                comandos.ejecutar(TComando::FinDeFila, selecciona);
                m.poner(filas.finDeFilaEn(m.cursor), selecciona);
                m.columna = -1;
                break;
            case 6:
                comandos.ejecutar(TComando::InicioDeFila, selecciona);
                m.poner(filas.inicioDeFilaEn(m.cursor), selecciona);
                m.columna = -1;
                break;
            case 7: {
                const bool alFin = rng() % 2 == 0;
                comandos.ejecutar(alFin ? TComando::Fin : TComando::Inicio, selecciona);
                m.poner(alFin ? m.texto.size() : 0, selecciona);
                m.columna = -1;
                break;
            }
            case 8:
            case 9: {
                // Delete and Backspace take the selection, or what they reach.
                const bool adelante = que == 8;
                comandos.ejecutar(adelante ? TComando::Borrar : TComando::Retroceso);
                if (!lectura) {
                    if (!m.seleccion()) {
                        m.poner(adelante ? m.siguiente(m.cursor) : m.anterior(m.cursor), true);
                    }
                    m.reemplazar("");
                    m.columna = -1;
                }
                break;
            }
            case 10:
            case 11:
                comandos.ejecutar(TComando::Salto);
                if (!lectura) {
                    m.reemplazar("\r\n");
                    m.columna = -1;
                }
                break;
            case 12:
                comandos.escribir(rng() % 2 ? "x" : " ", true);
                if (!lectura) {
                    m.reemplazar(d.extraer(d.cursor() - 1, d.cursor()));
                    m.columna = -1;
                }
                break;
            case 13: {
                // A click puts the caret anywhere: the column goes.
                const std::size_t en = d.inicioDeCaracter(
                    std::uniform_int_distribution<std::size_t>(0, d.size())(rng));
                d.ponerCursor(en);
                m.poner(en, false);
                m.columna = -1;
                break;
            }
            case 14:
                comandos.ejecutar(TComando::SeleccionarTodo);
                m.ancla = 0;
                m.cursor = m.texto.size();
                m.columna = -1;
                break;
            default:
                d.ponerSoloLectura(!lectura);
                break;
            }
            ASSERT_EQ(d.extraer(0, d.size()), m.texto) << "round " << ronda << " step " << paso;
            ASSERT_EQ(d.cursor(), m.cursor) << "round " << ronda << " step " << paso << " " << que;
            ASSERT_EQ(d.ancla(), m.ancla) << "round " << ronda << " step " << paso << " " << que;
        }
    }
}

TEST(Commands, WhatAWidgetHandsWholeEditsAsAPersonExpects) {
    TDocumento d;
    TFilasFijas filas(d);
    TComandos comandos(d, filas);

    // An input method replaces the two characters before the caret.
    d.ponerTexto("hola ka");
    d.ponerCursor(d.size());
    EXPECT_EQ(comandos.componer("\xE3\x81\x8B", -2, 2), TResultado::Hecho);
    EXPECT_EQ(d.extraer(0, d.size()), "hola \xE3\x81\x8B");
    EXPECT_EQ(comandos.componer("", 0, 0), TResultado::SinCambio);

    // Cut copies the selection before it goes; with none, or read-only,
    // nothing is copied.
    d.ponerTexto("uno dos");
    int copiado = 0;
    std::string visto;
    const auto copiar = [&] {
        ++copiado;
        visto = d.extraer(d.inicioDeSeleccion(), d.finDeSeleccion());
    };
    EXPECT_EQ(comandos.cortar(copiar), TResultado::SinCambio);
    d.seleccionar(0, 4);
    d.ponerSoloLectura(true);
    EXPECT_EQ(comandos.cortar(copiar), TResultado::SinCambio);
    d.ponerSoloLectura(false);
    EXPECT_EQ(comandos.cortar(copiar), TResultado::Hecho);
    EXPECT_EQ(copiado, 1);
    EXPECT_EQ(visto, "uno ");
    EXPECT_EQ(d.extraer(0, d.size()), "dos");

    // A drag's move within is one undo step; dragged out as a move, what
    // it took leaves, where the edits since have put it.
    d.ponerTexto("uno dos tres");
    d.seleccionar(0, 4);
    EXPECT_EQ(comandos.moverSeleccion(d.size()), TResultado::Hecho);
    EXPECT_EQ(d.extraer(0, d.size()), "dos tresuno ");
    comandos.ejecutar(TComando::Deshacer);
    EXPECT_EQ(d.extraer(0, d.size()), "uno dos tres");
    const TMarca desde(d, 4);
    const TMarca hasta(d, 8);
    d.ponerCursor(0);
    comandos.escribir(">>");
    EXPECT_EQ(comandos.quitarArrastrado(desde, hasta), TResultado::Hecho);
    EXPECT_EQ(d.extraer(0, d.size()), ">>uno tres");

    // Backspace in a read-only text leaves the caret where it was.
    d.ponerCursor(3);
    d.ponerSoloLectura(true);
    EXPECT_EQ(comandos.ejecutar(TComando::Retroceso), TResultado::SoloLectura);
    EXPECT_EQ(d.cursor(), 3u);
    EXPECT_FALSE(d.haySeleccion());
}

} // namespace
} // namespace tarvex::core
