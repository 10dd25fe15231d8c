# A private X display with a window manager, for driving the real program as
# a person would; sourced by tools/screenshot and the real-window tests.
#   . tools/ventana-real.sh; ventana_empezar; ...; ventana_terminar
# ventana_empezar picks a free display, exports DISPLAY for it and starts
# Xvfb (1280x800) with a Spanish keyboard and openbox, so that the program
# opens maximised.

ventana_empezar() {
    local n
    # A display whose server is still going away keeps its lock file.
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    export DISPLAY=:$n QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    # -noreset: the server would otherwise start afresh, with its default
    # keyboard, each time its last client leaves, as setxkbmap does.
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    ventana_xvfb=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    # A Spanish keyboard, as the program's users have: its dead keys and
    # AltGr symbols ("→" is AltGr+i) are then typed without xdotool having
    # to remap a key, which the program may see too late.
    setxkbmap -layout es
    # The window manager is there once it has named itself on the root. On
    # a loaded machine it sometimes gives up as it starts: then it is
    # started again.
    local intento
    for intento in 1 2 3 4 5; do
        openbox >/dev/null 2>&1 &
        ventana_wm=$!
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
            kill -0 "$ventana_wm" 2>/dev/null || break
            sleep 0.1
        done
        kill "$ventana_wm" 2>/dev/null || true
        wait "$ventana_wm" 2>/dev/null || true
    done
    echo "ventana-real: openbox did not start" >&2
    return 1
}

# A private display and a scratch folder to work in (the current one from
# here on), both gone when the script ends, with the program in $app and
# whatever else $ventana_mas names.
ventana_en_carpeta() {
    carpeta=$(mktemp -d)
    ventana_empezar
    trap 'kill "${app:-}" ${ventana_mas:-} 2>/dev/null || true; ventana_terminar; rm -rf "$carpeta"' EXIT
    cd "$carpeta"
}

ventana_terminar() {
    kill "${ventana_wm:-}" "${ventana_xvfb:-}" 2>/dev/null || true
    wait "${ventana_wm:-}" "${ventana_xvfb:-}" 2>/dev/null || true
}

# Waits (up to 60 s, or VENTANA_PACIENCIA tenths of a second) for a window
# whose whole title matches $1 to show and
# to have the keyboard's focus, so that what is typed next reaches it. A
# search can fail while windows come and go: it is simply tried again.
esperar() {
    local id
    for _ in $(seq "${VENTANA_PACIENCIA:-600}"); do
        if xdotool getwindowfocus getwindowname 2>/dev/null | grep -qE "^$1\$"; then
            return 0
        fi
        # Shown but not yet focused (the window manager may still be busy
        # with it, or slow to start on a loaded machine): ask it for the
        # focus, give it directly too, and look again.
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) || true
        if [ -n "$id" ]; then
            xdotool windowactivate "$id" >/dev/null 2>&1 || true
            xdotool windowfocus "$id" >/dev/null 2>&1 || true
        fi
        sleep 0.1
    done
    echo "no window \"$1\" came up with the focus; it is on \"$(xdotool getwindowfocus getwindowname 2>&1)\"" >&2
    [ -z "${VENTANA_FOTO:-}" ] || import -window root "$VENTANA_FOTO"
    return 1
}

# The focused window's frame as the window manager draws it: its left,
# top, right and bottom in the screen, then where the window itself is.
ventana_marco() {
    local id x y w h izq der arr aba
    id=$(xdotool getwindowfocus)
    x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
    read -r izq der arr aba < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - izq)) $((y - arr)) $((x + w + der)) $((y + h + aba)) "$x" "$y"
}

# Waits (up to 60 s) for file $1 to hold the bytes that printf makes of $2,
# as a program that writes it whole leaves it.
esperar_archivo() {
    for _ in $(seq 600); do
        if cmp -s "$1" <(printf "$2"); then
            return 0
        fi
        sleep 0.1
    done
    echo "$1 does not hold what it should:" >&2
    od -c "$1" >&2 || true
    [ -z "${VENTANA_FOTO:-}" ] || import -window root "$VENTANA_FOTO"
    return 1
}

# What tarvex-cli ($1) writes for file $2 with the key 4721, as printf's
# escapes, for esperar_archivo.
ventana_cifrado() {
    TARVEX_KEY=4721 "$1" --key-env TARVEX_KEY "$2" | od -An -tx1 | tr -d ' \n' |
        sed 's/../\\x&/g'
}

# In the main window: the key bar by its shortcut, the key 4721 and Enter;
# then from the key field, past the mode to the translation, its own
# menu's last item, which asks where to save it. Keys go VENTANA_DEMORA ms
# apart (40 unless set).
ventana_cifrar_y_guardar() {
    xdotool key --delay "${VENTANA_DEMORA:-40}" ctrl+l
    xdotool type --delay 30 "4721"
    xdotool key --delay "${VENTANA_DEMORA:-40}" Return Tab Tab Tab Menu Up Return
}

# The Windows program $1 started under wine ($wine) with the file $2, named
# as Windows names it, in $app; the About window it opens with closed.
# With VENTANA_ACERCA set, the About window's text is read back (OCR) into
# that file first.
ventana_abrir_en_wine() {
    "$wine" "$1" "$("$wine" winepath -w "$2" 2>/dev/null | tr -d '\r')" >/dev/null 2>&1 &
    app=$!
    esperar "Acerca de TarvexV1\.0"
    [ -z "${VENTANA_ACERCA:-}" ] || ventana_leer_acerca "$VENTANA_ACERCA"
    xdotool key Escape
    esperar_sin_ayuda "Tarvex V1\.0 .*"
}

# The focused About window's text (8,80 to 529,353 in the window, at 96
# dpi), read back by OCR into file $1.
ventana_leer_acerca() {
    local id x y
    id=$(xdotool getwindowfocus)
    x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
    import -window root -crop "505x270+$((x + 10))+$((y + 82))" +repage acerca.png
    ventana_leer_foto acerca.png "$1"
}

# The text of the picture NAME.png, into FILE: tesseract reads the small
# faces of Windows' dialogs in grey, three times as large.
ventana_leer_foto() { # NAME.png FILE
    convert "$1" -colorspace Gray -resize 300% "${1%.png}-grande.png"
    tesseract "${1%.png}-grande.png" - -l spa --psm 6 >"$2" 2>/dev/null
}

# Windows comes with these faces; a new wine prefix ($WINEPREFIX) lacks
# them. Liberation Sans, of Arial's metrics, stands in for Arial, and
# FreeSans for Segoe UI Symbol, which draws the control codes' symbols
# there. Wine's first start after new faces takes long to read them.
ventana_caras_de_windows() {
    local caras=${WINEPREFIX:?}/drive_c/windows/Fonts
    mkdir -p "$caras"
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
        /usr/share/wine/fonts/ms_sans_serif.ttf /usr/share/fonts/truetype/freefont/FreeSans.ttf \
        /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
        /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf "$caras"/
    export VENTANA_PACIENCIA=1800 VENTANA_DEMORA=60
}

# The save dialog: the first time by the title the system gives it
# ("Save" in wine's English, "Guardar como" in Spanish), then by the one
# the program gives it after a save.
esperar_dialogo_de_guardar() {
    esperar "(Save|Save As|Guardar como|Guardar en Archivo: )"
}

# Waits, as long as esperar, for the window whose title matches to be the
# active one with the keyboard, as X and the window manager say, without
# asking either for it: what a person finds after a dialog closes.
esperar_sin_ayuda() {
    local foco activa
    for _ in $(seq "${VENTANA_PACIENCIA:-600}"); do
        foco=$(xdotool getwindowfocus 2>/dev/null) || foco=
        activa=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p')
        if [ -n "$foco" ] && [ -n "$activa" ] && [ $((activa)) = "$foco" ] &&
            xdotool getwindowname "$foco" 2>/dev/null | grep -qE "^$1\$"; then
            return 0
        fi
        sleep 0.1
    done
    echo "\"$1\" did not get the focus back: X gives it to \"$(xdotool getwindowfocus getwindowname 2>&1)\", the window manager names $activa active" >&2
    [ -z "${VENTANA_FOTO:-}" ] || import -window root "$VENTANA_FOTO"
    return 1
}
