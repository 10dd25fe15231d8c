/*
 * Sends the output to a named file, opened in the constructor, or to standard output for "-".
 * terminar is called after the last escribir to finish the file; standard output needs no such
 * step.
 */
#include "cli/Salida.h"

#include "core/Sistema.h"
#include "rtl/Archivos.h"
#include "rtl/Rutas.h"

namespace tarvex::cli {

TSalida::TSalida(const std::string& nombre) {
    if (nombre != "-") {
        archivo_ = std::make_unique<rtl::TArchivoDeSalida>(rtl::rutaDeQt(nombre),
                                                           rtl::TArchivoDeSalida::TLector::Esperar);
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
