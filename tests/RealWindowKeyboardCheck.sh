#!/usr/bin/env bash
# Every command of the real program with the keyboard alone: the About
# window closed, a file opened from the menu bar (F10), the key bar by its
# shortcut, a key and Enter, the translation saved from its pane's own menu
# (Tab to it, the menu key); then the translation copied from that menu,
# the source text selected, copied, cut and pasted twice from "Editar -
# Edit" and saved from "Archivo - File", the translation cleared, a run
# again after F10 and Escape gave the keyboard back to the key field, the
# About window from the bar's own command, and "Salir". The saved files
# must be what those commands make and what tarvex-cli writes for the same
# texts and key. It waits for what it needs to see, never for a time.
#   tests/RealWindowKeyboardCheck.sh PROGRAM TARVEX-CLI
set -euo pipefail
programa=$(realpath "$1")
cli=$(realpath "$2")
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
carta='Querido amigo:\r\nTe escribo desde Madrid, a\xf1o 2000.\r\n'
printf "$carta" >carta.txt
printf "$carta$carta" >dos.txt
esperado=$(ventana_cifrado "$cli" carta.txt)
esperado_dos=$(ventana_cifrado "$cli" dos.txt)
rm dos.txt

"$programa" >/dev/null 2>&1 &
app=$!
principal="Tarvex V1\.0 .*"
teclas() { xdotool key --delay 40 "$@"; }
guardar_como() { # DIALOG-TITLE NAME
    esperar "$1"
    xdotool type --delay 20 "$2"
    teclas Return
}

esperar "Acerca de TarvexV1\.0"
teclas Escape
esperar "$principal"
teclas F10 Down Return                  # Archivo - File, Abrir archivo de texto
esperar "Abrir archivo"
xdotool type --delay 20 "carta.txt"
teclas Return
esperar "$principal"
ventana_cifrar_y_guardar
guardar_como "Guardar como" carta       # the first save shows the dialog's own title
esperar_archivo carta.cod "$esperado"

# Back from the dialog the keyboard is in the translation pane again: its
# menu's first item copies the whole translation.
esperar "$principal"
teclas Menu Down Return                 # Copiar todo al portapapeles
# "Editar - Edit" acts on the source text: all of it selected and copied
# (had the copy failed, the translation would come back instead), pasted
# over itself, then all of it cut and pasted twice. F10 lights the first
# title, Right the next, and Down opens it with its first item lit, as on
# Windows.
teclas F10 Right Down Down Down Down Return   # Seleccionar todo
teclas F10 Right Down Return                  # Copiar
teclas F10 Right Down Down Return             # Pegar
teclas F10 Right Down Down Down Down Return   # Seleccionar todo
teclas F10 Right Down Down Down Return        # Cortar
teclas F10 Right Down Down Return             # Pegar
teclas F10 Right Down Down Return             # Pegar
teclas F10 Down Down Return                   # Archivo - File, Guardar archivo de texto
guardar_como "Guardar en Archivo: " fuente.txt
esperar_archivo fuente.txt "$carta$carta"

# The translation cleared from its menu. F10, Down to open the menu and
# Escape twice (the first closes the menu and leaves its title lit, the
# second leaves the bar, as on Windows) give the keyboard back to the key
# field, where Enter runs again, into the empty pane.
esperar "$principal"
teclas ctrl+l Tab Tab Tab Menu Down Down Return   # Borrar todo
teclas ctrl+l F10 Down Escape Escape Return
teclas Tab Tab Tab Menu Up Return
guardar_como "Guardar en Archivo: " dos
esperar_archivo dos.cod "$esperado_dos"

# The bar's own command opens the About window, with Enter as with a
# click; "Salir" ends the program.
esperar "$principal"
teclas F10 Right Right Return
esperar "Acerca de TarvexV1\.0"
teclas Escape
esperar "$principal"
teclas F10 Down Down Down Down Return   # Salir - Exit Program
for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || exit 0
    sleep 0.1
done
echo "the program did not end at \"Salir\"" >&2
exit 1
