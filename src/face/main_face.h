#pragma once
// The main window as the features see it: the alarm lamp (the alarm's only armed flag), the alarm status line, the
// window's place, the blink timer, and a prompt refresh. The features never include the main window itself.

#include "face/blink_timer.h"
#include "face/skin_target.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace tl {

// What the status line says while no alarm is set, the clock's start included.
inline const QString kAlarmNotSet = QStringLiteral("alarm did not set");

class IMainFace : public ISkinTarget, public IBlinkTimer {
public:
    virtual bool LightVisible() const = 0;
    virtual void SetLightVisible(bool visible) = 0;
    virtual QString StatusCaption() const = 0;
    virtual void SetStatusCaption(const QString& caption) = 0;

    // The window's top-left corner in twips.
    virtual double LeftTwips() const = 0;
    virtual double TopTwips() const = 0;
    virtual void MoveToTwips(double left, double top) = 0;
    // Where a window cannot place itself (Wayland), moving it does nothing; the face is then shifted inside the
    // window by the same offset instead (pixels; 0,0 puts it back).
    virtual bool CanMoveItself() const = 0;
    virtual void SetFaceOffset(QPoint pixels) = 0;
    // Sends what was moved or changed to the screen now, without running any other event.
    virtual void FlushToScreen() = 0;

    // Composes the face again now instead of at the next tick (a dialog's live switch changed).
    virtual void RefreshNow() = 0;

    // The widget that dialogs are modal towards and placed beside.
    virtual QWidget* Widget() = 0;
};

} // namespace tl
