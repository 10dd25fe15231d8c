#!/usr/bin/env bash
# The real program under other desktops' settings, seen from outside: the
# platform theme qt6ct with a larger font of its own, with its palette, a
# dark scheme and a black high-contrast one, at Qt's scale factors 1.25, 2
# and 3 on the 1280x800 screen. At each:
#  - the About window, frame and all, lies inside the screen, and its title
#    reads against what it stands on (WCAG's 4.5:1, from the pixels);
#  - the key bar is drawn in the pixels it has without the theme at that
#    scale and palette: the theme's font changes no caption;
#  - the modes' circles stand out from the window.
# And, without a theme, the main window restored from maximised is centred
# on the screen with its frame counted.
#   tests/RealWindowThemeCheck.sh PROGRAM
set -euo pipefail
programa=$(realpath "$1")
herramientas=$(realpath "$(dirname "$0")/../tools")
. "$herramientas/ventana-real.sh"
ventana_en_carpeta
principal="Tarvex V1\.0 .*"
fallos=0
falla() { echo "$*" >&2; fallos=1; }

# qt6ct's settings, in a home of their own: its larger font and a scheme.
mkdir -p casa/.config/qt6ct/colors
negro="#ffffffff, #ff000000, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ffffff00,"
negro+=" #ffffffff, #ff000000, #ff000000, #ffffffff, #ff00ffff, #ff000000, #ffffff00, #ffff00ff,"
negro+=" #ff000000, #ffffffff, #ff000000, #ffffffff, #80ffffff"
printf '[ColorScheme]\nactive_colors=%s\ndisabled_colors=%s\ninactive_colors=%s\n' \
    "$negro" "$negro" "$negro" >casa/.config/qt6ct/colors/contraste.conf
tema() { # SCHEME-FILE or "", FONT or ""
    {
        echo "[Appearance]"
        echo "style=Fusion"
        if [ -n "$1" ]; then
            echo "custom_palette=true"
            echo "color_scheme_path=$1"
        else
            echo "custom_palette=false"
        fi
        echo "standard_dialogs=default"
        if [ -n "$2" ]; then
            echo "[Fonts]"
            echo "general=\"$2,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\""
            echo "fixed=\"$2,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\""
        fi
    } >casa/.config/qt6ct/qt6ct.conf
}

# Of a part of a picture, against its commonest colour (what it stands
# on): the contrast of the colour its strokes take farthest from it
# ("contraste"), or how many pixels stand out from it by 1.4:1 or more
# ("distintos"), as WCAG measures a contrast.
colores() { # contraste|distintos PICTURE WxH+X+Y
    convert "$2" -crop "$3" +repage txt:- | /usr/bin/python3 -c '
import collections, re, sys
pixeles = [tuple(map(int, m.groups())) for m in
           (re.match(r"\d+,\d+: \((\d+),(\d+),(\d+)", l) for l in sys.stdin) if m]
def luz(c):
    def canal(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = map(canal, c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
def ratio(a, b):
    la, lb = sorted((luz(a), luz(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)
cuenta = collections.Counter(pixeles)
fondo = cuenta.most_common(1)[0][0]
if sys.argv[1] == "contraste":
    trazos = [c for c, n in cuenta.items() if n >= 8 and c != fondo]
    print("%.2f" % max((ratio(c, fondo) for c in trazos), default=1))
else:
    print(sum(1 for p in pixeles if ratio(p, fondo) >= 1.4))
' "$1"
}

# One start of the program: the About window's picture and place, then the
# key bar's picture, in files named after $1.
ronda() { # NAME ENV...
    local nombre=$1
    shift
    env "$@" "$programa" >/dev/null 2>&1 &
    app=$!
    esperar "Acerca de TarvexV1\.0"
    import -window root "$nombre-acerca.png"
    ventana_marco >"$nombre-acerca.marco"
    xdotool key Escape
    esperar "$principal"
    import -window root antes.png
    xdotool key ctrl+l
    # The bar is in once the picture has changed and stays as it is.
    local previa=antes.png
    for _ in $(seq 100); do
        import -window root "$nombre-barra.png"
        if ! compare -metric AE antes.png "$nombre-barra.png" null: 2>/dev/null &&
            compare -metric AE "$previa" "$nombre-barra.png" null: 2>/dev/null; then
            break
        fi
        cp "$nombre-barra.png" previa.png
        previa=previa.png
    done
    kill "$app"
    wait "$app" 2>/dev/null || true
}

for escala in 1.25 2 3; do
    for esquema in "" /usr/share/qt6ct/colors/darker.conf "$PWD/casa/.config/qt6ct/colors/contraste.conf"; do
        que="scale $escala, ${esquema:+scheme $(basename "$esquema" .conf), }"
        # The same palette without the theme's font, then with it.
        tema "$esquema" ""
        ronda sin HOME="$PWD/casa" XDG_CONFIG_HOME="$PWD/casa/.config" QT_QPA_PLATFORMTHEME=qt6ct \
            QT_SCALE_FACTOR=$escala
        tema "$esquema" "DejaVu Serif"
        ronda con HOME="$PWD/casa" XDG_CONFIG_HOME="$PWD/casa/.config" QT_QPA_PLATFORMTHEME=qt6ct \
            QT_SCALE_FACTOR=$escala
        read -r izq arr der aba x y <con-acerca.marco
        if [ "$izq" -lt 0 ] || [ "$arr" -lt 0 ] || [ "$der" -gt 1280 ] || [ "$aba" -gt 800 ]; then
            falla "${que}the theme's font: the About window is off the screen ($izq $arr $der $aba)"
        fi
        # The title: 201x24 at 152,16 in the window, at the scale.
        titulo=$(/usr/bin/python3 -c "s=$escala; print('%dx%d+%d+%d' % (201*s, 24*s, $x+152*s, $y+16*s))")
        ratio=$(colores contraste con-acerca.png "$titulo")
        if ! /usr/bin/python3 -c "import sys; sys.exit(0 if $ratio >= 4.5 else 1)"; then
            falla "${que}the About title reads at $ratio:1"
        fi
        # The key bar's mode box and caption, left of the key field (whose
        # caret blinks), as the scale makes them.
        barra=$(/usr/bin/python3 -c "s=$escala; print('%dx%d+0+%d' % (240*s, 40*s, 19 + 40*s))")
        convert sin-barra.png -crop "$barra" +repage sin-parte.png
        convert con-barra.png -crop "$barra" +repage con-parte.png
        if ! compare -metric AE sin-parte.png con-parte.png null: 2>/dev/null; then
            [ -z "${VENTANA_FOTO:-}" ] || cp con-barra.png "$VENTANA_FOTO"
            falla "${que}the theme's font changes the key bar's pixels"
        fi
        # The modes' circles: the box's left end, where the circles stand.
        circulos=$(/usr/bin/python3 -c "s=$escala; print('%dx%d+%d+%d' % (14*s, 14*s, 6*s, 19 + 53*s))")
        if [ "$(colores distintos con-barra.png "$circulos")" -lt $(/usr/bin/python3 -c "print(int(20*$escala))") ]; then
            falla "${que}the first mode's circle does not stand out"
        fi
    done
done

# Without a theme, the main window restored from maximised: its frame as
# far from the screen's top as from its bottom, and from its sides.
"$programa" >/dev/null 2>&1 &
app=$!
esperar "Acerca de TarvexV1\.0"
xdotool key Escape
esperar "$principal"
/usr/bin/python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from ClienteX import Pantalla
Pantalla().quitar_maximizado(int(sys.argv[2]))' "$herramientas" "$(xdotool getwindowfocus)"
for _ in $(seq 100); do
    read -r izq arr der aba _ _ < <(ventana_marco)
    [ $((der - izq)) -lt 1280 ] && break
done
if [ $((arr - (800 - aba))) -gt 1 ] || [ $(((800 - aba) - arr)) -gt 1 ] ||
    [ $((izq - (1280 - der))) -gt 1 ] || [ $(((1280 - der) - izq)) -gt 1 ]; then
    falla "the restored window is not centred: its frame at $izq,$arr to $der,$aba"
fi
kill "$app"
wait "$app" 2>/dev/null || true
exit $fallos
