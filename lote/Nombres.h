// Where a file's translation goes when many are done at once: beside it,
// under a name that says which way it went, as gzip names its results.
#pragma once

#include <QString>

namespace tarvex::lote {

enum class TSentido {
    Codificar,   // carta.txt gives carta.txt.cod, as the window saves it
    Decodificar, // carta.txt.cod gives carta.txt; a name without .cod, carta.txt
};

// The result's name for `fuente`. ".cod" is read in any case, as the
// systems that ignore case would show it.
QString nombreDeResultado(const QString& fuente, TSentido sentido);

} // namespace tarvex::lote
