// The messages every front end shows, as the person reads them.
#include "core/Mensajes.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

// The period is 46. A closing parenthesis (41), a blank (32) and a hyphen (45) stay as they are,
// while a slash (47), just above it, gets one. An empty message stays empty.
TEST(Messages, GetAPeriodUnlessTheyEndAtOrBelowOne) {
    const struct {
        const char* mensaje;
        const char* mostrado;
    } casos[] = {
        {"File not found", "File not found."},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Ya termina.", "Ya termina."},
        {"Entre paréntesis (2)", "Entre paréntesis (2)"},
        {"Con blanco ", "Con blanco "},
        {"Guión-", "Guión-"},
        {"Barra/", "Barra/."},
        {"", ""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(core::conPunto(caso.mensaje), caso.mostrado) << caso.mensaje;
    }
    // Byte F1 is 241 unsigned but -15 as a signed char, so this case fails if the last byte is
    // compared as signed.
    EXPECT_EQ(core::conPunto("clave \xF1"), "clave \xF1.");
}
TEST(Messages, TheReportSaysWhetherTheTextComesBackAndWhatFollows) {
    cipher::TInforme vuelve;
    cipher::TInforme unPerdido;
    unPerdido.perdidos = 1;
    unPerdido.primerPerdido = {3, 7};
    cipher::TInforme variosPerdidos = unPerdido;
    variosPerdidos.perdidos = 12;
    cipher::TInforme quitado;
    // Both positions are the same and `perdidos` stays 0: the removed character is itself the
    // first loss, and the message speaks of it alone.
    quitado.primerPerdido = quitado.quitado = {2, 5};
    cipher::TInforme perdidosYQuitado = variosPerdidos;
    // The first loss stays at 3, 7, ahead of the removal at 4, 1, so the message ends with the 12
    // characters lost before it.
    perdidosYQuitado.quitado = {4, 1};
    // The accented letters are single bytes. Literals are split after \xE1 where a c follows,
    // because c is a hex digit and would be read as part of the escape. Each entry refers to a
    // report above, which must outlive the table.
    const struct {
        const cipher::TInforme& informe;
        const char* dice;
    } casos[] = {
        {vuelve, "La traducci\xF3n se puede deshacer: con la misma clave y el otro modo vuelve "
                 "el texto tal cual."},
        {unPerdido, "Atenci\xF3n: 1 car\xE1"
                    "cter no volver\xE1 al traducir de vuelta; el "
                    "primero est\xE1 en la l\xED"
                    "nea 3, columna 7. Queda por debajo de 33 y "
                    "solo se pierde ese car\xE1"
                    "cter."},
        {variosPerdidos, "Atenci\xF3n: 12 caracteres no volver\xE1n al traducir de vuelta; el "
                         "primero est\xE1 en la l\xED"
                         "nea 3, columna 7. Cada uno queda por "
                         "debajo de 33 y solo se pierde ese car\xE1"
                         "cter."},
        {quitado, "Atenci\xF3n: el texto no volver\xE1 entero al traducir de vuelta. En la l\xED"
                  "nea 2, columna 5 un car\xE1"
                  "cter da 0 y se quita: nada de lo que le sigue "
                  "vuelve."},
        {perdidosYQuitado,
         "Atenci\xF3n: el texto no volver\xE1 entero al traducir de vuelta. En la l\xED"
         "nea 4, columna 1 un car\xE1"
         "cter da 0 y se quita: nada de lo que le sigue vuelve. "
         "Antes, 12 caracteres no volver\xE1n al traducir de vuelta; el primero est\xE1 en la "
         "l\xED"
         "nea 3, columna 7."},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(core::informeDeVuelta(caso.informe), caso.dice);
    }
    EXPECT_EQ(core::avisoDeCorte({2, 9}), "El texto termina en la l\xED"
                                          "nea 2, columna 9, donde hay un byte 0: el resto "
                                          "del archivo queda fuera.");
}

} // namespace
} // namespace tarvex
