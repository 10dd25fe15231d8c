# What both screen readers of the real-window checks share: the bus's
# events handed to their listeners, the program and its nodes found over
# AT-SPI, a node's text, keys and text typed with xdotool.
import subprocess
import time

import pyatspi
from gi.repository import GLib


def atender():
    """Hands the events that came over the bus to their listeners."""
    contexto = GLib.MainContext.default()
    while contexto.pending():
        contexto.iteration(False)


def buscar(hallar, segundos=60):
    """What `hallar` finds, once it finds it; None after `segundos`."""
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        atender()
        hallado = hallar()
        if hallado:
            return hallado
        time.sleep(0.05)
    return None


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


def escribir(que):
    subprocess.run(["xdotool", "type", "--delay", "20", que], check=True)
