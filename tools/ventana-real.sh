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
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    ventana_xvfb=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    # A Spanish keyboard, as the program's users have: its dead keys and
    # AltGr symbols ("→" is AltGr+i) are then typed without xdotool having
    # to remap a key, which the program may see too late.
    setxkbmap -layout es
    openbox >/dev/null 2>&1 &
    ventana_wm=$!
    sleep 1
}

ventana_terminar() {
    kill "${ventana_wm:-}" "${ventana_xvfb:-}" 2>/dev/null || true
    wait "${ventana_wm:-}" "${ventana_xvfb:-}" 2>/dev/null || true
}

# Waits (up to 20 s) for a window whose whole title is $1 to show. A search
# can fail while windows come and go: it is simply tried again.
esperar() {
    for _ in $(seq 200); do
        if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
            sleep 0.7
            return 0
        fi
        sleep 0.1
    done
    echo "no window \"$1\" came up" >&2
    return 1
}
