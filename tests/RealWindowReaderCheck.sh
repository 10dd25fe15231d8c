#!/usr/bin/env bash
# The real program as a screen reader sees it, in a real X window with the
# accessibility bus on a session bus of its own: a reader (by default
# tests/LectorDePantalla.py, which walks the road of a translation and reads
# what the window says) is given a Windows-1252 letter and a UTF-8 one.
#   tests/RealWindowReaderCheck.sh PROGRAM [READER]
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${TARVEX_BUS_PROPIO:-}" ]; then
    exec env TARVEX_BUS_PROPIO=1 dbus-run-session -- "$0" "$@"
fi
programa=$(realpath "$1")
lector=$(realpath "${2:-$(dirname "$0")/LectorDePantalla.py}")
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
ventana_mas=$!
printf 'Querido amigo:\r\nTe escribo desde Madrid, a\xf1o 2000.\r\n' >carta.txt
printf 'M\xc3\xa1laga, \xc2\xbfc\xc3\xb3mo est\xc3\xa1s?\r\nMuy bien, se\xc3\xb1or.\r\n' >utf8.txt
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$programa" >/dev/null 2>&1 &
app=$!
esperar "Acerca de TarvexV1\.0"
xdotool key Escape
esperar "Tarvex V1\.0 .*"
/usr/bin/python3 "$lector" carta.txt utf8.txt
