#pragma once
// The end of an X11 launcher's startup notice. A launcher that starts a program with DESKTOP_STARTUP_ID shows a busy
// cursor or a task-bar entry until a window appears with that id or someone sends "remove" for it. Qt sends it for
// the clock's own start; for a second start that the running clock answers, the running clock must send it.
//
// The message goes to the root window as client messages of 20 bytes each: the first of type
// _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, the text ending with a NUL byte.

#include <QByteArray>
#include <QList>

namespace tl {

// `remove: ID="<id>"`, with '"' and '\' in the id escaped by a backslash.
QByteArray StartupRemoveMessage(const QByteArray& id);

// The message and its ending NUL in pieces of 20 bytes, the last one padded with NULs.
QList<QByteArray> StartupInfoChunks(const QByteArray& message);

// Sends the remove message for `id` on the application's X11 connection, from `window` (the sender's window);
// false when the application does not run on X11 or the id is empty.
bool EndStartupNotice(const QByteArray& id, unsigned window);

} // namespace tl
