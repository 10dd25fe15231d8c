#include "Acerca.h"
#include "Aplicacion.h"
#include "Argumentos.h"
#include "Arranque.h"
#include "Master.h"

int main(int argc, char** argv) {
    tarvex::TArgumentos argumentos;
    if (const std::optional<int> fin = tarvex::leerArgumentos(argc, argv, argumentos)) {
        return *fin;
    }
    tarvex::TArranque arranque;
    tarvex::TApplication Application(argc, argv);
    arranque.Listo();
    tarvex::TForm1 Form1;
    tarvex::TForm2 Form2;
    Form1.setForm2(&Form2);
    Form1.abrirAlEmpezar(argumentos.archivos);
    return Application.Run(Form1);
}
