/*
 * Builds the X11 startup-notification "remove" message and sends it: StartupRemoveMessage quotes
 * the id, StartupInfoChunks cuts the text and its NUL into 20-byte pieces, and EndStartupNotice
 * posts those pieces, in order, to every screen's root window. Without XCB support only the
 * message building is compiled, and EndStartupNotice always returns false.
 */
#include "platform/startup_notice.h"

#ifdef TL_HAVE_XCB
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace tl {

namespace {
constexpr int kChunk = 20; // the data of a client message of format 8
}

QByteArray StartupRemoveMessage(const QByteArray& id) {
    QByteArray quoted;
    for (const char c : id) {
        // For example, the id a"b becomes a\"b, so the quote inside the id does not end the quoted
        // value.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

QList<QByteArray> StartupInfoChunks(const QByteArray& message) {
    QByteArray all = message;
    all += '\0';
    // Pads to a whole number of chunks. A 24-byte message plus its NUL is 25 bytes: (20 - 5) % 20
    // = 15 NULs, giving 40 bytes and two chunks. A message of exactly 40 bytes with its NUL gets
    // (20 - 0) % 20 = 0 more.
    all.append((kChunk - all.size() % kChunk) % kChunk, '\0');
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < all.size(); at += kChunk)
        chunks.append(all.mid(at, kChunk));
    return chunks;
}

#ifdef TL_HAVE_XCB

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    // A failed intern gives XCB_ATOM_NONE, which the caller checks. Freeing a null reply does
    // nothing.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

bool EndStartupNotice(const QByteArray& id, unsigned window) {
    if (id.isEmpty()) return false;
    // Null before the application exists, and null when Qt does not run on X11. Both cases return
    // false.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const xcb_atom_t begin = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) return false;
    const QList<QByteArray> chunks = StartupInfoChunks(StartupRemoveMessage(id));
    // Every screen's root: a launcher listens on the root of the screen it runs on.
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem > 0; xcb_screen_next(&roots)) {
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 8;
            ev.window = window != 0 ? window : roots.data->root;
            ev.type = i == 0 ? begin : more;
            // Always copies kChunk bytes, which is safe to read because the padding makes every
            // chunk exactly that long.
            std::memcpy(ev.data.data8, chunks[i].constData(), kChunk);
            // The destination is always the root. The event's window field names the sender, or
            // the root itself when no window was given.
            xcb_send_event(c, 0, roots.data->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&ev));
        }
    }
    xcb_flush(c);
    return true;
}

#else

bool EndStartupNotice(const QByteArray& /*id*/, unsigned /*window*/) {
    return false;
}

#endif

} // namespace tl
