#include "alarm/alarm_check.h"

#include "alarm/alarm_rules.h"

namespace tl {

void RestoreAlarm(const Settings& settings, const IClock& clock, IMainFace& face) {
    if (!settings.LightOn) return;
    const bool past = CheckIfBefore(settings, clock);
    face.SetLightVisible(!past);
    if (!past) face.SetStatusCaption(AlarmStatusText(settings));
}

} // namespace tl
