#!/usr/bin/env bash
# The Windows program under wine in a real X display, driven as a person
# would: started with a file to open, the About window at start, found by
# its title, its text read back whole (OCR), and closed; a missing file
# opened from the menu bar, and its error; the same file opened again,
# whose dialog starts in its folder and offers the last name; the key
# bar by its shortcut, a key and Enter; the translation saved from its
# pane's own menu, twice, the second time over the name offered, then once
# more over an existing name, kept. The saved files must hold what the tool
# built for this machine writes for the same file and key, and after each
# dialog the window has the keyboard back, as X says.
# It waits for what it needs to see, never for a time. With FOTO set, a
# picture of the window is taken at the end.
#   tests/WindowsRealWindowCheck.sh TARVEX.EXE NATIVE-TARVEX-CLI
set -euo pipefail
exe=$(realpath "$1")
cli=$(realpath "$2")
wine=${TARVEX_WINE64:-/usr/lib/wine/wine64}
foto=${FOTO:+$(realpath "$FOTO")}
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
# The window on the system's own platform, not the tests' offscreen one,
# and on this display: wine's desktop belongs to the first program of a
# session, so one left by an earlier test without a display must be gone.
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR
"${TARVEX_WINESERVER:-/usr/lib/wine/wineserver64}" -w

ventana_caras_de_windows

printf 'Querido amigo:\r\nTe escribo desde Madrid, a\xf1o 2000.\r\n' >carta.txt
esperado=$(ventana_cifrado "$cli" carta.txt)

VENTANA_ACERCA=acerca.txt ventana_abrir_en_wine "$exe" "$PWD/carta.txt"
principal="Tarvex V1\.0 .*"
# The About text reads whole at 96 dpi, in MS Sans Serif: no blank is lost
# after a capital A ("LICENCIADE").
for palabras in "LICENCIA DE USUARIO" "PARA TARVEX" "LEA ATENTAMENTE"; do
    if ! grep -q "$palabras" acerca.txt; then
        echo "the About window does not read \"$palabras\":" >&2
        cat acerca.txt >&2
        exit 1
    fi
done
teclas() { xdotool key --delay 60 "$@"; }
# After every dialog the window is active again with the keyboard, as X
# and the window manager tell it, with nothing asked of either here.
teclas F10 Down Return                  # Archivo - File, Abrir archivo de texto
esperar "Abrir archivo"
teclas Escape
esperar_sin_ayuda "$principal"
# A name that is not there: the error box, then the window again.
teclas F10 Down Return
esperar "Abrir archivo"
xdotool type --delay 30 "falta.txt"
teclas Return
esperar "tarvex"                         # titled by the program's file
teclas Return
esperar_sin_ayuda "$principal"
# The dialog starts in the folder of the file opened last, the one named
# on the command line, and offers the name chosen last, selected: the name
# typed takes its place.
teclas F10 Down Return
esperar "Abrir archivo"
xdotool type --delay 30 "carta.txt"
teclas Return
esperar_sin_ayuda "$principal"
ventana_cifrar_y_guardar
esperar_dialogo_de_guardar
xdotool type --delay 30 "carta"
teclas Return
esperar_archivo carta.cod "$esperado"
esperar_sin_ayuda "$principal"
# The translation pane has the keyboard again, and its menu saves once
# more; the dialog offers the name chosen last, selected, so that the name
# typed takes its place.
teclas Menu Up Return
esperar_dialogo_de_guardar
xdotool type --delay 30 "otra"
teclas Return
esperar_archivo otra.cod "$esperado"
esperar_sin_ayuda "$principal"
# The same name again: the question whether to replace it, answered No.
teclas Menu Up Return
esperar_dialogo_de_guardar
xdotool type --delay 30 "otra"
teclas Return
esperar "tarvex"                         # titled by the program's file
teclas Escape
esperar_sin_ayuda "$principal"
ls ./*.cod | grep -vxE '\./(carta|otra)\.cod' >&2 && {
    echo "a name typed in the save dialog went beside the one offered" >&2
    exit 1
}
[ -z "$foto" ] || import -window root "$foto"
