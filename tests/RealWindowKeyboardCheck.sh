#!/usr/bin/env bash
# The whole road of a translation in the real program with the keyboard
# alone: the About window closed, a file opened from the menu bar (F10),
# the key bar by its shortcut, a key and Enter, the translation saved from
# its pane's own menu (Tab to it, the menu key). The saved file must be what
# tarvex-cli writes for the same file and key. It waits for what it needs
# to see, never for a time.
#   tests/RealWindowKeyboardCheck.sh PROGRAM TARVEX-CLI
set -euo pipefail
programa=$(realpath "$1")
cli=$(realpath "$2")
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
printf 'Querido amigo:\r\nTe escribo desde Madrid, a\xf1o 2000.\r\n' >carta.txt
esperado=$(TARVEX_KEY=4721 "$cli" --key-env TARVEX_KEY carta.txt | od -An -tx1 | tr -d ' \n' |
    sed 's/../\\x&/g')

"$programa" >/dev/null 2>&1 &
app=$!
principal="Tarvex V1\.0 .*"
teclas() { xdotool key --delay 40 "$@"; }

esperar "Acerca de TarvexV1\.0"
teclas Escape
esperar "$principal"
teclas F10 Down Return                  # Archivo - File, Abrir archivo de texto
esperar "Abrir archivo"
xdotool type --delay 20 "carta.txt"
teclas Return
esperar "$principal"
teclas ctrl+l                           # the key bar, the caret in the key field
xdotool type --delay 20 "4721"
teclas Return
# From the key field: the mode, then the panes; the translation's own menu,
# whose last item saves it.
teclas Tab Tab Tab Menu Up Return
esperar "Guardar como"                   # the first save shows the dialog's own title
xdotool type --delay 20 "carta"
teclas Return
esperar_archivo carta.cod "$esperado"
