#!/usr/bin/python3
# A screen reader's road through the real window, over AT-SPI as Orca
# reads it: every control it must name has its name, the panes' texts read
# as they show, the key field tells of each character typed and nothing of
# the key, and after a run the status bar says its message.
#   LectorDePantalla.py FILE   (run by RealWindowReaderCheck.sh, where FILE
#   is a Windows-1252 text with CR LF breaks in the folder the program and
#   its open dialog start in)
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def atender():
    """Hands the events that came over the bus to their listeners."""
    contexto = GLib.MainContext.default()
    while contexto.pending():
        contexto.iteration(False)


def esperar(hallar, que, segundos=60):
    """What `hallar` finds, once it finds it; fails after `segundos`."""
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        atender()
        hallado = hallar()
        if hallado:
            return hallado
        time.sleep(0.1)
    sys.exit(f"lector: never found {que}")


def programa():
    for aplicacion in pyatspi.Registry.getDesktop(0):
        if aplicacion is not None and aplicacion.name == "tarvex":
            return aplicacion
    return None


def nodos(raiz):
    pila = [raiz]
    while pila:
        nodo = pila.pop()
        if nodo is None:
            continue
        yield nodo
        pila.extend(reversed(list(nodo)))


def uno(aplicacion, rol, nombre=None):
    for nodo in nodos(aplicacion):
        if nodo.getRoleName() == rol and (nombre is None or nodo.name == nombre):
            return nodo
    return None


def texto(nodo):
    t = nodo.queryText()
    return t.getText(0, t.characterCount)


def teclas(*nombres):
    subprocess.run(["xdotool", "key", "--delay", "40", *nombres], check=True)


archivo = sys.argv[1]
# As a pane shows it, and as Qt's accessibility counts a break: one "\n".
with open(archivo, "rb") as f:
    origen = f.read().decode("cp1252").replace("\r\n", "\n")
tarvex = esperar(programa, "the program on the accessibility bus")
principal = esperar(lambda: uno(tarvex, "frame"), "the main window")
fallos = []
for rol, nombre in [
    ("push button", "Abrir la barra de la clave"),
    ("text", "Línea en traducción"),
    ("password text", "Introduzca Password de cifrado:"),
    ("text", "Traducción de la línea"),
    ("text", "Texto de origen"),
    ("text", "Traducción"),
    ("radio button", "(1)"),
    ("radio button", "(2)"),
    ("status bar", None),
]:
    if uno(principal, rol, nombre) is None:
        fallos.append(f"no {rol} {nombre!r}")

# The file, opened with the keyboard, reads in the source pane as it shows.
teclas("F10", "Down", "Return")
esperar(lambda: uno(tarvex, "dialog", "Abrir archivo") or uno(tarvex, "file chooser"),
        "the open dialog")
subprocess.run(["xdotool", "type", "--delay", "20", archivo], check=True)
teclas("Return")
fuente = uno(principal, "text", "Texto de origen")
esperar(lambda: texto(fuente) == origen, "the letter in the source pane")

# The key bar by its shortcut, a key with a slip mended: the key field
# tells a listener of every character typed and removed, with a star for
# each, and never the character itself.
oido = []


def al_cambiar(evento):
    if evento.source is not None and evento.source.getRoleName() == "password text":
        oido.append((evento.type, "" if evento.any_data is None else str(evento.any_data)))


pyatspi.Registry.registerEventListener(al_cambiar, "object:text-changed")
teclas("ctrl+l")
subprocess.run(["xdotool", "type", "--delay", "20", "47219"], check=True)
teclas("BackSpace")
esperar(lambda: len(oido) >= 6, "the key field's six changes")
pyatspi.Registry.deregisterEventListener(al_cambiar, "object:text-changed")
for tipo, dato in oido:
    if dato.strip("*"):
        fallos.append(f"the key field's {tipo} carries {dato!r}")
if ("object:text-changed:insert", "*") not in oido:
    fallos.append(f"the key field told of no star typed: {oido}")

# Enter: the translation pane fills and the status bar says whether the
# text comes back.
teclas("Return")
traduccion = uno(principal, "text", "Traducción")
esperar(lambda: texto(traduccion) != "", "the translation")
barra = uno(principal, "status bar")
dicho = esperar(lambda: barra.name, "a message in the status bar")
if "vuelve" not in dicho and "volverá" not in dicho:
    fallos.append(f"the status bar says {dicho!r}")

for f in fallos:
    print("lector:", f, file=sys.stderr)
sys.exit(1 if fallos else 0)
