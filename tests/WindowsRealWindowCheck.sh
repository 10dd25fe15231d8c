#!/usr/bin/env bash
# The Windows program under wine in a real X display, driven as a person
# would: started with a file to open, the About window at start, found by
# its title, and closed; the same file opened again from the menu bar, whose
# dialog starts in its folder; the key bar by its shortcut, a key and Enter;
# the translation saved from its pane's own menu. The saved file must hold
# what the tool built for this machine writes for the same file and key.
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
esperado=$(TARVEX_KEY=4721 "$cli" --key-env TARVEX_KEY carta.txt | od -An -tx1 | tr -d ' \n' |
    sed 's/../\\x&/g')

"$wine" "$exe" "$("$wine" winepath -w "$PWD/carta.txt" 2>/dev/null | tr -d '\r')" >/dev/null 2>&1 &
app=$!
principal="Tarvex V1\.0 .*"
teclas() { xdotool key --delay 60 "$@"; }

esperar "Acerca de TarvexV1\.0"
teclas Escape
esperar "$principal"
teclas F10 Down Return                  # Archivo - File, Abrir archivo de texto
esperar "Abrir archivo"
# The dialog starts in the folder of the file opened last, the one named
# on the command line.
xdotool type --delay 30 "carta.txt"
teclas Return
esperar "$principal"
teclas ctrl+l                           # the key bar, the caret in the key field
xdotool type --delay 30 "4721"
teclas Return
teclas Tab Tab Tab Menu Up Return
esperar_dialogo_sin_titulo
xdotool type --delay 30 "carta"
teclas Return
esperar_archivo carta.cod "$esperado"
esperar "$principal"
[ -z "$foto" ] || import -window root "$foto"
