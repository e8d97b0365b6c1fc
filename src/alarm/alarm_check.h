#pragma once
// The alarm as the main window's tick and start-up drive it: restoring a saved alarm onto the lamp and the status
// line, and the match test with its two alerts. Any field values are accepted; an alarm whose fields match no moment
// simply never fires.

#include "face/app.h"
#include "face/main_face.h"
#include "model/settings.h"
#include "platform/clock.h"

#include <functional>
#include <optional>

namespace tl {

// At start-up, with LightOn saved True: the lamp lights with its status line while the alarm is still ahead and
// goes out when its moment has passed. With LightOn False nothing is touched.
void RestoreAlarm(const Settings& settings, const IClock& clock, IMainFace& face);

// The alarm's step of the tick. Keeps the previous tick's reading so a tick that comes late still fires an alarm
// whose second it skipped.
class AlarmCheck {
public:
    // Waits after each move of the shake so the eye can follow it; tests put in one that does not wait.
    std::function<void(int ms)> pause;

    AlarmCheck();
    void CheckMusic(App& app, IMainFace& face);

private:
    std::optional<LocalMoment> m_previous;
};

// The two alerts, run when the alarm matches.
void ShakeAlert(App& app, IMainFace& face, const std::function<void(int ms)>& pause);
void WindowAlert(App& app);

} // namespace tl
