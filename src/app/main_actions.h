#pragma once
// What the main window's picture buttons do when released: the alarm lamp and its set-up dialog, the options dialog,
// leaving through the exit button (saving the settings first), the skin chooser, the spoken time and the about box.
// The window itself only reports which button was released.

#include "face/app.h"

class QWidget;

namespace tl {

class FrmMain;
class SessionEnd;
enum class MainButton;

// Runs the action of a released button.
void RunMainButton(App& app, FrmMain& main, MainButton button);

// A lit lamp goes out; an unlit one lights and the alarm's set-up dialog opens, the call waiting for it.
void AlarmButton(App& app, IMainFace& face);
// The options dialog, without waiting.
void OptionsButton(App& app);
// Leaves: saves every setting with the window's place and the lamp (a failed save is reported), then closes every
// window. Once only, and not after the window system closed the clock.
void Shutdown(App& app, FrmMain& main);
// The session ends (a signal, or the session manager's request to save): leaves as the exit button does, saving once;
// nothing when the clock is already ending.
void SessionEnding(App& app);
// Runs SessionEnding for each of `ending`'s signals and for the session manager's request to save.
void EndWithTheSession(App& app, SessionEnd& ending);
// The one skin chooser, placed beside the clock when it was hidden, without waiting.
void MonthButton(App& app, QWidget& main);
// Speaks the time once the released button is on screen.
void DateButton(App& app, FrmMain& main);
// The about box, modal to the clock, the call waiting for it.
void YearButton(App& app, QWidget& main);

} // namespace tl
