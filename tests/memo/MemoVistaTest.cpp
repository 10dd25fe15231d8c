// The memo's view on its own, over a document, without a widget: how it
// wraps lines into rows and scrolls, against Qt's own text layout.
#include "memo/MemoVista.h"
#include "bench/TextoEspanol.h"
#include "core/Documento.h"
#include "rtl/Ansi.h"
#include "vcl/Letras.h"

#include <QFontDatabase>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using memo::TVistaDeMemo;

constexpr int kAncho = 300;

QFont letra() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setKerning(false);
    return f;
}

// Where each row of the text starts, walking the view's rows from the top.
std::vector<std::size_t> filasDeLaVista(const TVistaDeMemo& vista) {
    std::vector<std::size_t> inicios;
    std::optional<TVistaDeMemo::TFila> fila = vista.filaDe(0);
    for (; fila; fila = vista.filaSiguiente(*fila)) {
        inicios.push_back(vista.inicioDeFila(*fila));
    }
    return inicios;
}

// Where Qt wraps one line of plain ASCII laid out whole at the same width.
std::vector<std::size_t> filasDeQt(const std::string& linea, const QFont& cara = letra(),
                                   int ancho = kAncho) {
    QTextLayout disposicion(QString::fromLatin1(linea), cara);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    std::vector<std::size_t> inicios;
    disposicion.beginLayout();
    for (QTextLine fila = disposicion.createLine(); fila.isValid();
         fila = disposicion.createLine()) {
        fila.setLineWidth(ancho - 8);
        inicios.push_back(static_cast<std::size_t>(fila.textStart()));
    }
    disposicion.endLayout();
    return inicios;
}

std::string palabras(int n) {
    std::string texto;
    char palabra[16];
    for (int k = 0; k < n; ++k) {
        std::snprintf(palabra, sizeof palabra, "w%04d ", k);
        texto += palabra;
    }
    return texto;
}

class MemoView : public testing::Test {
protected:
    void SetUp() override {
        vista.ponerLetra(letra());
        vista.ponerTamano(QSize(kAncho, 200));
    }
    core::TDocumento documento;
    // The view watches the document itself, from when it is made.
    TVistaDeMemo vista{documento};
};

// A line of thousands of words wraps as Qt wraps it whole: no row breaks
// where one of the view's pieces ends.
TEST_F(MemoView, ALongLineWrapsAsOneTextWithNoBreakWherePiecesMeet) {
    const std::string linea = palabras(2000);
    documento.ponerTexto(linea);
    EXPECT_EQ(filasDeLaVista(vista), filasDeQt(linea));
    // In the panes' bold face too, whose glyphs draw past their advance.
    QFont negrita = vcl::letraDeDiseno(11, true);
    negrita.setKerning(false);
    for (const int ancho : {496, 755, 1199}) {
        vista.ponerLetra(negrita);
        vista.ponerTamano(QSize(ancho, 200));
        EXPECT_EQ(filasDeLaVista(vista), filasDeQt(linea, negrita, ancho)) << ancho;
    }
}

// A long line wrapped away from the view, on the thread that makes a text
// ready, gives Qt's rows too, blanks, long words and all; the view takes
// such rows only when they were measured as it measures now.
TEST_F(MemoView, RowsWrappedAwayFromTheViewAreQtsAndTakenOnlyIfStillRight) {
    const std::string linea = palabras(700) + std::string(9000, 'x') + "  " + palabras(300);
    const TVistaDeMemo::TMedida medida = vista.medida();
    const TVistaDeMemo::TFilasLargas fuera = TVistaDeMemo::envolverAnsi(linea, medida);
    const std::vector<std::size_t> deQt = filasDeQt(linea);
    EXPECT_EQ(std::vector<std::size_t>(fuera.begin(), fuera.end()), deQt);

    vista.ponerTamano(QSize(kAncho / 2, 200));
    const TVistaDeMemo::TMedida estrecha = vista.medida();
    vista.ponerTamano(QSize(kAncho, 200));
    for (const TVistaDeMemo::TMedida& m : {estrecha, medida}) {
        vista.esperarFilas(m, {{0, TVistaDeMemo::envolverAnsi(linea, m)}});
        documento.ponerTexto(linea);
        EXPECT_EQ(filasDeLaVista(vista), deQt);
    }
}

// After edits inside a long line its rows are those of the same text laid
// out afresh.
TEST_F(MemoView, EditsInALongLineWrapItAsIfItWereNew) {
    documento.ponerTexto(palabras(1500));
    filasDeLaVista(vista);
    std::mt19937 rng(5);
    for (int paso = 0; paso < 40; ++paso) {
        const std::size_t en =
            std::uniform_int_distribution<std::size_t>(0, documento.size() - 1)(rng);
        documento.ponerCursor(en);
        if (paso % 3 == 2) {
            documento.borrar(en, std::min(documento.size(), en + 9));
        } else {
            documento.escribir(paso % 2 == 0 ? "xy" : "larguisima palabra ");
        }
        core::TDocumento copia;
        copia.ponerTexto(documento.extraer(0, documento.size()));
        TVistaDeMemo nueva(copia);
        nueva.ponerLetra(letra());
        nueva.ponerTamano(QSize(kAncho, 200));
        const std::vector<std::size_t> editadas = filasDeLaVista(vista);
        const std::vector<std::size_t> frescas = filasDeLaVista(nueva);
        const auto difieren =
            std::mismatch(editadas.begin(), editadas.end(), frescas.begin(), frescas.end());
        ASSERT_TRUE(difieren.first == editadas.end() && difieren.second == frescas.end())
            << "step " << paso << " edit at " << en << ", rows differ from row "
            << (difieren.first - editadas.begin()) << ": "
            << (difieren.first != editadas.end() ? *difieren.first : 0) << " against "
            << (difieren.second != frescas.end() ? *difieren.second : 0);
    }
}

// However the text ends, the caret's row comes wholly into the area, and
// the top never passes the point where the last rows just fill it.
TEST_F(MemoView, TheCaretsRowComesWhollyOnScreen) {
    for (const std::string& texto : {std::string(palabras(3000)), [] {
                                         std::string lineas;
                                         for (int i = 0; i < 500; ++i) {
                                             lineas += "linea " + std::to_string(i) + "\r\n";
                                         }
                                         return lineas + "fin";
                                     }()}) {
        documento.ponerTexto(texto);
        // An area whose height is no whole number of rows.
        vista.ponerTamano(QSize(kAncho, 117));
        vista.asegurarVisible(documento.size());
        const QRect cursor = vista.rectanguloEn(documento.size());
        EXPECT_LE(cursor.bottom(), 117);
        EXPECT_GE(cursor.top(), 0);
        EXPECT_EQ(vista.arriba(), vista.maximoArriba());
        vista.desplazar(5);
        EXPECT_EQ(vista.arriba(), vista.maximoArriba());
    }
}

// Every row of a long line shows all the bytes the wrap gave it, the last
// one too: after the caret goes to the end, after typing there and after
// the width changes, the last row read from the view is the file's end.
TEST_F(MemoView, TheLastRowOfALongLineShowsTheLinesEndWhole) {
    std::string linea = bench::textoEspanol(std::size_t{16} << 20, " ");
    linea.resize(linea.find_last_not_of(' ') + 1);
    // The panes' bold face, whose glyphs draw a pixel past their advance,
    // at a width where the last row ends just short of the edge.
    vista.ponerLetra(vcl::letraDeDiseno(11, true));
    vista.ponerTamano(QSize(496, 200));
    // Wrapped as an open wraps it, away from the view.
    vista.esperarFilas(vista.medida(), {{0, TVistaDeMemo::envolverAnsi(linea, vista.medida())}});
    documento.ponerTexto(linea);
    const auto comprobar = [&](const char* cuando) {
        SCOPED_TRACE(cuando);
        vista.asegurarVisible(documento.size());
        const TVistaDeMemo::TFila fila = vista.filaDe(documento.size());
        EXPECT_FALSE(vista.filaSiguiente(fila));
        const std::string fin = documento.extraer(vista.inicioDeFila(fila), documento.size());
        EXPECT_EQ(vista.textoDeFila(fila).toStdString(), rtl::ansiAQString(fin).toStdString());
    };
    comprobar("at the end");
    documento.ponerCursor(documento.size());
    documento.escribir("x");
    comprobar("after typing there");
    for (const int ancho : {755, 1199, 1347}) {
        vista.ponerTamano(QSize(ancho, 200));
        comprobar("after a resize");
    }
}

} // namespace
} // namespace tarvex
