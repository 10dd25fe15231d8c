#!/usr/bin/env bash
# What the Windows packages hold, as a Windows user receives it: the zip
# and the installer carry the same programs and libraries, every one of
# them stripped of debug sections, both programs with a version resource;
# every licence text is whole, in
# licencias/, with CRLF line ends, and none points to a file Windows does
# not have; and the source of the Qt they ship lies beside them.
#   tests/WindowsPaqueteCheck.sh ZIP MSI
set -euo pipefail
zip=$(realpath "$1")
msi=$(realpath "$2")
carpeta=$(mktemp -d)
trap 'rm -rf "$carpeta"' EXIT
fallos=0
falla() {
    echo "paquete: $1" >&2
    fallos=$((fallos + 1))
}
unzip -q "$zip" -d "$carpeta/zip"
msiextract -C "$carpeta/msi" "$msi" >/dev/null
arbol_zip=$(find "$carpeta/zip" -name tarvex.exe -printf '%h\n' | head -n 1)
arbol_msi=$(find "$carpeta/msi" -name tarvex.exe -printf '%h\n' | head -n 1)
[ -n "$arbol_zip" ] && [ -n "$arbol_msi" ] || { echo "paquete: no tarvex.exe" >&2; exit 1; }
diff <(cd "$arbol_zip" && find . -type f | sort) <(cd "$arbol_msi" && find . -type f | sort) >&2 ||
    falla "the zip and the installer do not hold the same files"
for arbol in "$arbol_zip" "$arbol_msi"; do
    while IFS= read -r -d '' binario; do
        if x86_64-w64-mingw32-objdump -h "$binario" | grep -q ' \.debug_'; then
            falla "${binario#"$arbol"/} keeps debug sections"
        fi
    done < <(find "$arbol" \( -iname '*.dll' -o -iname '*.exe' \) -print0)
    # Both programs carry a version resource that names them (its strings
    # are UTF-16).
    for programa in tarvex.exe tarvex-cli.exe; do
        strings -el "$arbol/$programa" | grep -qx 'ProductVersion' &&
            strings -el "$arbol/$programa" | grep -qx "$programa" ||
            falla "$programa has no version resource"
    done
done
cd "$arbol_zip"
for texto in LICENCIA.txt licencias/LGPL-3.txt licencias/GPL-3.txt licencias/GPL-2.txt \
    licencias/gcc-mingw-w64-base.txt licencias/mingw-w64-common.txt \
    licencias/libutf8proc2.txt licencias/libqt6core6.txt licencias/Qt-fuente.txt; do
    [ -s "$texto" ] || falla "no $texto"
done
grep -q "GCC RUNTIME LIBRARY EXCEPTION" licencias/gcc-mingw-w64-base.txt ||
    falla "no GCC Runtime Library Exception"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" licencias/LGPL-3.txt || falla "LGPL-3.txt is not it"
for texto in LICENCIA.txt licencias/*.txt; do
    if grep -q $'[^\r]$' "$texto" || grep -q '^$' "$texto"; then
        falla "$texto has a line without CRLF"
    fi
    if grep -q /usr/share "$texto"; then
        falla "$texto points to /usr/share"
    fi
done
ls "$(dirname "$zip")"/qt6-base-fuente/qt6-base_*.dsc >/dev/null 2>&1 ||
    falla "no Qt source package beside the zip"
[ "$fallos" = 0 ]
