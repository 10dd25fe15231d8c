#include "Salida.h"

#include "Archivos.h"
#include "Rutas.h"
#include "Senales.h"
#include "Sistema.h"

#include <array>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace tarvex::cli {
namespace {

// The half-written copy's name, where a signal handler can reach it.
std::array<char, PATH_MAX> temporal{};

// Removes the copy, then ends as the signal would have ended the program.
void alTerminar(int senal) {
    if (temporal[0] != '\0') {
        ::unlink(temporal.data());
    }
    terminarComo(senal);
}

} // namespace

TSalida::TSalida(const std::string& nombre) {
    if (nombre == "-") {
        return;
    }
    archivo_ = std::make_unique<plataforma::TArchivoDeSalida>(
        plataforma::rutaDeQt(nombre), plataforma::TArchivoDeSalida::TLector::Esperar);
    const std::string& copia = archivo_->Temporal();
    if (copia.empty() || copia.size() >= temporal.size()) {
        return; // nameless until the end: the system drops it with the program
    }
    std::memcpy(temporal.data(), copia.c_str(), copia.size() + 1);
    for (const int senal : senalesDeFin()) {
        manejadores_.Poner(senal, alTerminar);
    }
}

TSalida::~TSalida() {
    archivo_.reset(); // an unfinished copy goes first
    soltarSenales();
}

void TSalida::soltarSenales() {
    manejadores_.Soltar([] { temporal[0] = '\0'; });
}

void TSalida::Escribir(std::string_view bytes) {
    if (archivo_) {
        archivo_->Escribir(bytes);
    } else {
        core::EscribirEn(core::sistema::kSalidaEstandar, bytes);
    }
}

void TSalida::Terminar() {
    if (archivo_) {
        archivo_->Terminar();
        soltarSenales();
    }
}

} // namespace tarvex::cli
