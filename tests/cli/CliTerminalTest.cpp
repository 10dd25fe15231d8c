// The key asked for on a terminal (a pseudo-terminal here, with the tool in
// its foreground job as a shell would run it): echo is off while it asks,
// and back on however the question ends.
#include "tests/cli/Proceso.h"

#include <poll.h>
#include <termios.h>

namespace tarvex::test {
namespace {

// A pseudo-terminal whose foreground job is one tarvex-cli, started by a
// small stand-in for a shell that reports each change of the job's state.
class TTerminal {
public:
    TTerminal(const std::vector<std::string>& argumentos) {
        maestro_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(maestro_);
        ::unlockpt(maestro_);
        const std::string nombre = ::ptsname(maestro_);
        esclavo_ = ::open(nombre.c_str(), O_RDWR | O_NOCTTY);
        int tubo[2];
        EXPECT_EQ(::pipe(tubo), 0);
        const std::vector<std::string> entorno = entornoCon({});
        shell_ = ::fork();
        if (shell_ == 0) {
            ::close(tubo[0]);
            ::setsid();
            const int tty = ::open(nombre.c_str(), O_RDWR); // becomes the controlling terminal
            const pid_t job = lanzarEnPrimerPlano(argumentos, entorno, tty);
            (void)!::write(tubo[1], &job, sizeof job);
            for (;;) {
                int estado = 0;
                if (::waitpid(job, &estado, WUNTRACED) < 0) {
                    ::_exit(0);
                }
                (void)!::write(tubo[1], &estado, sizeof estado);
                if (!WIFSTOPPED(estado)) {
                    ::_exit(0);
                }
            }
        }
        ::close(tubo[1]);
        informes_ = tubo[0];
        EXPECT_EQ(::read(informes_, &job_, sizeof job_), static_cast<ssize_t>(sizeof job_));
    }
    ~TTerminal() {
        ::kill(job_, SIGKILL);
        ::kill(job_, SIGCONT);
        ::waitpid(shell_, nullptr, 0);
        for (const int fd : {maestro_, esclavo_, informes_}) {
            ::close(fd);
        }
    }

    pid_t job() const { return job_; }
    bool eco() const {
        termios t{};
        ::tcgetattr(esclavo_, &t);
        return (t.c_lflag & ECHO) != 0;
    }
    void teclear(const std::string& teclas) {
        ASSERT_EQ(::write(maestro_, teclas.data(), teclas.size()),
                  static_cast<ssize_t>(teclas.size()));
    }
    // Everything shown on the terminal so far, waiting until it holds `texto`.
    bool muestra(const std::string& texto) {
        return alFin([&] {
            pollfd p{maestro_, POLLIN, 0};
            while (::poll(&p, 1, 0) > 0) {
                char bytes[256];
                const ssize_t n = ::read(maestro_, bytes, sizeof bytes);
                if (n <= 0) {
                    break;
                }
                pantalla_.append(bytes, static_cast<std::size_t>(n));
            }
            return pantalla_.find(texto) != std::string::npos;
        });
    }
    void olvidarPantalla() { pantalla_.clear(); }
    const std::string& pantalla() const { return pantalla_; }
    // The job's next change: stopped, or how it ended.
    int siguienteEstado() {
        int estado = 0;
        EXPECT_EQ(::read(informes_, &estado, sizeof estado), static_cast<ssize_t>(sizeof estado));
        return estado;
    }

private:
    static pid_t lanzarEnPrimerPlano(const std::vector<std::string>& argumentos,
                                     const std::vector<std::string>& entorno, int tty) {
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            ::signal(SIGTTOU, SIG_IGN);
            ::tcsetpgrp(tty, ::getpid());
            ::signal(SIGTTOU, SIG_DFL);
            ejecutar(argumentos, entorno, tty, tty, tty);
        }
        ::setpgid(job, job);
        return job;
    }

    int maestro_ = -1;
    int esclavo_ = -1;
    int informes_ = -1;
    pid_t shell_ = -1;
    pid_t job_ = -1;
    std::string pantalla_;
};

TEST(CliTerminal, EchoComesBackWhenASignalEndsTheQuestion) {
    TCarpeta c;
    escribir(c / "t.txt", "Hola\r\n");
    const struct {
        const char* nombre;
        int senal;
        const char* tecla; // typed instead of sent, where a terminal has one
    } casos[] = {
        {"Ctrl+C", SIGINT, "\x03"}, {"SIGTERM", SIGTERM, nullptr}, {"SIGHUP", SIGHUP, nullptr}};
    for (const auto& caso : casos) {
        TTerminal t({"-o", c / "t.cod", c / "t.txt"});
        ASSERT_TRUE(t.muestra("Clave: ")) << caso.nombre;
        ASSERT_TRUE(alFin([&] { return !t.eco(); })) << caso.nombre;
        t.teclear("47");
        if (caso.tecla != nullptr) {
            t.teclear(caso.tecla);
        } else {
            ::kill(t.job(), caso.senal);
        }
        const int estado = t.siguienteEstado();
        EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == caso.senal) << caso.nombre;
        EXPECT_TRUE(t.eco()) << caso.nombre << ": echo left off";
        EXPECT_FALSE(fs::exists(c / "t.cod")) << caso.nombre;
    }
}

TEST(CliTerminal, AStopGivesEchoBackAndGoingOnAsksAgainWithout) {
    TCarpeta c;
    escribir(c / "t.txt", "Hola\r\n");
    TTerminal t({"-o", c / "t.cod", c / "t.txt"});
    ASSERT_TRUE(t.muestra("Clave: "));
    ASSERT_TRUE(alFin([&] { return !t.eco(); }));
    t.olvidarPantalla();
    t.teclear("\x1a"); // Ctrl+Z
    const int parado = t.siguienteEstado();
    ASSERT_TRUE(WIFSTOPPED(parado) && WSTOPSIG(parado) == SIGTSTP);
    EXPECT_TRUE(t.eco()) << "stopped with echo off";

    ::kill(t.job(), SIGCONT); // "fg"
    EXPECT_TRUE(t.muestra("Clave: "));
    EXPECT_TRUE(alFin([&] { return !t.eco(); })) << "asking again with echo on";
    t.teclear("4721\n");
    const int fin = t.siguienteEstado();
    EXPECT_TRUE(WIFEXITED(fin) && WEXITSTATUS(fin) == 0);
    EXPECT_TRUE(t.eco());
    EXPECT_EQ(leer(c / "t.cod").size(), 6U);
}

// Many files on a terminal: the replace question and the key are asked once
// each, a progress line is drawn in place (carriage returns, no new lines)
// and blanked at the end, so that the shell's prompt finds a clean line.
TEST(CliTerminal, ABatchAsksOnceForEachAnswerAndDrawsItsProgressInPlace) {
    TCarpeta c;
    escribir(c / "a.txt", "Querido amigo:\r\n");
    escribir(c / "b.txt", "Te escribo.\r\n");
    escribir(c / "b.txt.cod", "anterior");
    TTerminal t({c / "a.txt", c / "b.txt"});
    ASSERT_TRUE(t.muestra(c / "b.txt.cod. \xC2\xBFReemplazarlo? [s/N] "));
    EXPECT_TRUE(t.eco()) << "a yes or no is seen as it is typed";
    t.teclear("s\n");
    ASSERT_TRUE(t.muestra("Clave: "));
    ASSERT_TRUE(alFin([&] { return !t.eco(); }));
    t.teclear("4721\n");
    const int fin = t.siguienteEstado();
    EXPECT_TRUE(WIFEXITED(fin) && WEXITSTATUS(fin) == 0);
    ASSERT_TRUE(t.muestra(" MiB"));
    t.muestra("\r\r\r"); // whatever else came, read
    const std::string& pantalla = t.pantalla();
    EXPECT_EQ(pantalla.find("Clave: "), pantalla.rfind("Clave: "));
    const std::size_t linea = pantalla.find("\r0/2 ");
    ASSERT_NE(linea, std::string::npos) << pantalla;
    const std::string dibujo = pantalla.substr(linea);
    EXPECT_EQ(dibujo.find('\n'), std::string::npos) << dibujo;
    // It ends blanking the line it drew last, and back at its start.
    const std::size_t blancos = dibujo.find_last_not_of(' ', dibujo.size() - 2);
    EXPECT_EQ(dibujo.back(), '\r');
    EXPECT_EQ(dibujo[blancos], '\r');
    EXPECT_GT(dibujo.size() - blancos, 20U) << dibujo;

    TCarpeta aparte;
    escribir(aparte / "clave", "4721\n");
    const TResultado uno = correr({"--key-file", aparte / "clave", c / "b.txt"});
    EXPECT_EQ(leer(c / "b.txt.cod"), uno.salida);
    EXPECT_EQ(leer(c / "a.txt.cod").size(), 16U);
}

} // namespace
} // namespace tarvex::test
