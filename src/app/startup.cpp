#include "app/startup.h"

#include "alarm/alarm_check.h"
#include "app/frm_splash.h"
#include "app/main_window.h"
#include "model/settings_io.h"
#include "platform/memory.h"
#include "skins/skin_loader.h"

namespace tl {

void WireApp(App& app) {
    app.skinTarget = [&app]() -> ISkinTarget& { return FrmMain::Touch(app); };
    app.mainFace = [&app]() -> IMainFace& { return FrmMain::Touch(app); };
    app.closeSplash = [&app] {
        if (auto* splash = app.registry.Find<FrmSplash>()) splash->Unload();
    };
}

void StartUpStage1(App& app) {
    FrmMain& main = FrmMain::Touch(app);
    const WindowPlace place = GetMySetting(app.store, app.settings, app.programFolder);
    main.MoveToTwips(place.left, place.top);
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
    SetThemeElse(app);
    if (app.process.Ended()) return;
    ReleaseFreeMemory(); // the decoding buffers of the skin are gone
    FrmMain& main = FrmMain::Touch(app);
    main.SetTime(); // the face is right from its first frame, not 100 ms later
    main.show();
}

} // namespace tl
