#include "Salida.h"

#include "Archivos.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tarvex::cli {
namespace {

// The half-written copy's name, where a signal handler can reach it.
std::array<char, PATH_MAX> temporal{};
constexpr std::array<int, 3> kSenales = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kSenales.size()> anteriores{};

// Removes the copy, then ends as the signal would have ended the program.
void alTerminar(int senal) {
    if (temporal[0] != '\0') {
        ::unlink(temporal.data());
    }
    ::signal(senal, SIG_DFL);
    ::raise(senal);
}

} // namespace

TSalida::TSalida(const std::string& nombre) {
    if (nombre == "-") {
        return;
    }
    archivo_ = std::make_unique<plataforma::TArchivoDeSalida>(
        QFile::decodeName(QByteArray::fromStdString(nombre)),
        plataforma::TArchivoDeSalida::TLector::Esperar);
    const std::string& copia = archivo_->Temporal();
    if (copia.empty() || copia.size() >= temporal.size()) {
        return; // nameless until the end: the system drops it with the program
    }
    std::memcpy(temporal.data(), copia.c_str(), copia.size() + 1);
    for (std::size_t i = 0; i < kSenales.size(); ++i) {
        struct sigaction accion {};
        accion.sa_handler = alTerminar;
        sigemptyset(&accion.sa_mask);
        ::sigaction(kSenales[i], nullptr, &anteriores[i]);
        if (anteriores[i].sa_handler != SIG_IGN) {
            ::sigaction(kSenales[i], &accion, nullptr);
        }
    }
    senales_ = true;
}

TSalida::~TSalida() {
    archivo_.reset(); // an unfinished copy goes first
    soltarSenales();
}

void TSalida::soltarSenales() {
    if (!senales_) {
        return;
    }
    for (std::size_t i = 0; i < kSenales.size(); ++i) {
        ::sigaction(kSenales[i], &anteriores[i], nullptr);
    }
    temporal[0] = '\0';
    senales_ = false;
}

void TSalida::Escribir(std::string_view bytes) {
    if (archivo_) {
        archivo_->Escribir(bytes);
        return;
    }
    for (std::size_t hecho = 0; hecho < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + hecho, bytes.size() - hecho);
        if (n < 0 && errno != EINTR) {
            throw plataforma::EStreamError("Stream write error");
        }
        hecho += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

void TSalida::Terminar() {
    if (archivo_) {
        archivo_->Terminar();
        soltarSenales();
    }
}

} // namespace tarvex::cli
