# Starts the window program with no display to be found and checks that it
# says so in one line and ends with exit code 1 instead of aborting.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
execute_process(COMMAND "${PROGRAMA}" RESULT_VARIABLE codigo OUTPUT_VARIABLE salida
                ERROR_VARIABLE errores TIMEOUT 60)
if(NOT codigo STREQUAL "1")
    message(FATAL_ERROR "exit code ${codigo}, not 1; it said: ${errores}")
endif()
string(REGEX MATCHALL "\n" saltos "${errores}")
list(LENGTH saltos lineas)
if(NOT lineas EQUAL 1 OR NOT errores MATCHES "pantalla gráfica.*DISPLAY.*graphical display")
    message(FATAL_ERROR "expected one line in Spanish and English, got: ${errores}")
endif()
if(NOT salida STREQUAL "")
    message(FATAL_ERROR "nothing belongs on standard output, got: ${salida}")
endif()
