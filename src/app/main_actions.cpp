/*
 * Carries out what each button of the main window does, and the clock's ending. RunMainButton
 * picks the action for a released button. Shutdown goes through FrmMain::BeginEnding, so saving
 * and closing every window happen once, whether the exit button, SessionEnding or an earlier
 * closeEvent got there first. EndWithTheSession routes both the SessionEnd signal and the session
 * manager's request to save into SessionEnding.
 */
#include "app/main_actions.h"

#include "alarm/frm_music.h"
#include "app/main_window.h"
#include "model/settings_io.h"
#include "options/frm_options.h"
#include "platform/session_end.h"
#include "skins/frm_chose_skin.h"
#include "sound/talking_clock.h"
#include "ui/dialog_kit.h"
#include "ui/frm_about.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>

#include <algorithm>

namespace tl {

namespace {

// To the right of the clock where the screen has room, else to its left; never off the screen's top.
void PlaceBeside(const QWidget& main, QWidget& window) {
    // With no screen the rectangle is null and every clamp below is skipped.
    const QRect screen = main.screen() ? main.screen()->availableGeometry() : QRect();
    const QSize size = window.frameSize().isValid() ? window.frameSize() : window.size();
    int left = main.frameGeometry().right() + 8;
    // For example, with the screen's right edge at 1919, the clock's frame ending at 1700 and a
    // window 300 wide, 1708 + 300 passes the edge, so it goes 308 to the left of the clock.
    if (!screen.isNull() && left + size.width() > screen.right()) left = main.frameGeometry().left() - 8 - size.width();
    if (!screen.isNull())
        left = std::clamp(left, screen.left(), std::max(screen.left(), screen.right() - size.width()));
    const int top = screen.isNull()
                        ? main.y()
                        : std::clamp(main.y(), screen.top(), std::max(screen.top(), screen.bottom() - size.height()));
    window.move(left, top);
}

} // namespace

void RunMainButton(App& app, FrmMain& main, MainButton button) {
    switch (button) {
    case MainButton::Alarm:
        return AlarmButton(app, main);
    case MainButton::Options:
        return OptionsButton(app);
    case MainButton::Exit:
        return Shutdown(app, main);
    case MainButton::Month:
        return MonthButton(app, main);
    case MainButton::Date:
        return DateButton(app, main);
    case MainButton::Year:
        return YearButton(app, main);
    }
}

void AlarmButton(App& app, IMainFace& face) {
    if (face.LightVisible()) {
        face.SetLightVisible(false);
        return;
    }
    face.SetLightVisible(true);
    FrmMusic::OpenAndWait(app);
}

void OptionsButton(App& app) {
    FrmOptions::ShowModeless(app);
}

void Shutdown(App& app, FrmMain& main) {
    // A second call, or one after the window system closed the clock, returns here without saving.
    if (!main.BeginEnding()) return;
    QString reason;
    if (!SaveMySetting(app.store, app.settings, {main.LeftTwips(), main.TopTwips()}, main.LightVisible(),
                       app.programFolder, &reason)) {
        // A failed save is reported, but the windows are still closed.
        app.messages.Show(SaveFailureText(app.store, reason), MsgIcon::Critical);
    }
    app.registry.CloseAll();
}

void SessionEnding(App& app) {
    // After the clock's windows were closed there is nothing left to save (and a window made now would save again).
    if (FrmMain* main = app.registry.Find<FrmMain>()) Shutdown(app, *main);
}

void EndWithTheSession(App& app, SessionEnd& ending) {
    // The connection ends with `ending`; app is captured by reference and must outlive it.
    QObject::connect(&ending, &SessionEnd::Ending, &ending, [&app] { SessionEnding(app); });
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &ending,
                     [&app](QSessionManager&) { SessionEnding(app); });
#endif
}

void MonthButton(App& app, QWidget& main) {
    FrmChoseSkin& chooser = FrmChoseSkin::Touch(app);
    // An already visible chooser keeps its place.
    if (!chooser.isVisible()) PlaceBeside(main, chooser);
    ShowInFront(chooser);
}

void DateButton(App& app, FrmMain& main) {
    main.repaint(FrmMain::BoxOf(Ctl("imgDateBut"))); // the released picture shows while the time is spoken
    SayTime(app.clock, app.sound, app.programFolder);
}

void YearButton(App& app, QWidget& main) {
    FrmAbout::ShowModal(app.registry, &main);
}

} // namespace tl
