#pragma once
// Activation tokens of the Wayland compositor (xdg-activation). A token is a compositor-wide string: any client may
// ask for one and any client may activate a window of its own with it. The compositor decides what a token asked for
// without a recent input event earns the window: focus, or only a mark that it wants attention.

#include <QByteArray>

namespace tl {

// A fresh token for `appId`, asked on a connection of its own to the session's compositor (WAYLAND_DISPLAY); empty
// when there is no compositor, it offers no activation, or it does not answer within `waitMs`.
QByteArray RequestActivationToken(const QByteArray& appId, int waitMs = 1000);

} // namespace tl
