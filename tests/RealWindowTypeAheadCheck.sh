#!/usr/bin/env bash
# What a person types while a slow open goes on reaches the window after
# it: the real program under a stand-in for a slow mount (its read waits
# until the test lets it go), "hola mundo" typed while the progress window
# shows, a blank among it that must not cancel the open; then the source
# saved from the menu bar with the keyboard. The saved file must be the
# typed words in front of the file's text. It waits for what it needs to
# see, never for a time.
#   tests/RealWindowTypeAheadCheck.sh PROGRAM SLOW-READ-LIBRARY
set -euo pipefail
programa=$(realpath "$1")
lenta=$(realpath "$2")
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
printf 'Querida Ana:\r\n' >carta-lenta.txt

# A sanitized build wants its runtime first; the stand-in comes before it.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" LD_PRELOAD="$lenta" \
    "$programa" carta-lenta.txt >/dev/null 2>&1 &
app=$!
principal="Tarvex V1\.0 .*"
teclas() { xdotool key --delay 40 "$@"; }
# The progress window, which never takes the focus, bears the program's
# own name.
progreso() { xdotool search --onlyvisible --name "^tarvex\$" 2>/dev/null | wc -l; }

esperar "Acerca de TarvexV1\.0"
teclas Escape
for _ in $(seq 600); do [ "$(progreso)" -ge 1 ] && break; sleep 0.1; done
[ "$(progreso)" -ge 1 ] || { echo "no progress window" >&2; exit 1; }
xdotool type --delay 40 "hola mundo"
touch carta-lenta.txt.sigue
for _ in $(seq 600); do [ "$(progreso)" -eq 0 ] && break; sleep 0.1; done
esperar "$principal"
teclas F10 Down Down Return             # Archivo - File, Guardar archivo de texto
esperar "Guardar como"
xdotool type --delay 20 "salida.txt"
teclas Return
esperar_archivo salida.txt 'hola mundoQuerida Ana:\r\n'
