#!/usr/bin/env bash
# Edits in both memos of the real program in a real X window, with the keys,
# dead keys, clipboard, undo and middle click a person uses, saves both and
# compares the files with the bytes those edits must give. It waits for
# what it needs to see (a window with the focus, a file's bytes), never for
# a time: X delivers a window's keys and clicks in the order they were sent.
#   tests/RealWindowEditCheck.sh PROGRAM
set -euo pipefail
programa=$(realpath "$1")
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
"$programa" >/dev/null 2>&1 &
app=$!
principal="Tarvex V1\.0 .*"
esperar "Acerca de TarvexV1\.0"
xdotool key Escape
esperar "$principal"

teclas() { xdotool key --delay 40 "$@"; }
escribir() { xdotool type --delay 40 "$1"; }

# The source memo, in Windows-1252: a word deleted, a dead key, undo, a line
# copied and pasted, the first and last characters deleted.
xdotool mousemove 400 150 click 1
escribir "Hola mundo"
teclas ctrl+BackSpace dead_acute e Return
escribir "dos tres"
teclas ctrl+z shift+Home ctrl+c End Return ctrl+v ctrl+Home Delete
teclas ctrl+End shift+Left shift+Left BackSpace
escribir "os"
teclas shift+Home                       # "dos", now the primary selection
# The selection goes, the primary selection stays, and a middle click puts
# it in the same memo where it falls: at its start.
teclas End
xdotool mousemove 4 68 click 2

# A middle click pastes the primary selection into the translation memo,
# which then turns UTF-8 for an arrow and keeps it.
xdotool mousemove 400 500 click 1
xdotool mousemove 400 500 click 2
escribir "→"
teclas dead_tilde n

# Saved from the menus, reached with the keyboard: F10 opens the menu bar,
# the second item of "Archivo - File" saves the source text.
teclas F10 Down Down Return
esperar "Guardar como"
escribir "origen.txt"
teclas Return
esperar_archivo origen.txt 'dosola \xe9\r\ndos\r\ndos'
esperar "$principal"
# The translation memo still has the focus: its menu key opens its own menu,
# whose last item saves the translation.
teclas Menu Up Return
esperar "Guardar en Archivo: "
escribir "traduccion"
teclas Return
esperar_archivo traduccion.cod 'dos\xe2\x86\x92\xc3\xb1'
