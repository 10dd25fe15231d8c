// What a vector body of x86-64, built once per instruction set with
// TARVEX_ANCHO set to its width in bytes, is named by: the namespace its
// kernels go in and the name it reports. The engine's kernels and the
// text pass's share it.
#pragma once

#include <immintrin.h>

#if TARVEX_ANCHO == 32
#define TARVEX_ESPACIO avx2
#define TARVEX_NOMBRE "avx2"
#elif TARVEX_ANCHO == 16
#define TARVEX_ESPACIO sse2
#define TARVEX_NOMBRE "sse2"
#else
#error "TARVEX_ANCHO must be 16 or 32"
#endif
