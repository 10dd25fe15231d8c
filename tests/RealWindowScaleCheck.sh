#!/usr/bin/env bash
# The key button's padlock in the real window, on a screen at several
# scales (Qt's own scale factor, and X's Xft.dpi as a desktop sets it): at
# each, the picture taken of the window has the padlock drawn for its
# pixels, square for square, with no pixel blended from the picture's
# colours as an enlarged picture has along its edges. At scales 2 and 3 the
# About window and the open and save dialogs come up whole inside the
# 1280x800 screen, frame and all.
#   tests/RealWindowScaleCheck.sh PROGRAM
set -euo pipefail
programa=$(realpath "$1")
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
principal="Tarvex V1\.0 .*"

# The pixels around the padlock that are none of its colours nor the
# background it is drawn on; none when it is sharp.
mezclados() { # PICTURE
    convert "$1" -crop 200x200+0+0 +repage txt:- | /usr/bin/python3 -c '
import re, sys
pixeles = {}
for linea in sys.stdin:
    m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", linea)
    if m:
        x, y, r, g, b = map(int, m.groups())
        pixeles[(x, y)] = (r, g, b)
amarillos = [p for p, c in pixeles.items() if c == (255, 255, 0)]
if not amarillos:
    sys.exit("no padlock in the picture")
x0, x1 = min(p[0] for p in amarillos), max(p[0] for p in amarillos)
y0, y1 = min(p[1] for p in amarillos), max(p[1] for p in amarillos)
# The shackle stands above the body about as high as the body.
caja = (x0 - 3, y0 - (y1 - y0) - 3, x1 + 3, y1 + 3)
fondo = pixeles[(caja[0], y1)]
propios = {(0, 0, 0), (255, 255, 255), (192, 192, 192), (255, 255, 0), (128, 128, 128), fondo}
malos = [(p, c) for p, c in pixeles.items()
         if caja[0] <= p[0] <= caja[2] and caja[1] <= p[1] <= caja[3] and c not in propios]
print(len(malos), malos[:5])
'
}

# Whether the focused window, with the frame the window manager gives it,
# lies inside the screen.
en_la_pantalla() { # WHAT SCALE
    local izq arr der aba
    read -r izq arr der aba _ _ < <(ventana_marco)
    if [ "$izq" -lt 0 ] || [ "$arr" -lt 0 ] || [ "$der" -gt 1280 ] || [ "$aba" -gt 800 ]; then
        echo "at scale $2 $1 is off the screen: its frame at $izq,$arr to $der,$aba" >&2
        fallos=1
    fi
}

fallos=0
probar() { # WHAT, then the environment to start the program in
    local que=$1
    shift
    env "$@" "$programa" >/dev/null 2>&1 &
    app=$!
    esperar "Acerca de TarvexV1\.0"
    xdotool key Escape
    esperar "$principal"
    import -window root "foto.png"
    local dicho
    dicho=$(mezclados foto.png)
    if [ "${dicho%% *}" != 0 ]; then
        echo "at $que the padlock has blended pixels: $dicho" >&2
        fallos=1
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
}

for escala in 1.25 1.75 2; do
    probar "scale $escala" QT_SCALE_FACTOR=$escala
done
for escala in 2 3; do
    QT_SCALE_FACTOR=$escala "$programa" >/dev/null 2>&1 &
    app=$!
    esperar "Acerca de TarvexV1\.0"
    en_la_pantalla "the About window" "$escala"
    xdotool key Escape
    esperar "$principal"
    xdotool key F10 Down Return
    esperar "Abrir archivo"
    en_la_pantalla "the open dialog" "$escala"
    xdotool key Escape
    esperar "$principal"
    xdotool key F10 Down Down Return
    esperar "(Guardar en Archivo: |Guardar como)"
    en_la_pantalla "the save dialog" "$escala"
    xdotool key Escape
    esperar "$principal"
    kill "$app"
    wait "$app" 2>/dev/null || true
done

# Xvfb keeps the resource for later clients only while one is connected:
# the window manager is.
echo "Xft.dpi: 192" | xrdb -merge
probar "Xft.dpi 192"
exit $fallos
