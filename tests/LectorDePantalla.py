#!/usr/bin/python3
# A screen reader's road through the real window, over AT-SPI as Orca
# reads it, listening to every event on the way: every control it must
# name has its name, the panes' texts read as they show, the key field
# tells of each character typed and nothing of the key, and a keystroke
# listener hears none of its keys while it hears those of the panes; a run
# tells of the translation it puts in the pane and announces its report as
# a notification of the status bar while the key field keeps the focus; a
# save announces what it wrote; after every dialog (open, save, the error
# box, the About window) the main window is active again and the control
# that had the focus has it back; the menu bar walked from the keyboard
# has the reader's focus on each lit title, drawn lit, and on the first
# item of the menu it opens.
#   LectorDePantalla.py FILE   (run by RealWindowReaderCheck.sh, where FILE
#   is a Windows-1252 text with CR LF breaks in the folder the program and
#   its open dialog start in)
import subprocess
import sys

import pyatspi

from Accesibles import buscar, escribir, nodos, programa, teclas, texto, uno


def esperar(hallar, que, segundos=60):
    """What `hallar` finds, once it finds it; fails after `segundos`."""
    hallado = buscar(hallar, segundos)
    if hallado:
        return hallado
    oido_claro = [e[:4] for e in oido if not e[0].endswith("showing")]
    sys.exit(f"lector: never found {que}; heard {oido_claro[-12:]}")


# Every event, as (type, role, name, detail1, detail2, data, ancestors' roles).
oido = []


def al_oir(evento):
    try:
        fuente = evento.source
        rol, nombre = fuente.getRoleName(), fuente.name
        arriba, padre = [], fuente.parent
        while padre is not None and len(arriba) < 12:
            arriba.append(padre.getRoleName())
            padre = padre.parent
    except Exception:  # the object may be gone by now
        rol, nombre, arriba = "?", "?", []
    dato = evento.any_data if isinstance(evento.any_data, str) else ""
    oido.append((evento.type, rol, nombre, evento.detail1, evento.detail2, dato, arriba))


# Every key a keystroke listener hears, as a screen reader registers one.
teclas_oidas = []


def al_teclear(evento):
    teclas_oidas.append((evento.type, evento.event_string, evento.hw_code))
    return False


pyatspi.Registry.registerKeystrokeListener(
    al_teclear, mask=pyatspi.allModifiers(),
    kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT), synchronous=False,
    preemptive=False)

for clase in ["object:state-changed:focused", "object:state-changed:showing",
              "object:text-changed", "window:activate", "window:deactivate"]:
    pyatspi.Registry.registerEventListener(al_oir, clase)


def desde(marca, tipo, rol=None, nombre=None, uno_solo=True):
    """The events heard since `marca` of `tipo` (a prefix), role and name."""
    hallados = [e for e in oido[marca:] if e[0].startswith(tipo) and
                (rol is None or e[1] == rol) and (nombre is None or e[2] == nombre)]
    return hallados[:1] if uno_solo else hallados


def foco_devuelto(marca, rol, nombre, que):
    """The main window active again after a dialog, the focus back on the
    control that had it, shown as focused."""
    esperar(lambda: desde(marca, "window:activate", "frame"), f"the window active after {que}")
    esperar(lambda: [e for e in desde(marca, "object:state-changed:focused", rol, nombre, False)
                     if e[3] == 1], f"the focus on {nombre!r} after {que}")
    control = uno(principal, rol, nombre)
    if not control.getState().contains(pyatspi.STATE_FOCUSED):
        fallos.append(f"after {que} {nombre!r} is not shown focused")


def anunciado(marca, que):
    """A notification of the status bar, shown with `que` in its name."""
    return [e for e in desde(marca, "object:state-changed:showing", "notification", None, False)
            if e[3] == 1 and que in e[2] and "status bar" in e[6]]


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
# The modes say which way they go; a panel that only holds a pane is none.
for nombre, descripcion in [("(1)", "empieza restando"), ("(2)", "empieza sumando")]:
    modo = uno(principal, "radio button", nombre)
    if modo is not None and modo.description != descripcion:
        fallos.append(f"the mode {nombre} is described as {modo.description!r}")
for nodo in nodos(principal):
    if nodo.name == "Panel6" or (nodo.getRoleName() == "panel" and nodo.name.startswith("Panel")):
        fallos.append(f"a {nodo.getRoleName()} named {nodo.name!r} is exposed")

# The file, opened with the keyboard, reads in the source pane as it shows;
# the source pane has the focus then.
marca = len(oido)
teclas("F10", "Down", "Return")
esperar(lambda: uno(tarvex, "dialog", "Abrir archivo") or uno(tarvex, "file chooser"),
        "the open dialog")
escribir(archivo)
teclas("Return")
fuente = uno(principal, "text", "Texto de origen")
esperar(lambda: texto(fuente) == origen, "the letter in the source pane")
foco_devuelto(marca, "text", "Texto de origen", "the open dialog")

# The key bar by its shortcut, a key with a slip mended: the key field
# tells a listener of every character typed and removed, with a star for
# each, and never the character itself.
marca = len(oido)
teclas("ctrl+l")
oidas = len(teclas_oidas)
escribir("47219")
teclas("BackSpace")
esperar(lambda: len(desde(marca, "object:text-changed", "password text", None, False)) >= 6,
        "the key field's six changes")
oidas_desde_la_clave = oidas
clave = desde(marca, "object:text-changed", "password text", None, False)
for tipo, _, _, _, _, dato, _ in clave:
    if dato.strip("*"):
        fallos.append(f"the key field's {tipo} carries {dato!r}")
if not [e for e in clave if e[0] == "object:text-changed:insert" and e[5] == "*"]:
    fallos.append(f"the key field told of no star typed: {clave}")

# Enter: the translation pane tells of what came in, at its start and of
# its length; the report, whether the text comes back, is announced while
# the key field keeps the focus.
marca = len(oido)
teclas("Return")
traduccion = uno(principal, "text", "Traducción")
esperar(lambda: texto(traduccion) != "", "the translation")
traducido = texto(traduccion)
esperar(lambda: desde(marca, "object:text-changed:insert", "text", "Traducción"),
        "the translation pane's insert")
_, _, _, donde, largo, dato, _ = desde(marca, "object:text-changed:insert", "text",
                                       "Traducción")[0]
if (donde, largo, dato) != (0, len(traducido), traducido):
    fallos.append(f"the pane's insert tells {(donde, largo, dato)!r} of {traducido!r}")
informe = esperar(lambda: anunciado(marca, "vuelve") or anunciado(marca, "volverá"),
                  "the run's report announced")
barra = uno(principal, "status bar")
if barra.name != informe[0][2]:
    fallos.append(f"the status bar says {barra.name!r}, the announcement {informe[0][2]!r}")
if [e for e in desde(marca, "object:state-changed:focused", None, None, False) if e[3] == 1]:
    fallos.append("the run moved the focus from the key field")

# Saved from the translation's own menu: the save is announced, and the
# pane has the focus again.
marca = len(oido)
teclas("Tab", "Tab", "Tab", "Menu", "Up", "Return")
esperar(lambda: uno(tarvex, "dialog", "Guardar como") or uno(tarvex, "file chooser"),
        "the save dialog")
escribir("carta")
teclas("Return")
esperar(lambda: anunciado(marca, "Guardado carta.cod"), "the save announced")
foco_devuelto(marca, "text", "Traducción", "the save dialog")

# The keys of every other field are heard: Home in the translation pane.
oidas = len(teclas_oidas)
teclas("Home")
esperar(lambda: [t for t in teclas_oidas[oidas:] if t[1] == "Home"],
        "Home heard by the keystroke listener in the pane")
# Heard in order: none of the key's keys came before it.
de_la_clave = [t for t in teclas_oidas[oidas_desde_la_clave:oidas]
               if t[1] in ("4", "7", "2", "1", "9", "BackSpace")]
if de_la_clave:
    fallos.append(f"a keystroke listener heard the key: {de_la_clave[:6]}")

# A file that is not there: the error box, and after it the pane again.
marca = len(oido)
teclas("F10", "Down", "Return")
esperar(lambda: desde(marca, "window:activate", "dialog"), "the open dialog")
escribir("no-esta.txt")
teclas("Return")
esperar(lambda: desde(marca, "window:activate", "alert"), "the error box")
marca = len(oido)
teclas("Return")
foco_devuelto(marca, "text", "Traducción", "the error box")

# The About window from the bar's own command: its text is named, and
# Escape brings the pane's focus back.
marca = len(oido)
teclas("F10", "Right", "Right", "Return")
acerca = esperar(lambda: uno(tarvex, "dialog", "Acerca de TarvexV1.0"), "the About window")
if uno(acerca, "text", "Contrato de licencia de usuario final") is None:
    fallos.append("the About window's text has no name")
marca = len(oido)
teclas("Escape")
foco_devuelto(marca, "text", "Traducción", "the About window")

# The menu bar from the keyboard, as on Windows: F10 lights the first
# title and the reader's focus is on it, with nothing open; Right lights
# the next; Down opens it and its first item has the focus; Escape closes
# it and its title has the focus again, drawn lit; Enter opens it as Down
# does; Escape again, twice, gives the pane its focus back.
def enfocado(marca, nombre):
    return [e for e in desde(marca, "object:state-changed:focused", None, nombre, False)
            if e[3] == 1]


def pixeles(nodo):
    """The bytes of the screen where `nodo` is drawn."""
    x, y, ancho, alto = nodo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return subprocess.run(["import", "-window", "root", "-crop", f"{ancho}x{alto}+{x}+{y}",
                           "rgb:-"], capture_output=True, check=True).stdout


barra_de_menus = uno(principal, "menu bar")
titulos = {n.name: n for n in barra_de_menus} if barra_de_menus is not None else {}
if sorted(titulos) != ["Acerca de", "Archivo - File", "Editar - Edit"]:
    fallos.append(f"the menu bar holds {sorted(titulos)}")
else:
    apagados = {nombre: pixeles(nodo) for nombre, nodo in titulos.items()}
    for tecla, nombre, abierto in [("F10", "Archivo - File", False),
                                   ("Right", "Editar - Edit", False),
                                   ("Down", "Copiar - Copy", True),
                                   ("Escape", "Editar - Edit", False),
                                   ("Return", "Copiar - Copy", True),
                                   ("Escape", "Editar - Edit", False),
                                   ("Escape", "Traducción", False)]:
        marca = len(oido)
        teclas(tecla)
        esperar(lambda: enfocado(marca, nombre), f"the focus on {nombre!r} after {tecla}")
        # An open menu's items show; those of the bar always do.
        menus = [n for n in nodos(tarvex) if n.getRoleName() == "menu item" and
                 n.getState().contains(pyatspi.STATE_SHOWING) and n.parent is not None and
                 n.parent.getRoleName() != "menu bar"]
        if bool(menus) != abierto:
            fallos.append(f"after {tecla} a menu is {'not ' if abierto else ''}open")
        if nombre in titulos:
            # Drawn lit: its pixels are not what they are unlit.
            if pixeles(titulos[nombre]) == apagados[nombre]:
                fallos.append(f"after {tecla} {nombre!r} has the focus but is not drawn lit")
            subprocess.run(["import", "-window", "root", f"menu-{len(oido)}.png"], check=True)

for f in fallos:
    print("lector:", f, file=sys.stderr)
sys.exit(1 if fallos else 0)
