/*
 * Asks the compositor for an xdg-activation token on a connection of its own. A registry listener
 * binds the activation global into a Request, and a sync makes sure the globals have been
 * announced. A token object is then committed, and its done event fills the Request. Every wait
 * goes through DispatchUntil, which shares one deadline, so the whole call is bounded by waitMs.
 * Without activation support the function only returns an empty token.
 */
#include "platform/wayland_activation.h"

#ifdef TL_HAVE_WAYLAND_ACTIVATION

#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace tl {

namespace {

using Clock = std::chrono::steady_clock;

// Filled by the listeners: activation by the registry's global event, token and done by the
// token's done event.
struct Request {
    xdg_activation_v1* activation = nullptr;
    QByteArray token;
    bool done = false;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t /*version*/) {
    auto* request = static_cast<Request*>(data);
    // Only the first matching global is bound, at version 1.
    if (!request->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        request->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnDone(void* data, xdg_activation_token_v1* /*token*/, const char* token) {
    auto* request = static_cast<Request*>(data);
    request->token = QByteArray(token);
    request->done = true;
}

const xdg_activation_token_v1_listener kTokenListener = {OnDone};

void OnSync(void* data, wl_callback* /*callback*/, uint32_t /*serial*/) {
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener kSyncListener = {OnSync};

// Reads and dispatches events until `*flag` is set; false on a broken connection or when the deadline passes first.
// wl_display_roundtrip would wait for ever on a compositor that does not answer.
bool DispatchUntil(wl_display* display, const bool* flag, Clock::time_point deadline) {
    while (!*flag) {
        if (wl_display_dispatch_pending(display) < 0) return false;
        if (*flag) break;
        // prepare_read refuses while events are still queued, so those are dispatched first, then
        // it is tried again.
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return false;
        // EAGAIN means the socket buffer is full and the rest goes out on a later flush. Only
        // other errors end the wait.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        // Recomputed on each pass. With a deadline 1000 ms away and 300 ms already spent, poll
        // gets 700.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left));
        // Every path that will not read cancels the prepared read first. On a timeout (0) the loop
        // goes round, and the left <= 0 check ends it.
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return false;
            continue; // the deadline is checked above
        }
        if (wl_display_read_events(display) < 0) return false;
    }
    return true;
}

// Waits until the compositor has handled every request sent so far (a bounded wl_display_roundtrip).
bool Sync(wl_display* display, Clock::time_point deadline) {
    bool synced = false;
    // The callback's done event comes only after the compositor has handled every earlier request,
    // including the registry's announcement of its globals.
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &kSyncListener, &synced);
    const bool ok = DispatchUntil(display, &synced, deadline);
    wl_callback_destroy(callback);
    return ok;
}

} // namespace

QByteArray RequestActivationToken(const QByteArray& appId, int waitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::unique_ptr<wl_display, void (*)(wl_display*)> display(wl_display_connect(nullptr), wl_display_disconnect);
    if (!display) return {};
    Request request;
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &kRegistryListener, &request);
    QByteArray token;
    // The token stays empty when the sync times out or the compositor has no activation global.
    if (Sync(display.get(), deadline) && request.activation) {
        xdg_activation_token_v1* asked = xdg_activation_v1_get_activation_token(request.activation);
        xdg_activation_token_v1_add_listener(asked, &kTokenListener, &request);
        if (!appId.isEmpty()) xdg_activation_token_v1_set_app_id(asked, appId.constData());
        xdg_activation_token_v1_commit(asked);
        // The token is kept only when the done event arrived before the deadline.
        if (DispatchUntil(display.get(), &request.done, deadline)) token = request.token;
        xdg_activation_token_v1_destroy(asked);
    }
    if (request.activation) xdg_activation_v1_destroy(request.activation);
    wl_registry_destroy(registry);
    // The destroy requests are still queued: sent, so that the compositor frees the objects before the hang-up.
    wl_display_flush(display.get());
    return token;
}

} // namespace tl

#else

namespace tl {

QByteArray RequestActivationToken(const QByteArray& /*appId*/, int /*waitMs*/) {
    return {};
}

} // namespace tl

#endif
