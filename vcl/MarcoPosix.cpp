#include "vcl/Marco.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace tarvex::vcl {
namespace {

template <typename T> using TRespuesta = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atomo(xcb_connection_t* c, const char* nombre) {
    const TRespuesta<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window manager says it answers the request (EWMH's _NET_SUPPORTED).
bool loAtiende(xcb_connection_t* c, xcb_window_t raiz, xcb_atom_t pedido) {
    const TRespuesta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, raiz, atomo(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
            nullptr),
        &std::free);
    if (!r || r->format != 32) {
        return false;
    }
    const auto* atomos = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int cuantos = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < cuantos; ++i) {
        if (atomos[i] == pedido) {
            return true;
        }
    }
    return false;
}

} // namespace

// EWMH's _NET_REQUEST_FRAME_EXTENTS: the window manager puts the frame it
// will give the window, not yet mapped, into its _NET_FRAME_EXTENTS.
QMargins marcoPrevisto(QWidget& ventana) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Wayland places windows itself; the offscreen platform has no window
    // manager (and its X11 interface no connection).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        return {};
    }
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(ventana.winId());
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t pedido = atomo(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (pantalla == nullptr || !loAtiende(c, pantalla->root, pedido)) {
        return {};
    }
    xcb_client_message_event_t mensaje{};
    mensaje.response_type = XCB_CLIENT_MESSAGE;
    mensaje.format = 32;
    mensaje.window = id;
    mensaje.type = pedido;
    xcb_send_event(c, 0, pantalla->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&mensaje));
    xcb_flush(c);
    // The answer comes as a property of the window; a window manager that
    // says it answers does so at once, and is given a fifth of a second.
    const xcb_atom_t extension = atomo(c, "_NET_FRAME_EXTENTS");
    for (int intento = 0; intento < 50; ++intento) {
        const TRespuesta<xcb_get_property_reply_t> r(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, id, extension, XCB_ATOM_CARDINAL, 0, 4), nullptr),
            &std::free);
        if (r && r->format == 32 && xcb_get_property_value_length(r.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            // Left, right, top, bottom, in the screen's pixels.
            const qreal escala = ventana.devicePixelRatioF();
            return QMargins(qRound(v[0] / escala), qRound(v[2] / escala), qRound(v[1] / escala),
                            qRound(v[3] / escala));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return {};
}

} // namespace tarvex::vcl
