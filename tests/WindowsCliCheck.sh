#!/usr/bin/env bash
# tarvex-cli.exe under wine against the tool built for this machine: random
# files of every byte, both modes, several keys, from a file and from
# standard input, to a file and to standard output (a pipe, where Windows'
# text mode would turn LF into CR LF), with --lf too; names in any script;
# NUL; an error's exit status. Every output must be the same bytes. The
# help's language is Windows' own.
#   tests/WindowsCliCheck.sh NATIVE-TARVEX-CLI TARVEX-CLI.EXE
set -euo pipefail
nativo=$(realpath "$1")
exe=$(realpath "$2")
wine=${TARVEX_WINE64:-/usr/lib/wine/wine64}
carpeta=$(mktemp -d)
trap 'rm -rf "$carpeta"' EXIT
cd "$carpeta"
fallos=0
mal() { echo "FAIL: $*" >&2; fallos=$((fallos + 1)); }

python3 - <<'PY'
import random
r = random.Random(2000)
todos = bytes(range(256))
with open("todos.bin", "wb") as f:          # every byte, in order and shuffled
    f.write(todos + bytes(r.sample(range(256), 256)) * 64)
for n in (0, 1, 3, 1000, 70000, 1 << 20):
    with open(f"azar-{n}.bin", "wb") as f:
        f.write(bytes(r.randrange(256) for _ in range(n)))
with open("lineas.txt", "wb") as f:         # lines of every kind of break
    for i in range(5000):
        linea = bytes(r.randrange(1, 256) for _ in range(r.randrange(0, 90)))
        f.write(linea + r.choice([b"\r\n", b"\n", b"\r", b"\r\r\n"]))
PY
printf '7\n' >clave-1
printf '123456789\r\n' >clave-2
printf '90210' >clave-3

for archivo in todos.bin azar-*.bin lineas.txt; do
    for modo in 1 2; do
        for clave in clave-1 clave-2 clave-3; do
            for lf in "" --lf; do
                caso="$archivo --mode $modo $clave $lf"
                "$nativo" --mode "$modo" --key-file "$clave" $lf -o esperado "$archivo" 2>esperado.err &&
                    rc_nativo=0 || rc_nativo=$?
                "$wine" "$exe" --mode "$modo" --key-file "$clave" $lf -o salida "$archivo" \
                    2>salida.err && rc=0 || rc=$?
                [ "$rc" = "$rc_nativo" ] || mal "$caso: exit $rc, not $rc_nativo: $(cat salida.err)"
                cmp -s esperado salida || mal "$caso: -o gave other bytes"
                tr -d '\r' <esperado.err >a.err; tr -d '\r' <salida.err >b.err
                cmp -s a.err b.err || mal "$caso: other messages: $(cat b.err)"
            done
        done
        # Standard input to standard output, through pipes.
        "$nativo" --mode "$modo" --key-file clave-2 <"$archivo" >esperado 2>/dev/null || true
        "$wine" "$exe" --mode "$modo" --key-file clave-2 <"$archivo" 2>/dev/null |
            cat >salida || true
        cmp -s esperado salida || mal "$archivo --mode $modo: standard output gave other bytes"
    done
done

# The key from the environment; names in Spanish and Cyrillic.
cp lineas.txt 'carta-ñ.txt'
cp lineas.txt 'письмо.txt'
for nombre in 'carta-ñ.txt' 'письмо.txt'; do
    TARVEX_CLAVE=4721 "$nativo" --key-env TARVEX_CLAVE -o esperado "$nombre"
    TARVEX_CLAVE=4721 "$wine" "$exe" --key-env TARVEX_CLAVE -o "$nombre.cod" "$nombre" ||
        mal "$nombre: exit $?"
    cmp -s esperado "$nombre.cod" || mal "$nombre: other bytes"
done

# NUL takes the output where it is; a missing file is exit 1, a bad option 2.
"$wine" "$exe" --key-file clave-1 -o NUL lineas.txt || mal "-o NUL: exit $?"
[ ! -e NUL ] || mal "-o NUL made a file"
"$wine" "$exe" --key-file clave-1 no-existe.txt 2>/dev/null && rc=0 || rc=$?
[ "$rc" = 1 ] || mal "a missing file: exit $rc, not 1"
"$wine" "$exe" --mode 3 lineas.txt 2>/dev/null && rc=0 || rc=$?
[ "$rc" = 2 ] || mal "--mode 3: exit $rc, not 2"
# No copy is left beside an output once the tool is done.
ls | grep -q '\.tmp$' && mal "a copy was left: $(ls | grep '\.tmp$')"

# Ctrl+C (SIGINT, which wine turns into it) while the copy is being
# written: the old file stays, the copy goes, and the status says it failed.
printf viejo >interrumpida.cod
mkfifo sin-fin
"$wine" "$exe" --key-file clave-1 -o interrumpida.cod sin-fin 2>/dev/null &
tool=$!
exec 3>sin-fin
{ tr -d '\000' </dev/urandom || true; } | head -c 3000000 >&3
for _ in $(seq 600); do
    ls | grep -q '^interrumpida\.cod\..*\.tmp$' && break
    sleep 0.1
done
kill -INT "$tool"
wait "$tool" && rc=0 || rc=$?
exec 3>&-
[ "$rc" != 0 ] || mal "Ctrl+C: exit 0"
[ "$(cat interrumpida.cod)" = viejo ] || mal "Ctrl+C: the old file changed"
ls | grep -q '\.tmp$' && mal "Ctrl+C: a copy was left: $(ls | grep '\.tmp$')"

# The key asked for on the console (a terminal, to wine), without echo; at
# Ctrl+C the program ends with a failure and writes nothing.
printf 'Hola\r\n' >hola.txt
python3 - "$wine" "$exe" <<'PY' || mal "the console's key prompt"
import os, pty, select, sys, termios

def preguntar(teclas, salida):
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(sys.argv[1], [sys.argv[1], sys.argv[2], "-o", salida, "hola.txt"])
    visto = b""
    def hasta(algo):
        nonlocal visto
        while algo not in visto:
            if select.select([fd], [], [], 60)[0] == []:
                return False
            try:
                visto += os.read(fd, 1000)
            except OSError:
                return False
        return True
    ok = hasta(b"Clave:")
    # Wine's console takes the terminal from the line discipline when it
    # first reads; keys typed before would be echoed and cooked by it.
    while ok and termios.tcgetattr(fd)[3] & termios.ECHO:
        select.select([], [], [], 0.01)
    os.write(fd, teclas)
    while True:  # all it says, up to its end
        try:
            if select.select([fd], [], [], 60)[0] == []:
                break
            trozo = os.read(fd, 1000)
        except OSError:
            break
        if not trozo:
            break
        visto += trozo
    _, estado = os.waitpid(pid, 0)
    return ok, visto, os.waitstatus_to_exitcode(estado)

ok, visto, estado = preguntar(b"4721\r", "tecleada.cod")
bien = ok and b"4721" not in visto and estado == 0
bien = bien and open("tecleada.cod", "rb").read() == b"Dvjb\r\n"
ok, visto, estado = preguntar(b"47\x03", "interrumpida-en-la-clave.cod")
bien = bien and ok and estado != 0 and not os.path.exists("interrumpida-en-la-clave.cod")
sys.exit(0 if bien else 1)
PY

# The help speaks the language the user chose for Windows, whatever the
# Unix variables say: wine takes that language from LANG as it starts, and
# the variables it then copies into Windows are removed before the tool
# runs, as Windows has none.
# Wine reads LANG through the C library, which needs the locale built: a
# Spanish one is built for the test alone.
mkdir locales
localedef -i es_ES -f UTF-8 locales/es_ES.UTF-8 2>/dev/null || true
ayuda() { # UNIX-LANG
    LOCPATH=$PWD/locales LANG=$1 LC_ALL= LC_MESSAGES= "$wine" cmd /c \
        "set LANG=& set LC_ALL=& set LC_MESSAGES=& $("$wine" winepath -w "$exe" 2>/dev/null |
            tr -d '\r') --help" 2>/dev/null | tr -d '\r'
}
ayuda es_ES.UTF-8 | grep -q '^Traduce ENTRADA' || mal "the help is not Spanish under a Spanish Windows"
ayuda C.UTF-8 | grep -q '^Translates INPUT' || mal "the help is not English under an English Windows"

if [ "$fallos" -gt 0 ]; then
    echo "$fallos failures" >&2
    exit 1
fi
echo "tarvex-cli.exe wrote the same bytes as $(basename "$nativo") in every case"
