#pragma once
// The alarm as the main window's tick and start-up drive it: restoring a saved alarm onto the lamp and the status
// line. Any field values are accepted; an alarm whose fields match no moment simply never fires.

#include "face/main_face.h"
#include "model/settings.h"
#include "platform/clock.h"

namespace tl {

// At start-up, with LightOn saved True: the lamp lights with its status line while the alarm is still ahead and
// goes out when its moment has passed. With LightOn False nothing is touched.
void RestoreAlarm(const Settings& settings, const IClock& clock, IMainFace& face);

} // namespace tl
