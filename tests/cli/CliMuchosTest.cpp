// tarvex-cli on many files at once: each result beside its source is what
// one call for that file alone writes, a file that fails is named and the
// others go on, and a folder comes back whole from its results.
#include "tests/cli/Proceso.h"

#include <algorithm>

namespace tarvex::test {
namespace {

const std::string kClave = "TARVEX_CLAVE=4721";

// The texts a folder of letters holds, by the name each is kept under.
const std::vector<std::pair<std::string, std::string>> kTextos = {
    {"utf8.txt", "M\xC3\xA1laga, \xC2\xBF"
                 "c\xC3\xB3mo est\xC3\xA1s?\r\nBien.\r\n"},
    {"ansi.txt", "Se\xF1or Mu\xF1oz:\r\nle escribo desde C\xE1"
                 "diz.\r\n"},
    {"vacio.txt", ""},
    {"lf.txt", "una\nlinea\nsolo LF\n"},
    {"cero.txt", std::string("antes\0despues\r\n", 15)},
    {"sin-final.txt", "sin salto al final"},
};

std::string uno(const std::vector<std::string>& opciones, const std::string& fuente) {
    TCarpeta aparte;
    std::vector<std::string> argumentos{"--key-env", "TARVEX_CLAVE"};
    argumentos.insert(argumentos.end(), opciones.begin(), opciones.end());
    argumentos.insert(argumentos.end(), {"-o", aparte / "r", fuente});
    const TResultado r = correr(argumentos, {kClave});
    EXPECT_EQ(r.codigo, 0) << r.errores;
    return leer(aparte / "r");
}

bool dice(const TResultado& r, const std::string& linea) {
    return r.errores.find("tarvex-cli: " + linea + "\n") != std::string::npos;
}

TEST(CliBatch, EachResultIsWhatOneCallWritesAndFailuresAreNamed) {
    const struct {
        const char* modo;
        const char* sufijo; // what the result's name adds
        const char* cod;    // the result of "carta.cod"
    } modos[] = {{"1", ".cod", "carta.cod.cod"}, {"2", ".txt", "carta"}};
    for (const auto& m : modos) {
        SCOPED_TRACE(m.modo);
        TCarpeta c;
        std::vector<std::string> argumentos{"--key-env", "TARVEX_CLAVE", "--mode", m.modo};
        std::vector<std::pair<std::string, std::string>> buenos; // source, result
        for (const auto& [nombre, texto] : kTextos) {
            escribir(c / nombre, texto);
            buenos.emplace_back(c / nombre, c / (nombre + m.sufijo));
        }
        escribir(c / "carta.cod", "Querido amigo:\r\n");
        buenos.emplace_back(c / "carta.cod", c / m.cod);
        // What fails: a folder, a missing file, a FIFO, a result that is there.
        fs::create_directory(c / "carpeta");
        ASSERT_EQ(::mkfifo((c / "tuberia").c_str(), 0600), 0);
        escribir(c / "hecho.txt", "nuevo");
        escribir(c / (std::string("hecho.txt") + m.sufijo), "anterior");
        for (const auto& [fuente, resultado] : buenos) {
            argumentos.push_back(fuente);
        }
        for (const char* malo : {"carpeta", "no-existe.txt", "tuberia", "hecho.txt"}) {
            argumentos.push_back(c / malo);
        }
        // A file this user may not read, where the user is not root.
        const bool sinLeer = ::geteuid() != 0;
        if (sinLeer) {
            escribir(c / "privado.txt", "secreto");
            ::chmod((c / "privado.txt").c_str(), 0);
            argumentos.push_back(c / "privado.txt");
        }

        const TResultado r = correr(argumentos, {kClave});
        EXPECT_EQ(r.codigo, 1);
        for (const auto& [fuente, resultado] : buenos) {
            SCOPED_TRACE(fuente);
            EXPECT_EQ(leer(resultado), uno({"--mode", m.modo}, fuente));
        }
        EXPECT_EQ(leer(c / (std::string("hecho.txt") + m.sufijo)), "anterior");
        EXPECT_TRUE(dice(r, c / "carpeta: File access denied.")) << r.errores;
        EXPECT_TRUE(dice(r, c / "no-existe.txt: File not found.")) << r.errores;
        EXPECT_TRUE(dice(r, c / "tuberia: Cannot open file " + c / "tuberia.")) << r.errores;
        EXPECT_TRUE(dice(r, c / (std::string("hecho.txt") + m.sufijo) +
                                ": ya existe; --replace lo reemplaza"))
            << r.errores;
        EXPECT_NE(r.errores.find(c / "cero.txt: El texto termina en la l"), std::string::npos)
            << r.errores;
        if (sinLeer) {
            EXPECT_TRUE(dice(r, c / "privado.txt: File access denied.")) << r.errores;
        }
        EXPECT_TRUE(dice(r, sinLeer ? "5 de 12 archivos no se tradujeron"
                                    : "4 de 11 archivos no se tradujeron"))
            << r.errores;
        // Nothing half written, no copy left behind.
        for (const std::string& nombre : c.nombres()) {
            EXPECT_EQ(nombre.rfind(".tarvex-", 0), std::string::npos) << nombre;
        }
        EXPECT_FALSE(fs::exists(c / "carpeta.cod") || fs::exists(c / "tuberia.cod"));

        // With --replace the result that was there is replaced too, and all
        // went well once the files that cannot be read are left out.
        const TResultado otra = correr({"--key-env", "TARVEX_CLAVE", "--mode", m.modo, "--replace",
                                        c / "hecho.txt", c / "utf8.txt"},
                                       {kClave});
        EXPECT_EQ(otra.codigo, 0) << otra.errores;
        EXPECT_EQ(leer(c / (std::string("hecho.txt") + m.sufijo)),
                  uno({"--mode", m.modo}, c / "hecho.txt"));
    }
}

// Encoded in one folder and decoded in another, every letter comes back as
// it was: its lines end in CR LF, as the window writes them, or in LF alone
// with --lf.
TEST(CliBatch, AFolderComesBackWholeFromItsResults) {
    for (const bool lf : {false, true}) {
        SCOPED_TRACE(lf);
        TCarpeta a;
        TCarpeta b;
        std::vector<std::string> codificar{"--key-env", "TARVEX_CLAVE"};
        std::vector<std::string> decodificar{"--key-env", "TARVEX_CLAVE", "--mode", "2"};
        if (lf) {
            codificar.emplace_back("--lf");
            decodificar.emplace_back("--lf");
        }
        std::vector<std::pair<std::string, std::string>> cartas;
        for (int i = 0; i < 40; ++i) {
            std::string texto;
            for (int linea = 0; linea <= i % 7; ++linea) {
                texto += "Carta " + std::to_string(i) + ", l\xEDnea " + std::to_string(linea) +
                         ": \xA1"
                         "Hola." +
                         (lf ? "\n" : "\r\n");
            }
            // No character below code 42, which a key digit could lower past 33.
            const std::string nombre = "carta-" + std::to_string(i) + ".txt";
            cartas.emplace_back(nombre, texto);
            escribir(a / nombre, texto);
            codificar.push_back(a / nombre);
        }
        const TResultado ida = correr(codificar, {kClave});
        ASSERT_EQ(ida.codigo, 0) << ida.errores;
        for (const auto& [nombre, texto] : cartas) {
            fs::rename(a / (nombre + ".cod"), b / (nombre + ".cod"));
            decodificar.push_back(b / (nombre + ".cod"));
        }
        const TResultado vuelta = correr(decodificar, {kClave});
        ASSERT_EQ(vuelta.codigo, 0) << vuelta.errores;
        for (const auto& [nombre, texto] : cartas) {
            EXPECT_EQ(leer(b / nombre), texto) << nombre;
        }
    }
}

// A key character that is not a digit fails the files whose text reaches
// it, and only those, without showing it.
TEST(CliBatch, AKeyThatIsNotAllDigitsFailsOnlyTheFilesThatReachItsLetter) {
    TCarpeta c;
    escribir(c / "corta.txt", "ab\r\n");
    escribir(c / "larga.txt", "abcd\r\n");
    const TResultado r = correr({"--key-env", "K", c / "corta.txt", c / "larga.txt"}, {"K=12\xA7"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(fs::exists(c / "corta.txt.cod"));
    EXPECT_FALSE(fs::exists(c / "larga.txt.cod"));
    EXPECT_NE(r.errores.find(c / "larga.txt: la clave tiene un car"), std::string::npos)
        << r.errores;
    EXPECT_NE(r.errores.find("posici\xC3\xB3n 3."), std::string::npos) << r.errores;
    EXPECT_EQ(r.errores.find("\xA7"), std::string::npos) << r.errores;
    EXPECT_TRUE(dice(r, "1 de 2 archivos no se tradujeron")) << r.errores;
}

// Output that is not a terminal gets no progress line: a log reads the
// failures alone.
TEST(CliBatch, NoProgressLineGoesIntoAPipeOrAFile) {
    TCarpeta c;
    escribir(c / "a.txt", "Hola\r\n");
    escribir(c / "b.txt", "Adi\xF3s\r\n");
    const TResultado r = correr({"--key-env", "TARVEX_CLAVE", c / "a.txt", c / "b.txt"}, {kClave});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "");
}

} // namespace
} // namespace tarvex::test
