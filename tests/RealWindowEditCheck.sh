#!/usr/bin/env bash
# Edits in both memos of the real program in a real X window, with the keys,
# dead keys, clipboard, undo and middle click a person uses, saves both and
# compares the files with the bytes those edits must give.
#   tests/RealWindowEditCheck.sh PROGRAM
set -euo pipefail
programa=$(realpath "$1")
. "$(dirname "$0")/../tools/ventana-real.sh"
carpeta=$(mktemp -d)
ventana_empezar
trap 'kill "${app:-}" 2>/dev/null || true; ventana_terminar; rm -rf "$carpeta"' EXIT
cd "$carpeta"
"$programa" >/dev/null 2>&1 &
app=$!
esperar "Acerca de TarvexV1.0"
xdotool key Escape
sleep 0.5

teclas() { xdotool key --delay 40 "$@"; }
escribir() { xdotool type --delay 40 "$1"; }

# The source memo, in Windows-1252: a word deleted, a dead key, undo, a line
# copied and pasted, the first and last characters deleted.
xdotool mousemove 400 150 click 1
sleep 0.5
escribir "Hola mundo"
teclas ctrl+BackSpace dead_acute e Return
escribir "dos tres"
teclas ctrl+z shift+Home ctrl+c End Return ctrl+v ctrl+Home Delete
teclas ctrl+End shift+Left shift+Left BackSpace
escribir "os"
teclas shift+Home                       # "dos", now the primary selection

# The translation memo turns UTF-8 for an arrow and keeps it; a middle click
# pastes the primary selection where it falls.
xdotool mousemove 400 500 click 1
sleep 0.5                               # the focus moves before the keys come
escribir "→"
teclas dead_tilde n
xdotool mousemove 400 500 click 2

xdotool mousemove 42 27 click 1         # Archivo - File
sleep 0.5
xdotool mousemove 140 70 click 1        # ... Guardar archivo de texto
esperar "Guardar como"
escribir "origen.txt"
teclas Return
sleep 0.5
xdotool mousemove 400 500 click 3       # the translation's own menu, last item
sleep 0.5
teclas Up Return
esperar "Guardar en Archivo: "
escribir "traduccion"
teclas Return
sleep 0.5

fallos=0
compara() { # FILE EXPECTED-PRINTF
    if ! cmp -s "$1" <(printf "$2"); then
        echo "$1 holds:" >&2
        od -c "$1" >&2 || true
        fallos=1
    fi
}
compara origen.txt 'ola \xe9\r\ndos\r\ndos'
compara traduccion.cod '\xe2\x86\x92\xc3\xb1dos'
exit $fallos
