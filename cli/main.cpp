// tarvex-cli: translates a text file as the window does, for scripts and
// batches. The output bytes are those that the window saves as ".cod" for
// the same file, key and mode; many files at once go each beside its own.
#include "cipher/Traductor.h"
#include "cli/Avisos.h"
#include "cli/Clave.h"
#include "cli/Opciones.h"
#include "cli/Traducir.h"
#include "core/Mensajes.h"
#include "core/Sistema.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace tarvex;
    core::sistema::prepararConsola();
    QStringList argumentos;
    for (const std::string& argumento : core::sistema::argumentos(argc, argv)) {
        argumentos << QString::fromLatin1(argumento);
    }
    try {
        const cli::TOpciones opciones = cli::leerOpciones(argumentos);
        if (opciones.ayuda) {
            std::printf("%s\n\n%s", cli::uso(), cli::ayuda());
            return 0;
        }
        if (opciones.version) {
            std::printf("tarvex-cli 1.0\n");
            return 0;
        }
        return opciones.alLado ? cli::traducirMuchos(opciones) : cli::traducirUno(opciones);
    } catch (const cli::EUso& e) {
        std::fprintf(stderr, "tarvex-cli: %s\n%s\n", e.what(), cli::uso());
        return 2;
    } catch (const cli::ESinClave& e) {
        std::fprintf(stderr, "tarvex-cli: %s\n", e.what());
        return 1;
    } catch (const cipher::EClaveNoNumerica& e) {
        cli::decir(core::conPunto(cli::mensajeDeClaveNoNumerica(e.posicionEnLaClave())));
        return 1;
    } catch (const cli::EFalloSobre& e) {
        cli::decirSobre(e.sobre, e.what(), e.enPaginaDeCodigos);
        return 1;
    } catch (const std::exception& e) {
        cli::decir(core::conPunto(e.what()));
        return 1;
    }
}
