// A text filled while the pass looks at it beside: by a file's read and by
// the engine's run, each of which says how long it may make the bytes
// before it next reports. The fillers are held to what they say (the bytes
// never outgrow it, and stay where they are while it fits their room), and
// the pass finds what one pass over the whole text finds, also when the
// bytes had to move (a file that grew since its size was asked, a
// translation longer than its room). Under the sanitizers a pass left
// reading moved bytes is a failure of its own.
#include "core/TextoEnCurso.h"
#include "cipher/Traductor.h"
#include "core/EntradaSalida.h"
#include "core/TextoEnBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tarvex::core {
namespace {

// Every report of a filler, checked against the one before.
class TVigia {
public:
    explicit TVigia(TTextoEnCurso& texto) : texto_(texto) {}

    void llegaron(std::size_t escritos, std::size_t proximo) {
        const std::string& bytes = texto_.bytes();
        if (informes_ > 0) {
            EXPECT_LE(bytes.size(), proximo_) << "report " << informes_;
            if (proximo_ <= capacidad_) {
                EXPECT_EQ(bytes.data(), datos_) << "report " << informes_;
            }
        }
        ++informes_;
        datos_ = bytes.data();
        capacidad_ = bytes.capacity();
        proximo_ = proximo;
        texto_.llegaron(escritos, proximo);
    }
    int informes() const { return informes_; }

private:
    TTextoEnCurso& texto_;
    int informes_ = 0;
    const char* datos_ = nullptr;
    std::size_t capacidad_ = 0;
    std::size_t proximo_ = 0;
};

void igualesAUnaPasada(const TTextoEnCurso::TCompleto& completo, std::string_view esperado) {
    EXPECT_EQ(completo.bytes, esperado);
    const THechos una = analizar(esperado);
    EXPECT_EQ(completo.hechos.saltos, una.saltos);
    EXPECT_EQ(completo.hechos.cero, una.cero);
    EXPECT_EQ(completo.hechos.finDeArchivo, una.finDeArchivo);
    EXPECT_EQ(completo.hechos.altos, una.altos);
    EXPECT_EQ(completo.hechos.utf8, una.utf8);
    EXPECT_EQ(completo.hechos.soloPares, una.soloPares);
}

// Lines of Spanish in Windows-1252, a few lone LFs, over several pieces.
std::string carta(std::size_t largo) {
    std::string t;
    for (int i = 0; t.size() < largo; ++i) {
        t += i % 7 == 0 ? "Ma\xF1"
                          "ana, en M\xE1laga\n"
                        : "Querida Ana: \xBF"
                          "c\xF3mo est\xE1s?\r\n";
    }
    return t;
}

TEST(TextInProgress, AReadFindsTheSameWhetherTheFileIsAsForeseenOrLonger) {
    const auto ruta = std::filesystem::temp_directory_path() / "tarvex-en-curso-prueba";
    const std::string t = carta(5 * 1024 * 1024 + 123);
    std::ofstream(ruta, std::ios::binary) << t;
    // The size the reader was told: the file's, or what it had before it
    // grew (the bytes then outgrow their room and move).
    for (const std::size_t previsto : {t.size(), t.size() / 4, std::size_t{0}}) {
        SCOPED_TRACE(previsto);
        TTextoEnCurso texto(previsto);
        TVigia vigia(texto);
        TArchivoDeTexto(ruta.string())
            .leerTodoEn(texto.bytes(), previsto, t.size() + 1, TTextoEnBytes::kHuecoInicial,
                        [&](std::string_view leido, std::size_t proximo) {
                            vigia.llegaron(leido.size(), proximo);
                        });
        EXPECT_GT(vigia.informes(), 1);
        igualesAUnaPasada(texto.terminar(), t);
    }
    std::filesystem::remove(ruta);
}

TEST(TextInProgress, ARunFindsTheSameWithRoomForItAllOrWithout) {
    const std::string fuente = carta(3 * cipher::TTraductor::kPieza + 77);
    cipher::TTraductor referencia;
    referencia.Iniciar("4721", cipher::TModo::moResta);
    std::string esperado = "antes\r\n";
    referencia.traducirTexto(fuente, esperado);
    for (const std::size_t sitio : {2 * fuente.size(), std::size_t{0}}) {
        SCOPED_TRACE(sitio);
        TTextoEnCurso texto(sitio);
        texto.bytes().reserve(sitio);
        texto.bytes() = "antes\r\n";
        TVigia vigia(texto);
        cipher::TTraductor traductor;
        traductor.Iniciar("4721", cipher::TModo::moResta);
        traductor.traducirTexto(fuente, texto.bytes(), [&](cipher::TTraductor::TAvance a) {
            vigia.llegaron(a.escritos, a.proximo);
        });
        EXPECT_GT(vigia.informes(), 1);
        igualesAUnaPasada(texto.terminar(), esperado);
    }
}

} // namespace
} // namespace tarvex::core
