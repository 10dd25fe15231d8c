#!/usr/bin/env bash
# The Windows Installer package under wine, as a Windows user meets it, in a
# prefix of its own: an older version installed silently without
# administrator rights, this one over it (one copy stays), its files, its
# Start-menu shortcut and its keys where they belong, a ".cod" opened
# through its association in a real X display and translated, and the
# removal, which must leave no file, shortcut or key behind.
#   tests/WindowsMsiCheck.sh TARVEX.MSI OLDER.MSI NATIVE-TARVEX-CLI
set -euo pipefail
msi=$(realpath "$1")
viejo=$(realpath "$2")
cli=$(realpath "$3")
wine=${TARVEX_WINE64:-/usr/lib/wine/wine64}
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR
export WINEPREFIX=$carpeta/prefijo WINEDEBUG=-all
"$wine" wineboot --init >/dev/null 2>&1
ventana_caras_de_windows

fallos=0
falla() {
    echo "msi: $1" >&2
    fallos=$((fallos + 1))
}
clave() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
existe() { "$wine" reg query "$1" >/dev/null 2>&1; }
desinstalar='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
copias() { clave "$desinstalar" /s | grep -cE 'DisplayName +REG_SZ +Tarvex$' || true; }
usuario=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
programa=$usuario/AppData/Local/Programs/Tarvex
acceso="$usuario/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarvex.lnk"

"$wine" msiexec /i "$viejo" /qn
[ "$(copias)" = 1 ] || falla "the older package did not install"
"$wine" msiexec /i "$msi" /qn
[ "$(copias)" = 1 ] || falla "after the upgrade $(copias) copies are installed"
clave "$desinstalar" /s | grep -qE 'DisplayVersion +REG_SZ +1\.0\.0' ||
    falla "the installed version is not 1.0.0"
clave "$desinstalar" /s | grep -qE 'Publisher +REG_SZ +Tarvex Software' ||
    falla "the uninstall entry names no publisher"
for f in tarvex.exe tarvex-cli.exe Qt6Core.dll platforms/qwindows.dll LICENCIA.txt; do
    [ -f "$programa/$f" ] || falla "no $f in the user's Programs folder"
done
[ -f "$acceso" ] || falla "no shortcut in the Start menu"
clave 'HKCU\Software\Classes\.cod' | grep -q 'Tarvex.cod' || falla ".cod is not Tarvex's"
clave 'HKCU\Software\Classes\Tarvex.cod\shell\open\command' |
    grep -qF 'Tarvex\tarvex.exe" "%1"' || falla "Tarvex.cod does not open with tarvex.exe"
clave 'HKCU\Software\Classes\Tarvex.cod\DefaultIcon' | grep -qF 'tarvex.exe",0' ||
    falla "Tarvex.cod has no icon"
clave 'HKCU\Software\Classes\.txt\OpenWithProgids' | grep -q 'Tarvex.txt' ||
    falla "Tarvex is not offered to open a .txt"

# A ".cod" opened as a double click in the Explorer opens it: its text,
# translated in the window, gives what the tool built for this machine
# gives for it. Wine's shell reads HKCR without the user's own classes,
# which Windows merges into it, so the command the association registers
# is run here as the shell would run it, with the file for "%1".
printf 'Querido amigo:\r\nTe escribo desde Madrid, a\xf1o 2000.\r\n' >carta.cod
esperado=$(ventana_cifrado "$cli" carta.cod)
orden=$(clave 'HKCU\Software\Classes\Tarvex.cod\shell\open\command' |
    sed -n 's/^ *(Default) *REG_SZ *//p')
[[ $orden == '"'*'" "%1"' ]] || falla "the association's command is $orden"
exe=${orden#\"}
exe=${exe%%\"*}
ventana_abrir_en_wine "$exe" "$PWD/carta.cod"
principal="Tarvex V1\.0 .*"
teclas() { xdotool key --delay 60 "$@"; }
ventana_cifrar_y_guardar
esperar_dialogo_sin_titulo
xdotool type --delay 30 "traducida"     # beside the file it opened
teclas Return
esperar_archivo traducida.cod "$esperado" || falla "the .cod opened by its association did not translate as it should"
esperar "$principal"
teclas alt+F4
for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
    falla "the window did not close"
    "${TARVEX_WINESERVER:-/usr/lib/wine/wineserver64}" -k || true
fi

"$wine" msiexec /x "$msi" /qn
[ ! -e "$programa" ] || falla "the removal left $(find "$programa" | wc -l) files and folders"
[ ! -e "$acceso" ] || falla "the removal left the shortcut"
for k in '.cod' 'Tarvex.cod' 'Tarvex.txt' 'Applications\tarvex.exe'; do
    ! existe "HKCU\\Software\\Classes\\$k" || falla "the removal left the key $k"
done
clave 'HKCU\Software\Classes\.txt\OpenWithProgids' | grep -q 'Tarvex.txt' &&
    falla "the removal left Tarvex among the .txt's programs"
[ "$(copias)" = 0 ] || falla "the removal left the uninstall entry"
[ "$fallos" = 0 ]
