// Where the translation goes: standard output as it comes, or the file
// named with -o, which is left as it was if the program does not finish,
// even when a signal ends it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tarvex::rtl {
class TArchivoDeSalida;
}

namespace tarvex::cli {

class TSalida {
public:
    // "-" is standard output. Throws EStreamError as TArchivoDeSalida does.
    explicit TSalida(const std::string& nombre);
    ~TSalida();
    TSalida(const TSalida&) = delete;
    TSalida& operator=(const TSalida&) = delete;

    // Throw EStreamError "Stream write error".
    void escribir(std::string_view bytes);
    void terminar();

private:
    std::unique_ptr<rtl::TArchivoDeSalida> archivo_;
};

} // namespace tarvex::cli
