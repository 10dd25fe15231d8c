#include "app/Aplicacion.h"
#include "app/Argumentos.h"
#include "app/Arranque.h"
#include "forms/Acerca.h"
#include "forms/Lote.h"
#include "forms/Master.h"

int main(int argc, char** argv) {
    tarvex::app::TArgumentos argumentos;
    if (const std::optional<int> fin = tarvex::app::leerArgumentos(argc, argv, argumentos)) {
        return *fin;
    }
    tarvex::app::TArranque arranque;
    tarvex::app::TApplication Application(argc, argv);
    arranque.listo();
    if (argumentos.lote) {
        tarvex::forms::TFormLote FormLote(*argumentos.lote, argumentos.archivos);
        return Application.ejecutarLote(FormLote);
    }
    tarvex::forms::TForm1 Form1;
    tarvex::forms::TForm2 Form2;
    Form1.setForm2(&Form2);
    Form1.abrirAlEmpezar(argumentos.archivos);
    return Application.Run(Form1);
}
