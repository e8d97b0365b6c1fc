#pragma once
// The alarm as the main window's tick and start-up drive it: restoring a saved alarm onto the lamp and the status
// line, and the match test with its two alerts. Any field values are accepted; an alarm whose fields match no moment
// simply never fires.

#include "face/app.h"
#include "face/main_face.h"
#include "model/settings.h"
#include "platform/clock.h"

#include <optional>

namespace tl {

// At start-up, with LightOn saved True: the lamp lights with its status line while the alarm is still ahead and
// goes out when its moment has passed. With LightOn False nothing is touched.
void RestoreAlarm(const Settings& settings, const IClock& clock, IMainFace& face);

// The alarm's step of the tick. Keeps the previous tick's reading, so an alarm moment that passed between two ticks
// (a late tick, a suspended machine, a clock set forward) still rings when at most an hour late, or is reported as
// missed when later; never on the first tick after start. A moment rings once: the clock going back and forth over
// it does not ring it again.
class AlarmCheck {
public:
    void CheckMusic(App& app, IMainFace& face);

private:
    bool IsLastHandled(const std::optional<LocalMoment>& moment) const;
    void Handled(const std::optional<LocalMoment>& moment);

    std::optional<LocalMoment> m_previous;
    std::optional<LocalMoment> m_lastHandled; // the alarm moment rung or reported last
    bool m_steppedBackSince = false;          // the clock went back after that moment was handled
};

// The two alerts, run when the alarm matches. Each also sends the desktop's notification. The shake holds the thread
// briefly after each move (app.pump.Hold) so the eye can follow it.
void ShakeAlert(App& app, IMainFace& face);
void WindowAlert(App& app);

// The longest the window alert waits for its window to be on screen before the sound starts anyway.
inline constexpr int kAlertPaintWaitMs = 500;

} // namespace tl
