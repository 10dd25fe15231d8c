/*
 * Draws the batch's progress from a thread of its own while the caller's thread does the work. The
 * constructor draws the first line and starts the thread, which reads the marker's counters at
 * each redraw; the destructor tells it to finish and waits until the line is erased. The marker is
 * held by reference and must outlive the line. Without a terminal no thread is started and nothing
 * is drawn.
 */
#include "cli/Progreso.h"

#include "cli/Terminal.h"
#include "core/Idioma.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace tarvex::cli {

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr auto kCadaCuanto = std::chrono::milliseconds(200);

// Only the point changes for Spanish: 12.34 gives "12.3", then "12,3".
std::string conUnDecimal(double valor, bool espanol) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f", valor);
    std::string s = texto;
    if (espanol) {
        for (char& c : s) {
            if (c == '.') {
                c = ',';
            }
        }
    }
    return s;
}

std::string tiempo(double segundos) {
    // Rounded up, so 0.2 s left shows as 1 s and not 0. 59.2 becomes 60 and shows as "1 min 00 s";
    // 3725 shows as "1 h 02 min", its seconds dropped.
    const auto s = static_cast<long long>(std::ceil(segundos));
    char texto[32];
    if (s < 60) {
        std::snprintf(texto, sizeof texto, "%lld s", s);
    } else if (s < 3600) {
        std::snprintf(texto, sizeof texto, "%lld min %02lld s", s / 60, s % 60);
    } else {
        std::snprintf(texto, sizeof texto, "%lld h %02lld min", s / 3600, s / 60 % 60);
    }
    return texto;
}

} // namespace

std::string textoDeProgreso(std::size_t archivosHechos, std::size_t archivos,
                            std::size_t bytesHechos, std::size_t bytes, double segundos,
                            bool espanol) {
    std::string t = std::to_string(archivosHechos) + "/" + std::to_string(archivos) +
                    (espanol ? " archivos, " : " files, ") +
                    conUnDecimal(static_cast<double>(bytesHechos) / kMiB, espanol) +
                    (espanol ? " de " : " of ") +
                    conUnDecimal(static_cast<double>(bytes) / kMiB, espanol) + " MiB";
    // Nothing done yet would make the rate 0 and the division below meaningless, and a very short
    // time gives a wild rate.
    if (segundos >= 0.5 && bytesHechos > 0) {
        const double porSegundo = static_cast<double>(bytesHechos) / segundos;
        // The min keeps the unsigned subtraction from wrapping round if more bytes are done than
        // were counted. With 4 of 12 MiB done in 2 s, the rate is 2 MiB/s and 4 s are left.
        const double quedan =
            static_cast<double>(bytes - std::min(bytes, bytesHechos)) / porSegundo;
        t += ", " + conUnDecimal(porSegundo / kMiB, espanol) + " MiB/s, " +
             (espanol ? "quedan " + tiempo(quedan) : tiempo(quedan) + " left");
    }
    return t;
}

TLineaDeProgreso::TLineaDeProgreso(const lote::TMarcador& marcador) : marcador_(marcador) {
    if (!errorEsTerminal()) {
        return;
    }
    const bool espanol = core::enEspanol();
    const auto inicio = std::chrono::steady_clock::now();
    // The language and the start are captured by value because the thread goes on using them after
    // the constructor has returned.
    const auto ahora = [this, espanol, inicio] {
        const std::chrono::duration<double> pasados = std::chrono::steady_clock::now() - inicio;
        return textoDeProgreso(marcador_.archivosHechos(), marcador_.archivos(),
                               marcador_.bytesHechos(), marcador_.bytes(), pasados.count(),
                               espanol);
    };
    // Drawn before the batch begins, so that even a short one shows what
    // it does.
    dibujar(ahora());
    hilo_ = std::thread([this, ahora] {
        std::unique_lock cerrojo(cerrojo_);
        // A timeout with fin_ still false redraws every 200 ms; the notice from the destructor
        // ends the wait at once, without sitting out the interval.
        while (!aviso_.wait_for(cerrojo, kCadaCuanto, [this] { return fin_; })) {
            dibujar(ahora());
        }
        dibujar(std::string());
    });
}

TLineaDeProgreso::~TLineaDeProgreso() {
    if (hilo_.joinable()) {
        {
            // Setting fin_ under the lock keeps the notice from falling between the thread's check
            // of it and its wait.
            const std::lock_guard cerrojo(cerrojo_);
            fin_ = true;
        }
        aviso_.notify_one();
        // Joined before the members go, since the thread uses them, and so that its last, empty
        // drawing is over when the destructor returns.
        hilo_.join();
    }
}

// Blanks over what the last line had beyond this one, then back to the
// line's start: the cursor stays where the next message begins.
void TLineaDeProgreso::dibujar(const std::string& texto) {
    std::string linea = "\r" + texto;
    // After 40 bytes, a text of 36 gets 4 spaces; an empty one gets 40 and wipes the line.
    if (texto.size() < largo_) {
        linea.append(largo_ - texto.size(), ' ');
    }
    linea += '\r';
    largo_ = texto.size();
    std::fputs(linea.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace tarvex::cli
