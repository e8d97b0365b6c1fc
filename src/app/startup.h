#pragma once
// Start-up in two stages: settings and the hidden main window first, then, from the splash window's timer, the
// skin and the main window shown.

#include "face/app.h"

namespace tl {

class FrmSplash;

// Points the app's hooks at the real main window and splash window.
void WireApp(App& app);

// A later start asked the running clock to come forward, with that start's activation token (or none). Where the
// desktop hands the focus over only with a token (Wayland) the clock activates with it; with no token, it asks for
// the user's attention instead (the task bar's urgency) as well as raising itself. Nothing while still starting.
void BringForward(App& app, const QByteArray& token);

void StartUpStage1(App& app);
void StartUpStage2(App& app, FrmSplash& splash);

} // namespace tl
