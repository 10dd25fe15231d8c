// Runs tarvex-cli as a child process with exactly the descriptors and
// environment a probe needs, and reads what it leaves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tarvex::test {

namespace fs = std::filesystem;

// A scratch folder, removed afterwards.
struct TCarpeta {
    fs::path ruta;
    // `clase` starts the folder's name, which the disk stand-ins read.
    explicit TCarpeta(const std::string& clase = "tarvex-cli") {
        std::string plantilla = (fs::temp_directory_path() / (clase + "-XXXXXX")).string();
        ruta = ::mkdtemp(plantilla.data());
    }
    ~TCarpeta() { fs::remove_all(ruta); }
    std::string operator/(const std::string& nombre) const { return (ruta / nombre).string(); }
    std::vector<std::string> nombres() const {
        std::vector<std::string> lista;
        for (const auto& e : fs::directory_iterator(ruta)) {
            lista.push_back(e.path().filename().string());
        }
        std::sort(lista.begin(), lista.end());
        return lista;
    }
};

inline void escribir(const std::string& ruta, const std::string& bytes) {
    std::ofstream(ruta, std::ios::binary) << bytes;
}

inline std::string leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The environment of this process plus `extra` ("NAME=value").
inline std::vector<std::string> entornoCon(const std::vector<std::string>& extra) {
    std::vector<std::string> entorno(extra);
    for (char** e = environ; *e != nullptr; ++e) {
        entorno.emplace_back(*e);
    }
    return entorno;
}

// Becomes the tool with `argumentos`; `entrada`, `salida` and `errores`
// become its descriptors 0, 1 and 2 (-1: closed).
[[noreturn]] inline void ejecutar(const std::vector<std::string>& argumentos,
                                  const std::vector<std::string>& entorno, int entrada, int salida,
                                  int errores, const char* carpeta = nullptr) {
    std::vector<char*> argv{const_cast<char*>(TARVEX_CLI)};
    for (const std::string& a : argumentos) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : entorno) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    if (carpeta != nullptr && ::chdir(carpeta) != 0) {
        ::_exit(126);
    }
    const int fds[3] = {entrada, salida, errores};
    for (int i = 0; i < 3; ++i) {
        if (fds[i] < 0) {
            ::close(i);
        } else if (fds[i] != i) {
            ::dup2(fds[i], i);
        }
    }
    ::execve(TARVEX_CLI, argv.data(), envp.data());
    ::_exit(127);
}

// The same in a child process, whose id it returns.
inline pid_t lanzar(const std::vector<std::string>& argumentos,
                    const std::vector<std::string>& entorno, int entrada, int salida, int errores,
                    const char* carpeta = nullptr) {
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ejecutar(argumentos, entorno, entrada, salida, errores, carpeta);
    }
    return hijo;
}

struct TResultado {
    int codigo = -1; // exit code, or -1 when a signal ended it
    int senal = 0;
    std::string salida;
    std::string errores;
};

inline TResultado esperar(pid_t hijo) {
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    TResultado r;
    if (WIFEXITED(estado)) {
        r.codigo = WEXITSTATUS(estado);
    } else if (WIFSIGNALED(estado)) {
        r.senal = WTERMSIG(estado);
    }
    return r;
}

// One whole run: `entrada` as standard input (nullptr: closed), standard
// output and error kept.
inline TResultado correr(const std::vector<std::string>& argumentos,
                         const std::vector<std::string>& extra = {}, const char* entrada = "",
                         const char* carpeta = nullptr) {
    TCarpeta c;
    int fdEntrada = -1;
    if (entrada != nullptr) {
        escribir(c / "entrada", entrada);
        fdEntrada = ::open((c / "entrada").c_str(), O_RDONLY);
    }
    const int fdSalida = ::open((c / "salida").c_str(), O_WRONLY | O_CREAT, 0600);
    const int fdErrores = ::open((c / "errores").c_str(), O_WRONLY | O_CREAT, 0600);
    TResultado r =
        esperar(lanzar(argumentos, entornoCon(extra), fdEntrada, fdSalida, fdErrores, carpeta));
    for (const int fd : {fdEntrada, fdSalida, fdErrores}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    r.salida = leer(c / "salida");
    r.errores = leer(c / "errores");
    return r;
}

// Polls `hecho` until it holds; false only after a minute, far more than
// the busiest machine takes.
inline bool alFin(const std::function<bool()>& hecho) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hecho()) {
        if (std::chrono::steady_clock::now() > limite) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The names of the files that process `pid` has open, as the system shows
// them ("... (deleted)" for a nameless one).
inline std::vector<std::string> abiertosPor(pid_t pid) {
    std::vector<std::string> lista;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& e : fs::directory_iterator(fds, error)) {
        lista.push_back(fs::read_symlink(e.path(), error).string());
    }
    return lista;
}

} // namespace tarvex::test
