#!/usr/bin/python3
# A screen reader that keeps its own copy of each pane's text from the
# events alone, as Orca and NVDA do for braille and review, listening over
# AT-SPI to the real window while a person edits both panes: opens in
# Windows-1252 and in UTF-8, typing with dead keys, Backspace and Delete by
# character and by word, cut, paste, paste over a selection, undo, redo,
# select all and type over, drags within a pane and from one pane to the
# other, a run, "Limpiar". After each step the copy rebuilt from the events
# must be the pane's text, and every removal must take what the copy holds
# there.
#   LectorDeEdiciones.py FILE-1252 FILE-UTF8   (run by RealWindowReaderCheck.sh,
#   in the folder the program and its open dialog start in)
import subprocess
import sys

import pyatspi

from Accesibles import buscar, escribir, programa, teclas, texto, uno

PANELES = ("Texto de origen", "Traducción")
copias = {nombre: "" for nombre in PANELES}
fallos = []




def al_cambiar(evento):
    try:
        nombre = evento.source.name
    except Exception:  # the object may be gone by now
        return
    if nombre not in copias:
        return
    copia, donde, largo = copias[nombre], evento.detail1, evento.detail2
    dato = evento.any_data if isinstance(evento.any_data, str) else ""
    if evento.type.endswith("insert"):
        copias[nombre] = copia[:donde] + dato + copia[donde:]
    elif evento.type.endswith("delete"):
        if copia[donde:donde + largo] != dato:
            fallos.append(f"{nombre}: a removal of {dato!r} at {donde} where the copy holds "
                          f"{copia[donde:donde + largo]!r}")
        copias[nombre] = copia[:donde] + copia[donde + largo:]


pyatspi.Registry.registerEventListener(al_cambiar, "object:text-changed")
















def centro(nodo, dx=0):
    x, y, ancho, alto = nodo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x + 40 + dx, y + 10


def en_caracter(nodo, cual):
    """The middle of the character `cual` of the pane's text on screen."""
    x, y, ancho, alto = nodo.queryText().getCharacterExtents(cual, pyatspi.DESKTOP_COORDS)
    return x + max(ancho, 2) // 2, y + alto // 2


def linea_siguiente(nodo):
    """The second line's fourth character."""
    return texto(nodo).index("\n") + 4




def arrastrar(desde, hasta):
    """A press, a move in steps past the drag distance, a release."""
    subprocess.run(["xdotool", "mousemove", str(desde[0]), str(desde[1]), "mousedown", "1"],
                   check=True)
    for paso in range(1, 11):
        x = desde[0] + (hasta[0] - desde[0]) * paso // 10
        y = desde[1] + (hasta[1] - desde[1]) * paso // 10
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def abrir(archivo):
    teclas("F10", "Down", "Return")
    buscar(lambda: uno(tarvex, "dialog", "Abrir archivo") or uno(tarvex, "file chooser"))
    escribir(archivo)
    teclas("Return")


tarvex = buscar(programa) or sys.exit("ediciones: the program is not on the bus")
fuente = buscar(lambda: uno(tarvex, "text", "Texto de origen"))
traduccion = uno(tarvex, "text", "Traducción")
if fuente is None or traduccion is None:
    sys.exit("ediciones: no panes")
panel = {"Texto de origen": fuente, "Traducción": traduccion}
en_1252, en_utf8 = sys.argv[1], sys.argv[2]

pasos = [
    ("a Windows-1252 file opened", lambda: abrir(en_1252)),
    ("letters typed with a dead key at its end",
     lambda: (teclas("ctrl+End"), teclas("ntilde", "dead_acute", "a", "space"),
              escribir("fin"))),
    ("Backspace", lambda: teclas("BackSpace")),
    ("a word deleted back", lambda: teclas("ctrl+BackSpace")),
    ("Delete at the start", lambda: teclas("ctrl+Home", "Delete")),
    ("a word deleted on", lambda: teclas("ctrl+Delete")),
    ("a word cut", lambda: teclas("ctrl+shift+Right", "ctrl+x")),
    ("pasted further on", lambda: teclas("End", "ctrl+v")),
    ("pasted over a selection", lambda: teclas("shift+Home", "ctrl+v")),
    ("undone", lambda: teclas("ctrl+z")),
    ("redone", lambda: teclas("ctrl+y")),
    ("a word dragged within the pane",
     lambda: (teclas("ctrl+Home", "ctrl+shift+Right"),
              arrastrar(en_caracter(fuente, 1), en_caracter(fuente, linea_siguiente(fuente))))),
    ("a UTF-8 file opened over it", lambda: abrir(en_utf8)),
    ("all selected and typed over",
     lambda: (teclas("ctrl+a"), escribir("Se"), teclas("ntilde"), escribir("or, "),
              teclas("questiondown"), escribir("c"), teclas("dead_acute", "o"),
              escribir("mo est"), teclas("dead_acute", "a", "question", "Return"),
              escribir("Bien, gracias."))),
    ("translated", lambda: (teclas("ctrl+l"), escribir("4721"), teclas("Return"))),
    ("typed into the translation",
     lambda: (subprocess.run(["xdotool", "mousemove", *map(str, centro(traduccion)), "click",
                              "1"], check=True),
              teclas("End", "ntilde", "BackSpace", "BackSpace"))),
    ("a word dragged from the source pane into the translation",
     lambda: (subprocess.run(["xdotool", "mousemove", *map(str, centro(fuente)), "click", "1"],
                             check=True),
              teclas("ctrl+Home", "ctrl+shift+Right"),
              arrastrar(en_caracter(fuente, 1), en_caracter(traduccion, 2)))),
    ("Limpiar", lambda: teclas("ctrl+l", "Tab", "Tab", "Tab", "Menu", "Down", "Down", "Return")),
]

for que, hacer in pasos:
    antes = {n: texto(panel[n]) for n in PANELES}
    hacer()
    # Each step changes a pane; then the copies must have caught up.
    if not buscar(lambda: any(texto(panel[n]) != antes[n] for n in PANELES), 20):
        fallos.append(f"{que} changed neither pane")
        break
    if not buscar(lambda: all(copias[n] == texto(panel[n]) for n in PANELES), 20):
        for n in PANELES:
            if copias[n] != texto(panel[n]):
                fallos.append(f"after {que}, {n}: the copy holds {copias[n][:80]!r}, "
                              f"the pane {texto(panel[n])[:80]!r}")
        break

if not fallos and not copias["Texto de origen"]:
    fallos.append("the source pane was empty at the end")
for f in fallos:
    print("ediciones:", f, file=sys.stderr)
sys.exit(1 if fallos else 0)
