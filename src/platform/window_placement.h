#pragma once
// Where the window system lets the clock put its window. On X11 (and off screen) a program moves its window and reads
// back where it is; a Wayland compositor places every window itself, never tells a program where, and moves one only
// in a drag that it runs itself. Chosen once, from the name of the platform Qt runs on; any name that is not a
// Wayland one is taken as X11.

#include <QString>

class QWidget;

namespace tl {

class IWindowPlacement {
public:
    virtual ~IWindowPlacement() = default;
    // The program can put its window where it likes and read back where it is.
    virtual bool CanMoveItself() const = 0;
    // A left-button press on the window's background: true when the window system took the drag over, so the
    // program follows nothing itself.
    virtual bool StartSystemDrag(QWidget& window) const = 0;
};

// The placement for a platform name as QGuiApplication::platformName() gives it ("xcb", "wayland-egl", "offscreen").
const IWindowPlacement& WindowPlacementFor(const QString& platformName);
// The running platform's, chosen on first use (after the QGuiApplication exists).
const IWindowPlacement& PlatformWindowPlacement();

} // namespace tl
