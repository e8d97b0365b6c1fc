/*
 * Decides before the GUI starts which Qt platform plug-in will be able to open a window.
 * CheckDisplay takes the requested platforms from the arguments, the environment or the session
 * type, then hands each candidate to Works, which looks for the plug-in file and, for X11 and
 * Wayland, opens a real connection by loading the client library at run time. The first candidate
 * that works wins; when none does, a sentence for the user explains why.
 */
#include "platform/display_check.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include <dlfcn.h>

namespace tl {

namespace {

bool HasPlugin(const QString& file) {
    // Directories in QT_PLUGIN_PATH are searched before Qt's own plug-in directory; the file in
    // any of them counts.
    QStringList dirs = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& d : dirs)
        if (QFileInfo::exists(d + QStringLiteral("/platforms/") + file)) return true;
    return false;
}

// The client libraries are loaded only for this question, as the plug-ins load them. An answering X server's
// connection is handed back open (see DisplayChoice::connection).
std::shared_ptr<void> XServerAnswers(const QByteArray& display) {
    // With neither a -display value nor DISPLAY, no server can be named, so the library is not
    // even loaded.
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) return nullptr;
    void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(lib, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect) {
        dlclose(lib);
        return nullptr;
    }
    // A null name makes xcb_connect read DISPLAY.
    void* c = connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (!c || hasError(c) != 0) {
        if (c) disconnect(c);
        dlclose(lib);
        return nullptr;
    }
    // The deleter keeps the library loaded while the connection lives and disconnects before
    // unloading it, since the disconnect function's code is in that library.
    return std::shared_ptr<void>(c, [lib, disconnect](void* conn) {
        disconnect(conn);
        dlclose(lib);
    });
}

bool WaylandAnswers() {
    void* lib = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    using Connect = void* (*)(const char*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "wl_display_connect"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "wl_display_disconnect"));
    bool ok = false;
    if (connect && disconnect) {
        // A null name lets libwayland find the compositor from WAYLAND_DISPLAY; the connection is
        // only a probe and is closed at once.
        void* d = connect(nullptr);
        ok = d != nullptr;
        if (d) disconnect(d);
    }
    dlclose(lib);
    return ok;
}

bool Works(const QString& platform, const QByteArray& display, bool* waylandWithoutPlugin,
           std::shared_ptr<void>* connection) {
    const QString name = platform.section(u':', 0, 0).trimmed(); // "xcb:option=..." carries plug-in options
    if (name == u"xcb") {
        if (!HasPlugin(QStringLiteral("libqxcb.so"))) return false;
        *connection = XServerAnswers(display);
        return *connection != nullptr;
    }
    if (name.startsWith(u"wayland")) {
        if (!WaylandAnswers()) return false;
        // Either plug-in file is enough; a compositor that answers without one is noted so the
        // final message can name the missing package.
        if (HasPlugin(QStringLiteral("libqwayland-generic.so")) || HasPlugin(QStringLiteral("libqwayland-egl.so")))
            return true;
        *waylandWithoutPlugin = true;
        return false;
    }
    return true; // offscreen, vnc, eglfs and the like need no desktop session
}

} // namespace

DisplayChoice CheckDisplay(const QStringList& args) {
    // Qt's order: "-platform" on the command line, then QT_QPA_PLATFORM, then the session type, then X11.
    // "-display" names the X server as Qt's X11 plug-in reads it, in place of $DISPLAY.
    QString asked;
    QByteArray display;
    // Starts at 1 to skip the program name and stops before the last argument, so a flag with no
    // value after it is ignored; a later repeat of a flag overrides an earlier one.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"-platform" || args[i] == u"--platform") asked = args[i + 1];
        if (args[i] == u"-display" || args[i] == u"--display") display = args[i + 1].toLocal8Bit();
    }
    if (asked.isEmpty()) asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool userChose = !asked.isEmpty();
    if (!userChose)
        asked = qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland" ? QStringLiteral("wayland;xcb")
                                                                       : QStringLiteral("xcb;wayland");

    DisplayChoice choice;
    bool waylandWithoutPlugin = false;
    // Candidates are tried in order: in a Wayland session lacking the Wayland plug-in, "wayland"
    // fails, "xcb" works, and platform becomes "xcb" so Qt is steered to it.
    const QStringList candidates = asked.split(u';', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (Works(candidates[i], display, &waylandWithoutPlugin, &choice.connection)) {
            choice.ok = true;
            // Qt tries only its first choice when the user named none: when that fails, name the one that works.
            if (!userChose && i > 0) choice.platform = candidates[i].section(u':', 0, 0);
            return choice;
        }
    }
    // The missing Wayland plug-in is reported first, even when other candidates were tried and
    // failed too.
    if (waylandWithoutPlugin)
        choice.problem = QStringLiteral(
            "Tempolite cannot open a window: the Wayland session has no Qt Wayland support, so install the "
            "qt6-wayland package (or set DISPLAY to a running X server).");
    else if (userChose)
        choice.problem = QStringLiteral("Tempolite cannot open a window on the platform \"%1\" that was asked for: "
                                        "check QT_QPA_PLATFORM or -platform, or unset them in a desktop session.")
                             .arg(asked);
    else
        choice.problem = QStringLiteral(
            "Tempolite cannot open a window because no display is available: start it in a desktop session, set "
            "DISPLAY to a running X server or WAYLAND_DISPLAY to a Wayland compositor, or install xvfb and run it "
            "with xvfb-run.");
    return choice;
}

} // namespace tl
