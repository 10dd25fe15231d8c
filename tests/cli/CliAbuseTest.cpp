// tarvex-cli used carelessly or against its user: what it writes to, what it
// shows of the key, what it leaves behind when stopped, and the terminal it
// hands back.
#include "tests/cli/Proceso.h"

#include <sys/sysmacros.h>

namespace tarvex::test {
namespace {

const std::string kClave = "TARVEX_CLAVE=4721";
const std::string kTexto = "Querido amigo:\r\nTe escribo desde Madrid.\r\n";

// What the tool writes for kTexto with key 4721, mode 1, to standard output.
std::string traduccion() {
    TCarpeta c;
    escribir(c / "t.txt", kTexto);
    return correr({"--key-env", "TARVEX_CLAVE", c / "t.txt"}, {kClave}).salida;
}

TEST(CliTargets, SpecialFilesAreWrittenInPlaceAndFoldersRefused) {
    TCarpeta c;
    escribir(c / "t.txt", kTexto);
    const std::string esperada = traduccion();
    ASSERT_FALSE(esperada.empty());

    // A FIFO stays a FIFO, and its reader gets the translation.
    ASSERT_EQ(::mkfifo((c / "tuberia").c_str(), 0600), 0);
    std::string leido;
    std::thread lector([&] { leido = leer(c / "tuberia"); });
    const TResultado r =
        correr({"--key-env", "TARVEX_CLAVE", "-o", c / "tuberia", c / "t.txt"}, {kClave});
    lector.join();
    EXPECT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(leido, esperada);
    struct stat datos {};
    ASSERT_EQ(::lstat((c / "tuberia").c_str(), &datos), 0);
    EXPECT_TRUE(S_ISFIFO(datos.st_mode));

    // A device, where this user may make one (root may replace /dev/null).
    if (::mknod((c / "nulo").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        const TResultado n =
            correr({"--key-env", "TARVEX_CLAVE", "-o", c / "nulo", c / "t.txt"}, {kClave});
        EXPECT_EQ(n.codigo, 0) << n.errores;
        ASSERT_EQ(::lstat((c / "nulo").c_str(), &datos), 0);
        EXPECT_TRUE(S_ISCHR(datos.st_mode));
    }

    // A folder is not written at all.
    fs::create_directory(c / "carpeta");
    const TResultado d =
        correr({"--key-env", "TARVEX_CLAVE", "-o", c / "carpeta", c / "t.txt"}, {kClave});
    EXPECT_EQ(d.codigo, 1);
    EXPECT_NE(d.errores.find(": Cannot create file " + c / "carpeta" + ".\n"), std::string::npos)
        << d.errores;
    EXPECT_TRUE(fs::is_empty(c / "carpeta"));
}

// Any name the system takes is written, up to its limit; a longer one is
// refused as a file that cannot be created, and nothing is left.
TEST(CliTargets, NamesUpToTheSystemsLimitAreWrittenAndOnePastItIsRefused) {
    TCarpeta c;
    escribir(c / "t.txt", kTexto);
    const std::string esperada = traduccion();
    for (const std::size_t largo : {250, 251, 255, 256}) {
        SCOPED_TRACE(largo);
        const std::string salida = c / std::string(largo, 's');
        const TResultado r =
            correr({"--key-env", "TARVEX_CLAVE", "-o", salida, c / "t.txt"}, {kClave});
        if (largo <= 255) {
            EXPECT_EQ(r.codigo, 0) << r.errores;
            EXPECT_EQ(leer(salida), esperada);
            fs::remove(salida);
        } else {
            EXPECT_EQ(r.codigo, 1);
            EXPECT_NE(r.errores.find(": Cannot create file " + salida + ".\n"), std::string::npos)
                << r.errores;
        }
        EXPECT_EQ(c.nombres(), std::vector<std::string>{"t.txt"});
    }
}

// A name that is not UTF-8 is shown as the window shows it: each byte that
// begins no character as "?", the name quoted, never the raw byte, which a
// terminal or a log would take as the start of a character.
TEST(CliTargets, NamesThatAreNotUtf8ShowAQuestionMarkForEachStrayByte) {
    TCarpeta c;
    const TResultado r = correr({"--key-env", "TARVEX_CLAVE", c / "carta\xF1.txt"}, {kClave});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find("tarvex-cli: '" + c / "carta?.txt': File not found.\n"),
              std::string::npos)
        << r.errores;
    EXPECT_EQ(r.errores.find('\xF1'), std::string::npos) << r.errores;
}

TEST(CliKey, NoMessageShowsAnyOfTheKey) {
    TCarpeta c;
    escribir(c / "t.txt", kTexto);
    escribir(c / "crcrlf", "4721\r\r\n");
    const struct {
        std::vector<std::string> argumentos;
        std::string entorno;
        const char* posicion;
        const char* secreto;
    } casos[] = {
        {{"--key-env", "K", c / "t.txt"}, "K=12S4", "posición 3.", "S"},
        {{"--key-file", c / "crcrlf", c / "t.txt"}, "", "posición 5.", "\r"},
        {{"--key-env", "K", c / "t.txt"}, "K=9\xF1", "posición 2.", "\xF1"},
    };
    for (const auto& caso : casos) {
        const TResultado r = correr(caso.argumentos, {caso.entorno});
        EXPECT_EQ(r.codigo, 1);
        EXPECT_NE(r.errores.find(std::string("no es una cifra en la ") + caso.posicion),
                  std::string::npos)
            << r.errores;
        EXPECT_EQ(r.errores.find(caso.secreto), std::string::npos) << r.errores;
        EXPECT_TRUE(r.salida.empty());
    }
}

TEST(CliKey, KeysUpToOneMiBAreReadAndLongerOnesRefused) {
    TCarpeta c;
    escribir(c / "t.txt", kTexto);
    std::string larga(std::size_t{1} << 20, '7');
    escribir(c / "justa", larga + "\n");
    escribir(c / "larga", larga + "7\n");
    const TResultado justa = correr({"--key-file", c / "justa", c / "t.txt"});
    EXPECT_EQ(justa.codigo, 0) << justa.errores;
    EXPECT_EQ(justa.salida.size(), kTexto.size());

    for (const std::string& clave : {c / "larga", std::string("/dev/zero")}) {
        const TResultado r = correr({"--key-file", clave, c / "t.txt"});
        EXPECT_EQ(r.codigo, 1) << clave;
        EXPECT_EQ(r.errores,
                  "tarvex-cli: " + clave + ": la clave pasa de 1 MiB, el largo máximo\n");
    }
    EXPECT_NE(correr({"--help"}).salida.find("1 MiB"), std::string::npos);
}

TEST(CliKey, TheStartingEnvironmentNoLongerHoldsItOnceRead) {
    TCarpeta c;
    ASSERT_EQ(::mkfifo((c / "entrada").c_str(), 0600), 0);
    const int salida = ::open((c / "salida").c_str(), O_WRONLY | O_CREAT, 0600);
    const pid_t hijo = lanzar({"--key-env", "TARVEX_CLAVE", c / "entrada"},
                              entornoCon({"TARVEX_CLAVE=987654321"}), -1, salida, salida);
    const int escritor = ::open((c / "entrada").c_str(), O_WRONLY); // once the tool reads
    const std::string environ = "/proc/" + std::to_string(hijo) + "/environ";
    EXPECT_TRUE(alFin([&] {
        const std::string bloque = leer(environ);
        return bloque.find("TARVEX_CLAVE=") != std::string::npos &&
               bloque.find("987654321") == std::string::npos;
    })) << "the key is still in "
        << environ;
    ASSERT_EQ(::write(escritor, "abc\n", 4), 4);
    ::close(escritor);
    EXPECT_EQ(esperar(hijo).codigo, 0);
    ::close(salida);
}

TEST(CliMessages, NameWhatTheyAreAbout) {
    TCarpeta c;
    escribir(c / "t.txt", kTexto);
    const std::string falta = c / "falta.txt";
    const struct {
        std::vector<std::string> argumentos;
        const char* entrada;
        int codigo;
        std::string mensaje;
    } casos[] = {
        {{"--key-env", "TARVEX_CLAVE", falta}, "", 1, falta + ": File not found.\n"},
        {{"--key-file", falta, c / "t.txt"}, "", 1, falta + ": File not found.\n"},
        {{"--key-env", "TARVEX_CLAVE"}, nullptr, 1, "standard input: I/O error 9.\n"},
        {{"--key-env", "TARVEX_CLAVE", ""}, "", 1, "'': File not found.\n"},
        {{"--key-env", "TARVEX_CLAVE", "-o", "", c / "t.txt"}, "", 2, "-o necesita"},
    };
    for (const auto& caso : casos) {
        const TResultado r = correr(caso.argumentos, {kClave}, caso.entrada);
        EXPECT_EQ(r.codigo, caso.codigo) << caso.mensaje;
        EXPECT_NE(r.errores.find("tarvex-cli: " + caso.mensaje), std::string::npos) << r.errores;
    }
    // Standard output closed: named too.
    const pid_t hijo = lanzar({"--key-env", "TARVEX_CLAVE", c / "t.txt"}, entornoCon({kClave}), -1,
                              -1, ::open((c / "errores").c_str(), O_WRONLY | O_CREAT, 0600));
    EXPECT_EQ(esperar(hijo).codigo, 1);
    EXPECT_EQ(leer(c / "errores"), "tarvex-cli: standard output: Stream write error.\n");
}

TEST(CliOptions, AreParsedTheUsualWay) {
    TCarpeta c;
    escribir(c / "t.txt", kTexto);
    escribir(c / "-raro.txt", kTexto);
    const std::string uno = traduccion();
    const std::string dos =
        correr({"--key-env", "TARVEX_CLAVE", "--mode", "2", c / "t.txt"}, {kClave}).salida;
    ASSERT_NE(uno, dos);
    const struct {
        std::vector<std::string> argumentos;
        int codigo;
        const std::string* salida;
    } casos[] = {
        {{"--key-env", "TARVEX_CLAVE", "--mode=2", c / "t.txt"}, 0, &dos},
        {{"--key-env=TARVEX_CLAVE", "--", "-raro.txt"}, 0, &uno},
        {{"--key-env", "TARVEX_CLAVE", "--mode", "1", "--mode", "2", c / "t.txt"}, 2, nullptr},
        {{"--key-env", "TARVEX_CLAVE", "-o", "a", "-o", "b", c / "t.txt"}, 2, nullptr},
        {{"--key-env", "TARVEX_CLAVE", "--colour", c / "t.txt"}, 2, nullptr},
        {{"--key-env", "TARVEX_CLAVE", "-o", "x", c / "t.txt", c / "t.txt"}, 2, nullptr},
        {{"--key-env", "TARVEX_CLAVE", "--replace", c / "t.txt"}, 2, nullptr},
        {{"--key-env", "TARVEX_CLAVE", "--beside", "-"}, 2, nullptr},
    };
    for (const auto& caso : casos) {
        const TResultado r = correr(caso.argumentos, {kClave}, "", c.ruta.c_str());
        EXPECT_EQ(r.codigo, caso.codigo) << caso.argumentos[2] << r.errores;
        if (caso.salida != nullptr) {
            EXPECT_EQ(r.salida, *caso.salida) << caso.argumentos[2];
        } else {
            EXPECT_NE(r.errores.find("tarvex-cli [--mode"), std::string::npos) << r.errores;
        }
    }
    // "-h" after -o is the output's name, not a request for help.
    const TResultado h =
        correr({"--key-env", "TARVEX_CLAVE", "-o", "-h", "t.txt"}, {kClave}, "", c.ruta.c_str());
    EXPECT_EQ(h.codigo, 0) << h.errores;
    EXPECT_EQ(leer(c / "-h"), uno);
    EXPECT_EQ(correr({"--version"}).salida, "tarvex-cli 1.0\n");
}

// Stopped by a signal while it writes a large -o file, the tool leaves the
// folder as it found it, whether the system gives it a nameless temporary
// file or, on a file system without those, a named one.
TEST(CliSignals, StoppedWhileWritingItLeavesNoTemporaryFile) {
    for (const bool sinTmpfile : {false, true}) {
        for (const int senal : {SIGINT, SIGTERM, SIGHUP}) {
            TCarpeta c(sinTmpfile ? "tarvex-cli-sin-tmpfile" : "tarvex-cli");
            ASSERT_EQ(::mkfifo((c / "entrada").c_str(), 0600), 0);
            escribir(c / "salida.cod", "anterior");
            std::vector<std::string> extra{kClave, "ASAN_OPTIONS=verify_asan_link_order=0"};
            if (sinTmpfile) {
                extra.push_back(std::string("LD_PRELOAD=") + TARVEX_DISCO_EN_FALLA);
            }
            const int errores = ::open((c / "errores").c_str(), O_WRONLY | O_CREAT, 0600);
            const pid_t hijo =
                lanzar({"--key-env", "TARVEX_CLAVE", "-o", c / "salida.cod", c / "entrada"},
                       entornoCon(extra), -1, -1, errores);
            const int escritor = ::open((c / "entrada").c_str(), O_WRONLY);
            const std::string trozo(1 << 16, 'x');
            ASSERT_EQ(::write(escritor, trozo.data(), trozo.size()),
                      static_cast<ssize_t>(trozo.size()));
            // Wait until the copy is open, and see that it has the kind of
            // name this case is about.
            const std::string prefijo = c / ".tarvex-";
            ASSERT_TRUE(alFin([&] {
                for (const std::string& f : abiertosPor(hijo)) {
                    if (f.rfind(c.ruta.string() + "/", 0) == 0 && f != c / "entrada" &&
                        f != c / "errores") {
                        return sinTmpfile == (f.rfind(prefijo, 0) == 0 &&
                                              f.find("(deleted)") == std::string::npos);
                    }
                }
                return false;
            })) << (sinTmpfile ? "no named temporary file" : "no nameless temporary file");
            ::kill(hijo, senal);
            const TResultado r = esperar(hijo);
            ::close(escritor);
            ::close(errores);
            EXPECT_EQ(r.senal, senal);
            EXPECT_EQ(c.nombres(), (std::vector<std::string>{"entrada", "errores", "salida.cod"}))
                << "signal " << senal << (sinTmpfile ? " without O_TMPFILE" : "");
            EXPECT_EQ(leer(c / "salida.cod"), "anterior");
        }
    }
}

} // namespace
} // namespace tarvex::test
