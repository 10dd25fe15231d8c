#include "Salida.h"

#include "Archivos.h"
#include "Rutas.h"
#include "Sistema.h"

namespace tarvex::cli {

TSalida::TSalida(const std::string& nombre) {
    if (nombre != "-") {
        archivo_ = std::make_unique<plataforma::TArchivoDeSalida>(
            plataforma::rutaDeQt(nombre), plataforma::TArchivoDeSalida::TLector::Esperar);
    }
}

TSalida::~TSalida() = default;

void TSalida::escribir(std::string_view bytes) {
    if (archivo_) {
        archivo_->escribir(bytes);
    } else {
        core::escribirEn(core::sistema::kSalidaEstandar, bytes);
    }
}

void TSalida::terminar() {
    if (archivo_) {
        archivo_->terminar();
    }
}

} // namespace tarvex::cli
