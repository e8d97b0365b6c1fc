#pragma once
// Which D-Bus session bus the process may use, decided once before QApplication exists. With none in the
// environment libdbus would "autolaunch" one through dbus-launch on X11: a dbus-daemon that outlives the clock and
// leaves dbus-1/ in the runtime folder and ~/.dbus behind. So the clock uses a bus only when the session names one or
// the user's runtime folder holds its socket, and otherwise names an address that no library can connect to or
// autolaunch from, which every D-Bus user in the process (the notifier, Qt's accessibility bridge, the platform
// theme) then reads as "no bus".

#include <QByteArray>
#include <QString>

namespace tl {

// The address given to a process that must have no session bus: an unknown transport, so libdbus and GDBus fail to
// connect at once, quietly, and never fall back to autolaunch.
inline constexpr char kNoSessionBus[] = "disabled:";

// The address the process should use, from the environment's DBUS_SESSION_BUS_ADDRESS (empty when unset) and
// XDG_RUNTIME_DIR (empty when unset). A named address is kept as it is; else the runtime folder's "bus" socket, when
// it is a socket of this user; else kNoSessionBus.
QByteArray SessionBusAddressFor(const QByteArray& namedAddress, const QString& runtimeDir);

// Sets DBUS_SESSION_BUS_ADDRESS from SessionBusAddressFor and the environment. Call at the top of main(), before any
// D-Bus use and before QApplication.
void ChooseSessionBus();

} // namespace tl
