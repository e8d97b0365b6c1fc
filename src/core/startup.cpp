/*
 * Start-up runs in two stages. The first creates the hidden main window, reads the settings into
 * it, sets the separator dots' blinking and shows the splash. The second loads the skin, then
 * shows the main window with its face already set.
 */
#include "core/startup.h"

#include "core/frm_splash.h"
#include "core/main_window.h"
#include "core/settings_io.h"
#include "platform/memory.h"
#include "skins/skin_loader.h"

namespace tl {

void WireApp(App& app) {
    app.skinTarget = [&app]() -> ISkinTarget& { return FrmMain::Touch(app); };
    app.closeSplash = [&app] {
        if (auto* splash = app.registry.Find<FrmSplash>()) splash->Unload();
    };
}

void StartUpStage1(App& app) {
    FrmMain& main = FrmMain::Touch(app);
    GetMySetting(main, app.store, app.settings, app.clock, app.programFolder);
    if (app.settings.Blink) {
        main.Timer2().SetEnabled(true);
    } else {
        // Without blinking, both separator dots stay shown and steady.
        main.Timer2().SetEnabled(false);
        main.SetControlVisible(Ctl("imgDDot"), true);
        main.SetControlVisible(Ctl("imgDDot2"), true);
    }
    FrmSplash::Touch(app).show();
}

void StartUpStage2(App& app, FrmSplash& splash) {
    splash.show();
    SetThemeElse(app);
    // The skin load can end the process; then no main window is shown.
    if (app.process.Ended()) return;
    ReleaseFreeMemory(); // the decoding buffers of the skin are gone
    FrmMain& main = FrmMain::Touch(app);
    main.SetTime(); // the face is right from its first frame, not 100 ms later
    main.show();
    splash.Timer1().SetEnabled(false);
}

} // namespace tl
