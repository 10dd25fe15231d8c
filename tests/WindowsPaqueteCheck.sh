#!/usr/bin/env bash
# What the Windows packages hold, as a Windows user receives it: the zip
# and the installer carry the same programs and libraries, byte for byte,
# every one of them stripped of debug sections and of its symbol table, both
# programs with a version resource; the installer's summary and tables in
# its code page, under a Spanish template, for a user or the machine;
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
while IFS= read -r -d '' binario; do
    cmp -s "$arbol_zip/$binario" "$arbol_msi/$binario" ||
        falla "${binario#./} differs between the zip and the installer"
done < <(cd "$arbol_zip" && find . \( -iname '*.dll' -o -iname '*.exe' \) -print0)
for arbol in "$arbol_zip" "$arbol_msi"; do
    while IFS= read -r -d '' binario; do
        if x86_64-w64-mingw32-objdump -h "$binario" | grep -q ' \.debug_'; then
            falla "${binario#"$arbol"/} keeps debug sections"
        fi
        # The COFF header's count of symbols (its table's place may stay,
        # for the string table that holds long section names).
        if [ "$(/usr/bin/python3 -c '
import struct, sys
datos = open(sys.argv[1], "rb").read(4096)
pe = struct.unpack_from("<I", datos, 0x3C)[0]
print(struct.unpack_from("<I", datos, pe + 16)[0])' "$binario")" != 0 ]; then
            falla "${binario#"$arbol"/} keeps its symbol table"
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
# The installer reads right in Explorer and Windows Installer: its summary
# in Windows-1252 ("numérica" is one byte é there, not UTF-8's two) under
# a Spanish template, and the database's code page 1252, in which its
# tables' strings come back whole.
resumen=$(msiinfo suminfo "$msi")
LC_ALL=C grep -aqx 'Template: x64;1034' <<<"$resumen" || falla "the summary's template is not x64;1034"
asunto=$(LC_ALL=C grep -a '^Subject:' <<<"$resumen" | iconv -f WINDOWS-1252 -t UTF-8)
grep -q 'clave numérica' <<<"$asunto" || falla "the summary's subject is not Windows-1252: $asunto"
msiinfo export "$msi" _ForceCodepage | grep -q $'^1252\t_ForceCodepage' ||
    falla "the database's code page is not 1252"
msiinfo export "$msi" Shortcut | grep -q 'clave numérica' ||
    falla "the tables' strings do not come back in the database's code page"
if LC_ALL=C grep -q $'clave num\xc3\xa9rica' "$msi"; then
    falla "the installer keeps strings in UTF-8"
fi
# For a user by default and for the machine when an administrator asks,
# without asking for rights first (the summary's word count has bit 8),
# and 64-bit throughout, so that the machine's keys are 64-bit Windows'.
propiedades=$(msiinfo export "$msi" Property | tr -d '\r')
grep -qx $'ALLUSERS\t2' <<<"$propiedades" && grep -qx $'MSIINSTALLPERUSER\t1' <<<"$propiedades" ||
    falla "the installer is not for a user or the machine"
cuenta=$(LC_ALL=C grep -a '^Source:' <<<"$resumen" | awk '{print $2}')
[ $((cuenta & 8)) = 8 ] || falla "the installer asks for administrator rights before it starts"
while IFS=$'\t' read -r componente _ _ atributos _; do
    [ $((atributos & 256)) = 256 ] || falla "the component $componente is 32-bit"
done < <(msiinfo export "$msi" Component | tr -d '\r' | tail -n +4)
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
