#include "app/startup.h"

#include "alarm/alarm_check.h"
#include "app/frm_splash.h"
#include "app/main_window.h"
#include "face/placement.h"
#include "model/settings_io.h"
#include "platform/memory.h"
#include "platform/startup_notice.h"
#include "platform/wayland_activation.h"
#include "skins/frm_chose_skin.h"
#include "ui/dialog_kit.h"

#include <QApplication>

#include <QScreen>

namespace tl {

void WireApp(App& app) {
    app.skinTarget = [&app]() -> ISkinTarget& { return FrmMain::Touch(app); };
    app.mainFace = [&app]() -> IMainFace& { return FrmMain::Touch(app); };
    app.closeSplash = [&app] {
        if (auto* splash = app.registry.Find<FrmSplash>()) splash->Unload();
    };
}

namespace {

// On X11 the saved position is kept within what X11 and the present screens can show; on Wayland the compositor
// places the window and the saved position is only kept for the next X11 session.
void PlaceMainWindow(FrmMain& main, const WindowPlace& place) {
    if (!main.CanMoveItself()) {
        main.MoveToTwips(place.left, place.top);
        return;
    }
    std::vector<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens.push_back(s->availableGeometry());
    const QPoint at = PlaceOnScreens(place.left, place.top, main.size(), screens);
    main.MoveToTwips(static_cast<double>(at.x()) * kTwipsPerPixel, static_cast<double>(at.y()) * kTwipsPerPixel);
}

} // namespace

void BringForward(App& app, const QByteArray& token) {
    QWidget* face = app.mainFace().Widget();
    if (!face->isVisible()) return; // still starting: it comes up in front anyway
    face->setWindowState(face->windowState() & ~Qt::WindowMinimized);
    // Qt's Wayland plug-in activates with the token it finds here when the window asks for the focus, and then
    // removes it; on X11 the window manager judges the request by itself.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        // Started without a launcher's token, the clock asks the compositor for one of its own: with no input event
        // behind it, the compositor gives the focus or marks the window as wanting attention, as it sees fit.
        // Wayland has no other way to ask for attention.
        const QByteArray use =
            token.isEmpty() ? RequestActivationToken(QGuiApplication::desktopFileName().toUtf8()) : token;
        if (!use.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", use);
        ShowInFront(*face);
        return;
    }
    ShowInFront(*face);
    // A launcher that gave the second start its startup id shows it starting until someone says it is done.
    if (!token.isEmpty()) EndStartupNotice(token, static_cast<unsigned>(face->winId()));
    // Without a token a window manager that refuses the focus shows nothing; marked urgent, the clock at least says
    // it was asked for (a window that has become active by then is left alone).
    if (token.isEmpty()) QApplication::alert(face);
}

void StartUpStage1(App& app) {
    FrmMain& main = FrmMain::Touch(app);
    const WindowPlace place = GetMySetting(app.store, app.settings, app.programFolder);
    PlaceMainWindow(main, place);
    RestoreAlarm(app.settings, app.clock, main);
    if (app.settings.Blink) {
        main.Timer2().SetEnabled(true);
    } else {
        main.Timer2().SetEnabled(false);
        main.SetControlVisible(Ctl("imgDDot"), true);
        main.SetControlVisible(Ctl("imgDDot2"), true);
    }
    // The splash is on screen before the skin loads: its timer starts only once it has been shown and painted, so
    // the second stage runs from the event loop and never inside show().
    FrmSplash& splash = FrmSplash::Touch(app);
    splash.show();
    splash.repaint();
    splash.Timer1().SetEnabled(true);
}

void StartUpStage2(App& app, FrmSplash& splash) {
    splash.Timer1().SetEnabled(false); // runs once, even if the skin load lets events run
    if (SetThemeElse(app) == SkinOutcome::NoSkin) {
        app.process.EndNow(kNoSkinExitStatus);
        return; // no window shown, nothing saved
    }
    ReleaseFreeMemory(); // the decoding buffers of the skin are gone
    FrmMain& main = FrmMain::Touch(app);
    main.SetTime(); // the face is right from its first frame, not 100 ms later
    main.show();
}

} // namespace tl
