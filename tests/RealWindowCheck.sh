#!/usr/bin/env bash
# Uses the real program in a real X window as a person would (through
# tools/screenshot) and reads its pictures back: the key bar shows its whole
# caption, the open dialog that Qt draws speaks Spanish, and the question
# before replacing a file comes up; at one and a half and twice the pixels
# the menus and the key bar's caption read whole.
#   tests/RealWindowCheck.sh PROGRAM
set -euo pipefail
fotos=$(mktemp -d)
trap 'rm -rf "$fotos"' EXIT
"$(dirname "$0")/../tools/screenshot" "$1" "$fotos" >/dev/null

leer() { convert "$fotos/$1" ${2:+-crop "$2" +repage} -resize 300% png:- | tesseract - - -l spa 2>/dev/null; }
fallos=0
espera() { # PICTURE CROP TEXT...
    local foto=$1 recorte=$2 texto
    shift 2
    texto=$(leer "$foto" "$recorte")
    for buscado in "$@"; do
        if ! grep -qF -- "$buscado" <<<"$texto"; then
            echo "$foto: no \"$buscado\" in what it shows:" >&2
            echo "$texto" >&2
            fallos=1
        fi
    done
}
espera barra.png "" "Introduzca Password de cifrado:"
for escala in 1.5 2; do
    espera "escala$escala.png" "" "Archivo - File" "Editar - Edit" "Introduzca Password de cifrado:"
done
espera abrir.png "600x440+330+140" "Abrir archivo" "Tamaño" "Ficheros de tipo" "Cancelar" "carta.txt"
# The file's name ends a path of random letters, which OCR sometimes splits
# at its dot.
espera reemplazar.png "330x110+470+305" "carta" "ya existe." "Desea reemplazarlo?"
exit $fallos
