"""A small X client over ctypes (Xlib and XTEST), for the tools and checks
that look at the real window from outside the program: keys sent as the
keyboard sends them, a window's answer to a ping, the pixels of a part of
the screen, and a window taken off maximised as its restore button does.
"""
import ctypes
import ctypes.util
import sys
import time

X = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
XTST = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XInternAtom.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
X.XPending.argtypes = [ctypes.c_void_p]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XDestroyImage.argtypes = [ctypes.c_void_p]
X.XKeysymToKeycode.restype = ctypes.c_ubyte
X.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
XTST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
SUBSTRUCTURE_REDIRECT = 1 << 20
Z_PIXMAP = 2
ESCAPE, RETURN = 0xFF1B, 0xFF0D


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Pantalla:
    def __init__(self):
        self.d = X.XOpenDisplay(None)
        if not self.d:
            sys.exit("ClienteX: no X display")
        self.raiz = X.XDefaultRootWindow(self.d)
        self.protocolos = X.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        self.ping = X.XInternAtom(self.d, b"_NET_WM_PING", 0)
        # The program sends its replies to the root, to whoever listens there.
        X.XSelectInput(self.d, self.raiz, STRUCTURE_NOTIFY)
        self.numero = 0

    def tecla(self, simbolo):
        codigo = X.XKeysymToKeycode(self.d, simbolo)
        XTST.XTestFakeKeyEvent(self.d, codigo, 1, 0)
        XTST.XTestFakeKeyEvent(self.d, codigo, 0, 0)
        X.XFlush(self.d)

    def responde(self, ventana, limite=60.0):
        """Seconds the window takes to reply to one ping."""
        self.numero += 1
        e = Event()
        e.xclient.type = CLIENT_MESSAGE
        e.xclient.window = ventana
        e.xclient.message_type = self.protocolos
        e.xclient.format = 32
        e.xclient.data[0] = self.ping
        e.xclient.data[1] = self.numero
        e.xclient.data[2] = ventana
        inicio = time.monotonic()
        X.XSendEvent(self.d, ventana, 0, 0, ctypes.byref(e))
        X.XFlush(self.d)
        llega = Event()
        while time.monotonic() - inicio < limite:
            while X.XPending(self.d):
                X.XNextEvent(self.d, ctypes.byref(llega))
                m = llega.xclient
                if (llega.type == CLIENT_MESSAGE and m.message_type == self.protocolos
                        and m.data[0] == self.ping and m.data[1] == self.numero):
                    return time.monotonic() - inicio
            time.sleep(0.0005)
        sys.exit("ClienteX: the window never answered")

    def con_texto(self, x, y, ancho, alto):
        """Whether the area holds the white of text on the pane's colour."""
        imagen = X.XGetImage(self.d, self.raiz, x, y, ancho, alto, 0xFFFFFFFF, Z_PIXMAP)
        if not imagen:
            return False
        i = Image.from_address(imagen)
        datos = ctypes.string_at(i.data, i.bytes_per_line * i.height)
        X.XDestroyImage(imagen)
        paso = i.bits_per_pixel // 8
        return any(datos[p] > 200 and datos[p + 1] > 200 and datos[p + 2] > 200
                   for p in range(0, len(datos) - 2, paso))

    def quitar_maximizado(self, ventana):
        """`ventana` no longer maximised either way, asked of the window
        manager as the window's restore button asks it."""
        e = Event()
        e.xclient.type, e.xclient.window, e.xclient.format = CLIENT_MESSAGE, ventana, 32
        e.xclient.message_type = X.XInternAtom(self.d, b"_NET_WM_STATE", 0)
        e.xclient.data[0] = 0  # taken off
        e.xclient.data[1] = X.XInternAtom(self.d, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
        e.xclient.data[2] = X.XInternAtom(self.d, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
        e.xclient.data[3] = 1  # by an application
        X.XSendEvent(self.d, self.raiz, 0, SUBSTRUCTURE_NOTIFY | SUBSTRUCTURE_REDIRECT,
                     ctypes.byref(e))
        X.XFlush(self.d)
