#pragma once
// Start-up in two stages: settings and the hidden main window first, then, from the splash window's timer, the
// skin and the main window shown.

#include "face/app.h"

namespace tl {

class FrmSplash;

// Points the app's hooks at the real main window and splash window.
void WireApp(App& app);

void StartUpStage1(App& app);
void StartUpStage2(App& app, FrmSplash& splash);

} // namespace tl
