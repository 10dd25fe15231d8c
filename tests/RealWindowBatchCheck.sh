#!/usr/bin/env bash
# The window on many files, started as the file managers start it, from
# the command line of their entries (Dolphin's service menu to encode,
# Nemo's action to decode), with the selected files for %F: the dialog takes the key and Enter, asks once whether to
# replace the result that is there (yes), shows one report, and ends with 0;
# each result is what tarvex-cli writes for its file. Then "Decodificar con
# Tarvex" on the results brings the letters back. It waits for what it
# needs to see, never for a time.
#   tests/RealWindowBatchCheck.sh PROGRAM TARVEX-CLI
set -euo pipefail
programa=$(realpath "$1")
cli=$(realpath "$2")
gestores=$(realpath "$(dirname "$0")/../resources/gestores")
. "$(dirname "$0")/../tools/ventana-real.sh"

# Runs an entry's Exec line as the file manager would: the program found
# on the path (here, the one under test), %F the selected files.
como_el_gestor() { # ENTRY FILE...
    local entrada=$1 palabra
    shift
    local -a orden=()
    read -ra linea <<<"$(sed -n 's/^Exec=//p' "$entrada" | head -1)"
    for palabra in "${linea[@]}"; do
        case $palabra in
        tarvex) orden+=("$programa") ;;
        %F) orden+=("$@") ;;
        *) orden+=("$palabra") ;;
        esac
    done
    "${orden[@]}" >/dev/null 2>&1
}
ventana_en_carpeta
printf 'Querido amigo:\r\nTe escribo desde Madrid.\r\n' >carta.txt
printf 'Se\xf1or Mu\xf1oz:\r\n' >nota.txt
printf 'anterior' >nota.txt.cod
esperado_carta=$(ventana_cifrado "$cli" carta.txt)
esperado_nota=$(ventana_cifrado "$cli" nota.txt)

# The focused window that has `titulo` and is none of the ids after it: the
# question and the report carry the dialog's own title.
esperar_otra() { # TITLE ID...
    local titulo=$1 id
    shift
    for _ in $(seq 600); do
        id=$(xdotool getwindowfocus 2>/dev/null) || true
        if [ -n "$id" ] && xdotool getwindowname "$id" 2>/dev/null | grep -qE "^$titulo\$" &&
            ! printf '%s\n' "$@" | grep -qx "$id"; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no other \"$titulo\" window came up with the focus" >&2
    return 1
}
# What a window shows, read back from its picture.
leer_ventana() { # ID
    import -window "$1" ventana.png
    convert ventana.png -resize 300% ventana-grande.png
    tesseract ventana-grande.png - -l spa 2>/dev/null | tr '\n' ' '
}

# Starts the batch as the file manager would, and gives its dialog the key
# and Enter; the dialog's window is in $dialogo.
empezar_lote() { # TITLE ENTRY FILE...
    local titulo=$1
    shift
    como_el_gestor "$@" &
    app=$!
    esperar "$titulo"
    dialogo=$(xdotool getwindowfocus)
    xdotool type --delay 40 4721
    xdotool key Return
}

empezar_lote "Codificar con Tarvex" "$gestores/tarvex-codificar.desktop" "$PWD/carta.txt" \
    "$PWD/nota.txt"
pregunta=$(esperar_otra "Codificar con Tarvex" "$dialogo")
leer_ventana "$pregunta" | grep -q "Ya existe nota" ||
    { echo "the question reads: $(leer_ventana "$pregunta")" >&2; exit 1; }
xdotool key alt+s # "Sí"
informe=$(esperar_otra "Codificar con Tarvex" "$dialogo" "$pregunta")
leer_ventana "$informe" | grep -q "escribieron los 2 archivos" ||
    { echo "the report reads: $(leer_ventana "$informe")" >&2; exit 1; }
xdotool key Return
wait "$app" || { echo "the batch ended with $?" >&2; exit 1; }
esperar_archivo carta.txt.cod "$esperado_carta"
esperar_archivo nota.txt.cod "$esperado_nota"

mkdir vuelta
mv carta.txt.cod nota.txt.cod vuelta/
empezar_lote "Decodificar con Tarvex" "$gestores/tarvex-decodificar.nemo_action" \
    "$PWD/vuelta/carta.txt.cod" "$PWD/vuelta/nota.txt.cod"
informe=$(esperar_otra "Decodificar con Tarvex" "$dialogo")
xdotool key Return
wait "$app" || { echo "the way back ended with $?" >&2; exit 1; }
cmp carta.txt vuelta/carta.txt
cmp nota.txt vuelta/nota.txt
