# Cross-compiling for 64-bit Windows with Debian's mingw-w64 GCC, in its
# posix-threads form (std::thread and std::mutex need it). Qt and the
# libraries built for Windows come in through CMAKE_PREFIX_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TARVEX_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TARVEX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVEX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVEX_MINGW}-windres)
set(CMAKE_AR /usr/bin/${TARVEX_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${TARVEX_MINGW}-ranlib CACHE FILEPATH "")

# What is built for Windows: the compiler's own folder, and the prefixes
# given in CMAKE_PREFIX_PATH (Qt, utf8proc, GoogleTest), searched as they are.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TARVEX_MINGW} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs and tests run here under wine (but not the tools of a build
# of Qt itself).
find_program(TARVEX_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TARVEX_WINE64 AND NOT TARVEX_SIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVEX_WINE64})
endif()
