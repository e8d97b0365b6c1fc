// startup_listener: listens on the X11 root window for startup-notification messages, as a launcher does; prints
// "listening" once it does, then each whole message (the _NET_STARTUP_INFO_BEGIN piece and the _NET_STARTUP_INFO
// pieces after it, up to the NUL) on a line of its own, until standard output closes or 30 s pass.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

int main() {
    alarm(30);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t begin = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_void_cookie_t set = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(c, set)) {
        std::free(error);
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    std::string message;
    bool open = false;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (m->type == begin) {
                message.clear();
                open = true;
            }
            if (open && (m->type == begin || m->type == more) && m->format == 8) {
                const char* data = reinterpret_cast<const char*>(m->data.data8);
                const std::size_t length = strnlen(data, 20);
                message.append(data, length);
                if (length < 20) {
                    std::printf("%s\n", message.c_str());
                    std::fflush(stdout);
                    open = false;
                }
            }
        }
        std::free(event);
    }
    return 0;
}
