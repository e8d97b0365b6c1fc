/*
 * Picks one of two stateless placement objects by platform name. X11Placement lets the program
 * move its window itself and never takes a drag over. WaylandPlacement refuses self-moves and
 * hands the press to the compositor with startSystemMove.
 */
#include "platform/window_placement.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace tl {

namespace {

class X11Placement final : public IWindowPlacement {
public:
    bool CanMoveItself() const override { return true; }
    bool StartSystemDrag(QWidget&) const override { return false; }
};

class WaylandPlacement final : public IWindowPlacement {
public:
    bool CanMoveItself() const override { return false; }
    bool StartSystemDrag(QWidget& window) const override {
        QWindow* handle = window.windowHandle();
        // The widget has no native window yet, so nothing is handed over.
        if (!handle) return false;
        handle->startSystemMove();
        return true;
    }
};

} // namespace

const IWindowPlacement& WindowPlacementFor(const QString& platformName) {
    static const X11Placement x11;
    static const WaylandPlacement wayland;
    // A prefix match, so "wayland-egl" counts as Wayland too.
    if (platformName.startsWith(QLatin1String("wayland"))) return wayland;
    return x11;
}

const IWindowPlacement& PlatformWindowPlacement() {
    // A static reference, set on the first call only. That call must come after the
    // QGuiApplication exists.
    static const IWindowPlacement& chosen = WindowPlacementFor(QGuiApplication::platformName());
    return chosen;
}

} // namespace tl
