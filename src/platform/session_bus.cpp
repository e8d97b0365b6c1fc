/*
 * Chooses the session bus address before any D-Bus use. A named address wins; otherwise a socket
 * in the runtime folder that this user owns; otherwise an address nothing can connect to.
 */
#include "platform/session_bus.h"

#include <QFile>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {
namespace {

// D-Bus addresses escape every byte outside [-0-9A-Za-z_/.\*] as %XX.
QByteArray EscapeAddressValue(const QByteArray& value) {
    QByteArray out;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-' ||
                           u == '_' || u == '/' || u == '.' || u == '\\' || u == '*';
        if (plain)
            out += c;
        else
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

// libdbus trusts the runtime folder's socket only when it belongs to this user; so do we.
bool IsOwnSocket(const QByteArray& path) {
    struct stat st {};
    // stat follows symlinks, so a link to this user's socket also passes.
    return ::stat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

QByteArray SessionBusAddressFor(const QByteArray& namedAddress, const QString& runtimeDir) {
    if (!namedAddress.isEmpty()) return namedAddress;
    if (!runtimeDir.isEmpty()) {
        const QByteArray socket = QFile::encodeName(runtimeDir) + "/bus";
        if (IsOwnSocket(socket)) return "unix:path=" + EscapeAddressValue(socket);
    }
    return kNoSessionBus;
}

// Overwrites any value already set, so later readers in the process see the chosen address,
// including kNoSessionBus.
void ChooseSessionBus() {
    const QByteArray address =
        SessionBusAddressFor(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
}

} // namespace tl
