// Another program timed as a user would run it: a fork, an exec, the wait,
// and what the child's peak memory was.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarvex::bench {

struct Medida {
    double segundos;
    double picoMiB;
    int codigo; // its exit status, or -1
};

// Runs `argumentos` with standard input from `desde` and output to `hacia`,
// with the key the benchmarks use in TARVEX_BENCH_CLAVE.
inline Medida ejecutar(std::vector<std::string> argumentos, const std::string& desde = "/dev/null",
                       const std::string& hacia = "/dev/null") {
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t hijo = fork();
    if (hijo == 0) {
        const int in = open(desde.c_str(), O_RDONLY);
        const int out = open(hacia.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        // What it says is not what is measured; its exit status tells a failure.
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : argumentos) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        setenv("TARVEX_BENCH_CLAVE", "4721", 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(hijo, &estado, 0, &uso);
    const std::chrono::duration<double> tiempo = std::chrono::steady_clock::now() - inicio;
    return {tiempo.count(), static_cast<double>(uso.ru_maxrss) / 1024.0,
            WIFEXITED(estado) ? WEXITSTATUS(estado) : -1};
}

} // namespace tarvex::bench
