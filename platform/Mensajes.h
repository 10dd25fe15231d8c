// Messages as every front end words them, in the code page.
#pragma once

#include <cstddef>
#include <string>

namespace tarvex::plataforma {

// A message ending in a character above "." gets a period; one ending in
// ".", ")" or a blank is shown as it is.
std::string conPunto(std::string mensaje);

// What a translation means for translating it back, in Spanish:
// `perdidos` characters will not come back; the first is at `linea` and
// `columna` (both from 1). With none lost, says that the text comes back.
std::string informeDeVuelta(std::size_t perdidos, std::size_t linea, std::size_t columna);

} // namespace tarvex::plataforma
