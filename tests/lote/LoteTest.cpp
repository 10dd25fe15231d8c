// Many files at once, below the tool and the window: the results' names,
// the same bytes on any number of threads, and a stop that leaves nothing
// half done.
#include "lote/Lote.h"
#include "lote/Nombres.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using lote::TSentido;

// Encoding appends ".cod" even to a name that already ends in it. Decoding takes ".cod" off in
// either case, but only from the end of the file's own name and only when something is left:
// "cartas/.cod" would be left with no name, so it gains ".txt", and the ".cod" in the folder of
// "c.cod/carta" doesn't count.
TEST(BatchNames, EncodingAddsCodAndDecodingTakesItOffOrAddsTxt) {
    const struct {
        const char* fuente;
        TSentido sentido;
        const char* resultado;
    } casos[] = {
        {"carta.txt", TSentido::Codificar, "carta.txt.cod"},
        {"carta.cod", TSentido::Codificar, "carta.cod.cod"},
        {"carta.txt.cod", TSentido::Decodificar, "carta.txt"},
        {"CARTA.COD", TSentido::Decodificar, "CARTA"},
        {"carta", TSentido::Decodificar, "carta.txt"},
        {"notas.txt", TSentido::Decodificar, "notas.txt.txt"},
        {"cartas/.cod", TSentido::Decodificar, "cartas/.cod.txt"},
        {"c.cod/carta", TSentido::Decodificar, "c.cod/carta.txt"},
        {"C:\\cartas\\carta.cod", TSentido::Decodificar, "C:\\cartas\\carta"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(lote::nombreDeResultado(QString::fromUtf8(caso.fuente), caso.sentido),
                  QString::fromUtf8(caso.resultado))
            << caso.fuente;
    }
}

// Each test gets its own fixture and so its own temporary folder, removed with it; a count of the
// files there sees one test's work alone.
class Batch : public ::testing::Test {
protected:
    QString ruta(const QString& nombre) const { return carpeta.filePath(nombre); }
    // A file that can't be opened reads as empty, the same as one with no bytes.
    static QByteArray leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // `cuantos` letters, each its own length, with their results beside.
    std::vector<lote::TArchivo> cartas(int cuantos, const QString& sufijo) {
        std::vector<lote::TArchivo> archivos;
        for (int i = 0; i < cuantos; ++i) {
            const QString nombre = ruta(QStringLiteral("carta-%1.txt").arg(i));
            QFile f(nombre);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The text is 8 bytes and the + 1 keeps letter 0 from being empty: letter 0 has 8
            // bytes, letter 1 has 304, letter 29 has 8592.
            f.write(QByteArray("Se\xF1or:\r\n").repeated(i * 37 + 1));
            archivos.push_back({nombre, nombre + sufijo});
        }
        return archivos;
    }
    QTemporaryDir carpeta;
};

TEST_F(Batch, AnyNumberOfThreadsWritesTheSameBytes) {
    const std::vector<lote::TArchivo> uno = cartas(30, QStringLiteral(".uno"));
    std::vector<lote::TArchivo> varios = uno;
    for (lote::TArchivo& a : varios) {
        // Both batches read the same letters, so only the results need names of their own.
        a.resultado = a.fuente + QStringLiteral(".varios");
    }
    lote::TMarcador m1(uno);
    lote::TMarcador m2(varios);
    const auto r1 = lote::traducir(uno, "4721", {cipher::TModo::moResta, false, false, 1}, m1);
    const auto r2 = lote::traducir(varios, "4721", {cipher::TModo::moResta, false, false, 7}, m2);
    for (std::size_t i = 0; i < uno.size(); ++i) {
        EXPECT_EQ(r1[i].estado, lote::TResultado::TEstado::Hecho);
        EXPECT_EQ(r2[i].estado, lote::TResultado::TEstado::Hecho);
        // Without this, two results that could not be read would compare equal.
        EXPECT_FALSE(leer(uno[i].resultado).isEmpty());
        EXPECT_EQ(leer(uno[i].resultado), leer(varios[i].resultado)) << i;
    }
    EXPECT_EQ(m2.archivosHechos(), 30U);
    EXPECT_EQ(m2.bytesHechos(), m2.bytes());
}

TEST_F(Batch, AStoppedBatchBeginsNoFileAndLeavesNoPartOfOne) {
    const std::vector<lote::TArchivo> archivos = cartas(5, QStringLiteral(".cod"));
    lote::TMarcador marcador(archivos);
    // Stopped before the batch starts, so the outcome doesn't hang on timing.
    marcador.parar();
    const auto resultados = lote::traducir(archivos, "4721", {}, marcador);
    for (const lote::TResultado& r : resultados) {
        EXPECT_EQ(r.estado, lote::TResultado::TEstado::NoHecho);
    }
    // Hidden files count too, so a leftover under a dotted name would show beside the 5 letters.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

} // namespace
} // namespace tarvex
