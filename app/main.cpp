/*
 * Chooses between the batch dialog and the main window once the command line is read, and returns
 * the chosen loop's exit code.
 */
#include "app/Aplicacion.h"
#include "app/Argumentos.h"
#include "app/Arranque.h"
#include "app/Reunion.h"
#include "forms/Acerca.h"
#include "forms/Lote.h"
#include "forms/Master.h"

int main(int argc, char** argv) {
    tarvex::app::TArgumentos argumentos;
    // Tests whether there is a code, not its value, so the 0 of --help ends the program too.
    if (const std::optional<int> fin = tarvex::app::leerArgumentos(argc, argv, argumentos)) {
        return *fin;
    }
    if (argumentos.lote) {
        // A start whose files another start gathers hands them over and ends,
        // without a display.
        tarvex::app::TReunion reunion(*argumentos.lote);
        if (reunion.entregar(argumentos.archivos)) {
            return 0;
        }
        // Must precede TApplication, whose construction is where a missing display turns fatal.
        tarvex::app::TArranque arranque;
        tarvex::app::TApplication Application(argc, argv);
        arranque.listo();
        tarvex::forms::TFormLote FormLote(*argumentos.lote, argumentos.archivos);
        QObject::connect(&reunion, &tarvex::app::TReunion::llegaron, &FormLote,
                         [&] { FormLote.agregar(reunion.tomar()); });
        FormLote.alEmpezar([&] { return reunion.cerrar(); });
        // Comes after entregar, which settles whether this start gathers, and after both hooks are
        // in place, so files that arrive find the dialog ready.
        reunion.escuchar();
        return Application.ejecutarLote(FormLote);
    }
    tarvex::app::TArranque arranque;
    tarvex::app::TApplication Application(argc, argv);
    arranque.listo();
    tarvex::forms::TForm1 Form1;
    tarvex::forms::TForm2 Form2;
    Form1.setForm2(&Form2);
    Form1.abrirAlEmpezar(argumentos.archivos);
    return Application.Run(Form1);
}
