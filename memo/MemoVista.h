// How a memo's document looks: its lines wrapped at the memo's width into
// rows, laid out and painted only where they are on screen, and the first
// row on screen. A long line is laid out in pieces of whole rows, which it
// is wrapped into as one text, so that no row breaks where a piece ends.
// The view keeps what it laid out per line, and an edit drops only the
// lines it touched. It watches the document itself, which it only reads,
// and keeps its first row by a mark. It knows no widget: the memo tells it
// its size, face and what is being composed, and asks it where things
// are; the editing commands move through its rows.
#pragma once

#include "core/Comandos.h"
#include "core/Documento.h"
#include "core/Marca.h"
#include "rtl/Muestra.h"

#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

namespace tarvex::memo {

class TVistaDeMemo : public core::TFilas, private core::TObservadorDeDocumento {
public:
    explicit TVistaDeMemo(const core::TDocumento& documento);
    ~TVistaDeMemo() override;
    TVistaDeMemo(const TVistaDeMemo&) = delete;
    TVistaDeMemo& operator=(const TVistaDeMemo&) = delete;

    // A piece of a line laid out on its own, and a row of it.
    struct TSitio {
        std::size_t linea = 0;
        std::size_t trozo = 0;
        bool operator==(const TSitio&) const = default;
    };
    struct TFila {
        TSitio sitio;
        int fila = 0;
        bool operator==(const TFila&) const = default;
    };

    void ponerLetra(const QFont& letra);
    // The size of the area the rows are painted in.
    void ponerTamano(QSize tamano);
    // What an input method is composing, shown at the caret.
    void ponerPreedicion(const QString& texto);
    const QString& preedicion() const noexcept { return preedicion_; }

    // Rows: the one that holds a position, where one starts and ends, and
    // those around it.
    TFila filaDe(std::size_t posicion) const;
    std::size_t inicioDeFila(TFila fila) const;
    // The end of a row: before the blank a wrapped row breaks at, or the
    // end of its line.
    std::size_t finDeFila(TFila fila) const;
    std::optional<TFila> filaSiguiente(TFila fila) const;
    std::optional<TFila> filaAnterior(TFila fila) const;
    // The row `filas` rows after `fila` (before, when negative), stopping
    // at the first or last; `movidas` says how many it went.
    TFila filaA(TFila fila, int filas, int* movidas = nullptr) const;
    // The position `filas` rows from `desde` at the column `columna` keeps
    // (measured from `desde` when negative).
    std::size_t enFila(std::size_t desde, int filas, double& columna) const override;
    std::size_t inicioDeFilaEn(std::size_t posicion) const override {
        return inicioDeFila(filaDe(posicion));
    }
    std::size_t finDeFilaEn(std::size_t posicion) const override {
        return finDeFila(filaDe(posicion));
    }

    // Where a point of the area falls, and where the caret shows at a
    // position (its rectangle, in the area).
    std::size_t posicionEn(QPoint punto) const;
    QRect rectanguloEn(std::size_t posicion) const;
    // The text shown around the caret for an input method: the caret's
    // piece, and positions in it.
    QString textoAlrededor(std::size_t posicion) const;
    // The text a row shows, as it was laid out.
    QString textoDeFila(TFila fila) const;
    int indiceAlrededor(std::size_t posicion, std::size_t en) const;

    void pintar(QPainter& pintor, const QPalette& colores, bool conCursor,
                std::optional<std::size_t> soltarEn) const;

    // Scrolling. The first row on screen starts at `arriba()`; it is never
    // past `maximoArriba()`, where the last rows just fill the area.
    std::size_t arriba() const;
    void ponerArriba(std::size_t posicion);
    std::size_t maximoArriba() const;
    // The bytes from the top to the first row below the area.
    std::size_t bytesEnPantalla() const;
    void desplazar(int filas) override;
    int filasDePagina() const override;
    // Brings the row of `posicion` wholly on screen; whether it scrolled.
    bool asegurarVisible(std::size_t posicion);

    // Everything laid out goes, to be laid out anew.
    void olvidar();

    // Wrapping a long line of code-page bytes away from the view, on the
    // thread that makes a text ready, so that a big text shows at once:
    // the measures taken here, the rows worked out anywhere with them, and
    // taken in here, for a line of the text the view shows next, unless
    // the measures have changed meanwhile (the memo was resized).
    struct TMedida {
        std::int64_t ancho = 0; // in 64ths of a pixel, as the advances
        std::int64_t tab = 1;
        std::array<std::int64_t, 256> avances{};
        // What each byte draws past its advance at a row's end.
        std::array<std::int64_t, 256> sobras{};
        bool operator==(const TMedida&) const = default;
    };
    // Where the rows of a long line start, from the line's start.
    using TFilasLargas = std::vector<std::uint32_t>;
    struct TFilasDeLinea {
        std::size_t linea = 0;
        TFilasLargas filas;
    };
    // A line longer than this is wrapped by the view itself and laid out
    // in pieces of some rows; a shorter one is laid out whole.
    static constexpr std::size_t kLineaLarga = 4096;
    TMedida medida() const;
    static bool esLarga(std::string_view linea) noexcept { return linea.size() > kLineaLarga; }
    static TFilasLargas envolverAnsi(std::string_view linea, const TMedida& medida);
    // Rows worked out for the text that the document takes next, as a
    // whole; kept until then.
    void esperarFilas(const TMedida& medida, std::vector<TFilasDeLinea> lineas);
    void dejarDeEsperar() noexcept { filasEsperadas_.reset(); }

private:
    // A long line is laid out in pieces of this many rows.
    static constexpr std::size_t kFilasPorTrozo = 32;
    static constexpr int kMargen = 4;
    static qreal distanciaDeTab(const QFont& letra);

    struct TTrozo {
        std::size_t inicio = 0;
        std::size_t fin = 0;
        rtl::TMuestra muestra;
        QTextLayout disposicion;
        qreal alto = 0;
    };
    struct THash {
        std::size_t operator()(const TSitio& s) const noexcept {
            return std::hash<std::size_t>()(s.linea * 1315423911u + s.trozo);
        }
    };
    void alCambiar(const core::TDocumento& documento, const core::TCambio& cambio) override;
    void alCambiarTodo(const core::TDocumento& documento) override;
    void alCambiarEstado(const core::TDocumento& documento) override;
    void adoptar(const TMedida& medida, std::vector<TFilasDeLinea> lineas);
    bool esLarga(std::size_t linea) const;
    const TFilasLargas& filasLargas(std::size_t linea) const;
    TFilasLargas envolver(std::size_t linea, std::size_t desde, const TFilasLargas* viejas,
                          std::size_t hastaEdicion, std::ptrdiff_t corrimiento) const;
    struct TMedidaDeCaracter {
        qreal avance = 0;
        qreal sobra = 0; // drawn past the advance, at a row's end
    };
    const TMedidaDeCaracter& medidaDe(char32_t punto) const;
    std::size_t trozosDe(std::size_t linea) const;
    std::size_t inicioDeTrozo(std::size_t linea, std::size_t k) const;
    TSitio sitioDe(std::size_t posicion) const;
    const TTrozo& trozo(TSitio sitio) const;
    std::optional<TSitio> sitioSiguiente(TSitio sitio) const;
    std::optional<TSitio> sitioAnterior(TSitio sitio) const;
    static int indiceEn(const TTrozo& t, std::size_t posicion);
    static std::size_t byteEn(const TTrozo& t, int indice);
    qreal altoDe(TFila fila) const;
    qreal anchoDeFila() const;
    qreal altoUtil() const;
    int filasVisibles() const;

    const core::TDocumento& documento_;
    core::TMarca arriba_;
    core::TCodificacion codigo_;
    std::optional<std::pair<TMedida, std::vector<TFilasDeLinea>>> filasEsperadas_;
    QFont letra_;
    QSize tamano_;
    QString preedicion_;
    mutable std::unordered_map<TSitio, std::unique_ptr<TTrozo>, THash> trozos_;
    mutable std::unordered_map<std::size_t, TFilasLargas> largas_;
    mutable std::unordered_map<char32_t, TMedidaDeCaracter> medidas_;
    // The advance of each byte as Windows-1252 shows it, or as ASCII.
    mutable std::array<std::int64_t, 256> avancesDeBytes_{}; // in 64ths of a pixel
    mutable std::array<std::int64_t, 256> sobrasDeBytes_{};
    mutable bool avancesListos_ = false;
};

} // namespace tarvex::memo
