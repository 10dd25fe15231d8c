#!/usr/bin/env bash
# The Windows Installer package under wine, as a Windows user meets it, in a
# prefix of its own: an older version installed silently for the user, this
# one over it (one copy stays), its files, its Start-menu shortcut and its
# keys where they belong, a ".cod" opened through its association in a real
# X display and translated, two letters encoded at once through the
# Explorer's verb, and the removal, which must leave no file, shortcut or
# key behind, even while the program runs. Then, in a fresh prefix, as an
# administrator installs it for every user: into Program Files with the
# machine's keys, and removed; and as a double click installs it, the
# licence first, declined and then accepted.
#   tests/WindowsMsiCheck.sh TARVEX.MSI OLDER.MSI NATIVE-TARVEX-CLI
set -euo pipefail
msi=$(realpath "$1")
viejo=$(realpath "$2")
cli=$(realpath "$3")
wine=${TARVEX_WINE64:-/usr/lib/wine/wine64}
. "$(dirname "$0")/../tools/ventana-real.sh"
ventana_en_carpeta
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR
# Wine's menu builder would copy the Start menu's entries into the real
# home's desktop menus, and leave them there after the removal: it is off,
# and the home is held to being as it was.
export WINEPREFIX=$carpeta/prefijo WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
casa_antes=$(find "$HOME/.local/share" -iname '*tarvex*' 2>/dev/null | sort)
"$wine" wineboot --init >/dev/null 2>&1
ventana_caras_de_windows

fallos=0
falla() {
    echo "msi: $1" >&2
    fallos=$((fallos + 1))
}
clave() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
# Waits for the program in $app to end; one that does not is a failure and
# is ended with wine's server.
cerrado() { # FAILURE
    for _ in $(seq 600); do
        kill -0 "$app" 2>/dev/null || return 0
        sleep 0.1
    done
    falla "$1"
    "${TARVEX_WINESERVER:-/usr/lib/wine/wineserver64}" -k || true
}
existe() { "$wine" reg query "$1" >/dev/null 2>&1; }
desinstalar='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
copias() { clave "$desinstalar" /s | grep -cE 'DisplayName +REG_SZ +Tarvex$' || true; }
# After a removal, the classes under CLASSES hold nothing of Tarvex's and
# no uninstall entry is left; a failure is told after WHAT.
sin_nada_en() { # CLASSES WHAT
    local k
    for k in '.cod' 'Tarvex.cod' 'Tarvex.txt' 'Applications\tarvex.exe' \
        'SystemFileAssociations\.txt\shell\TarvexCodificar'; do
        ! existe "$1\\$k" || falla "$2the removal left the key $k"
    done
    clave "$1\\.txt\\OpenWithProgids" /reg:64 | grep -q 'Tarvex.txt' &&
        falla "$2the removal left Tarvex among the .txt's programs"
    [ "$(copias)" = 0 ] || falla "$2the removal left the uninstall entry"
}
# The user's Programs folder in the prefix in use.
programa_del_usuario() {
    echo "$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Local/Programs/Tarvex"
}
usuario=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
programa=$(programa_del_usuario)
acceso="$usuario/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarvex.lnk"

# The package is for a user or the machine (ALLUSERS=2 with
# MSIINSTALLPERUSER=1), which Windows resolves for a user to an empty
# ALLUSERS. Wine takes every user for an administrator and resolves it to
# the machine, so the user's install is asked for as Windows would make it.
"$wine" msiexec /i "$viejo" /qn ALLUSERS=
[ "$(copias)" = 1 ] || falla "the older package did not install"
"$wine" msiexec /i "$msi" /qn ALLUSERS=
[ "$(copias)" = 1 ] || falla "after the upgrade $(copias) copies are installed"
clave "$desinstalar" /s | grep -qE 'DisplayVersion +REG_SZ +1\.0\.0' ||
    falla "the installed version is not 1.0.0"
clave "$desinstalar" /s | grep -qE 'Publisher +REG_SZ +Tarvex Software' ||
    falla "the uninstall entry names no publisher"
clave "$desinstalar" /s | grep -qiE 'InstallLocation +REG_SZ +.*\\Programs\\Tarvex\\?$' ||
    falla "the uninstall entry names no install location"
clave "$desinstalar" /s | grep -qE 'HelpLink +REG_SZ +mailto:soporte@tarvex\.es$' ||
    falla "the uninstall entry offers no address for help"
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
esperar_dialogo_de_guardar
xdotool type --delay 30 "traducida"     # beside the file it opened
teclas Return
esperar_archivo traducida.cod "$esperado" || falla "the .cod opened by its association did not translate as it should"
esperar "$principal"
teclas alt+F4
cerrado "the window did not close"

# "Codificar con Tarvex" on two letters selected in the Explorer: the verb
# takes any number of files, and Explorer runs its command once for each,
# as here; the second start hands its file to the first and ends, and the
# one window encodes both.
verbo='HKCU\Software\Classes\SystemFileAssociations\.txt\shell\TarvexCodificar'
clave "$verbo" | grep -qE 'MultiSelectModel +REG_SZ +Player' ||
    falla "the verb does not take many files"
clave 'HKCU\Software\Classes\Tarvex.cod\shell\TarvexDecodificar\command' |
    grep -qF 'tarvex.exe" --decodificar "%1"' || falla "a .cod offers no Decodificar con Tarvex"
orden=$(clave "$verbo\\command" | sed -n 's/^ *(Default) *REG_SZ *//p')
[[ $orden == '"'*'" --codificar "%1"' ]] || falla "the verb's command is $orden"
exe=${orden#\"}
exe=${exe%%\"*}
printf 'Querido amigo:\r\n' >uno.txt
printf 'Se\xf1or Mu\xf1oz:\r\n' >dos.txt
esperado_uno=$(ventana_cifrado "$cli" uno.txt)
esperado_dos=$(ventana_cifrado "$cli" dos.txt)
windows() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
"$wine" "$exe" --codificar "$(windows uno.txt)" >/dev/null 2>&1 &
app=$!
esperar "Codificar con Tarvex"
dialogo=$(xdotool getwindowfocus)
"$wine" "$exe" --codificar "$(windows dos.txt)" >/dev/null 2>&1 ||
    falla "the second start did not hand its file to the first"
xdotool type --delay 40 4721
xdotool key Return
esperar_archivo uno.txt.cod "$esperado_uno" || falla "the first letter was not encoded"
esperar_archivo dos.txt.cod "$esperado_dos" || falla "the second letter was not encoded"
for _ in $(seq 600); do # the report, with the dialog's own title
    informe=$(xdotool getwindowfocus 2>/dev/null) || true
    [ -n "$informe" ] && [ "$informe" != "$dialogo" ] &&
        xdotool getwindowname "$informe" 2>/dev/null | grep -q "^Codificar con Tarvex$" && break
    sleep 0.1
done
xdotool key Return
cerrado "the batch's window did not close after its report"

# Removed while the window is open on a letter: what the program holds
# cannot go yet; once it has ended, the next start (wine's restart) takes
# it, and nothing else of the folder is left meanwhile but what it held.
ventana_abrir_en_wine "$programa/tarvex.exe" "$PWD/carta.cod"
"$wine" msiexec /x "$msi" /qn ALLUSERS=
kill -0 "$app" 2>/dev/null || falla "the removal ended the running program"
if [ -e "$programa" ]; then
    sobra=$(find "$programa" -type f ! -iname '*.dll.borrar-*' ! -iname '*.exe.borrar-*')
    [ -z "$sobra" ] || falla "the removal left files the program does not hold: $sobra"
fi
xdotool key --delay 60 alt+F4
cerrado "the window did not close after its removal"
"$wine" wineboot -r >/dev/null 2>&1
"${TARVEX_WINESERVER:-/usr/lib/wine/wineserver64}" -w
[ ! -e "$programa" ] || falla "the removal left $(find "$programa" | wc -l) files and folders"
[ ! -e "$acceso" ] || falla "the removal left the shortcut"
sin_nada_en 'HKCU\Software\Classes' ""
# The save dialog above remembered its folder where every Qt program of the
# user shares it; the program put that back as it was: nothing.
! existe 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' ||
    falla "the file dialog left the user's folder under HKCU\Software\QtProject"

# For every user, as an administrator asks for it either way: Program Files,
# the keys in the machine's 64-bit classes (which every user's HKCR
# merges), none of the user's, and nothing left after the removal.
export WINEPREFIX=$carpeta/maquina
"$wine" wineboot --init >/dev/null 2>&1
maquina=$WINEPREFIX/drive_c/Program\ Files/Tarvex
programa=$(programa_del_usuario)
clases='HKLM\Software\Classes'
for pedido in ALLUSERS=1 MSIINSTALLPERUSER=; do
    "$wine" msiexec /i "$msi" /qn "$pedido" || falla "$pedido: the install failed"
    for f in tarvex.exe tarvex-cli.exe Qt6Core.dll platforms/qwindows.dll; do
        [ -f "$maquina/$f" ] || falla "$pedido: no $f in Program Files"
    done
    [ ! -e "$programa" ] || falla "$pedido: files went into the user's Programs folder"
    clave "$desinstalar" /s | grep -qiE 'InstallLocation +REG_SZ +C:\\Program Files\\Tarvex\\?$' ||
        falla "$pedido: the uninstall entry does not name Program Files"
    clave "$clases\Tarvex.cod\shell\open\command" /reg:64 |
        grep -qF 'C:\Program Files\Tarvex\tarvex.exe" "%1"' ||
        falla "$pedido: Tarvex.cod does not open with Program Files' tarvex.exe"
    clave "$clases\.txt\OpenWithProgids" /reg:64 | grep -q 'Tarvex.txt' ||
        falla "$pedido: Tarvex is not offered to every user for a .txt"
    ! existe 'HKLM\Software\Wow6432Node\Classes\Tarvex.cod' ||
        falla "$pedido: the keys went to the 32-bit classes"
    ! existe 'HKCU\Software\Classes\Tarvex.cod' || falla "$pedido: the keys went to the user's"
    "$wine" msiexec /x "$msi" /qn "$pedido" || falla "$pedido: the removal failed"
    [ ! -e "$maquina" ] || falla "$pedido: the removal left $(find "$maquina" | wc -l) files and folders"
    sin_nada_en "$clases" "$pedido: "
    ! existe 'HKLM\Software\Tarvex Software' || falla "$pedido: the removal left the product's key"
done
# A double click on the package: the licence comes first. Declined,
# nothing is installed; accepted, the program is, and the installer says
# so. (For the machine here, where wine resolves the package's default.)
con_ventanas() { # KEY
    "$wine" msiexec /i "$msi" >/dev/null 2>&1 &
    local instalador=$!
    esperar "Contrato de licencia de Tarvex"
    import -window "$(xdotool getwindowfocus)" licencia.png
    ventana_leer_foto licencia.png licencia.txt
    grep -q "CONTRATO DE LICENCIA" licencia.txt && grep -q "autor de Tarvex" licencia.txt ||
        falla "the installer's first dialog does not read as the licence: $(head -c 300 licencia.txt)"
    xdotool key "$1"
    if [ "$1" = Return ]; then
        esperar "Tarvex"
        xdotool key Return
    fi
    wait "$instalador"
}
con_ventanas Escape && falla "the licence declined, the installer reports success"
[ ! -e "$maquina" ] || falla "the licence declined, the program was installed"
con_ventanas Return || falla "the licence accepted, the install failed"
[ -f "$maquina/tarvex.exe" ] || falla "the licence accepted, the program was not installed"
"$wine" msiexec /x "$msi" /qn
[ ! -e "$maquina" ] || falla "the removal after the install with dialogs left files"
[ "$(find "$HOME/.local/share" -iname '*tarvex*' 2>/dev/null | sort)" = "$casa_antes" ] ||
    falla "the install or its removal wrote into the home's menus"
[ "$fallos" = 0 ]
