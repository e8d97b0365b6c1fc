#pragma once
// The alarm's rules over plain fields: the status-line texts and the alarm-past test used when a saved alarm is
// restored. Any field values are accepted; texts that do not convert simply never compare equal.

#include "model/settings.h"
#include "platform/clock.h"

#include <QString>

namespace tl {

inline const QString kAlarmNotSet = QStringLiteral("alarm did not set");

// "alarm set to: 7:5:0 PM   2001/August    Saturday"
QString AlarmStatusText(const Settings& s);
// The same without the designator, as a snooze writes it.
QString AlarmSnoozeStatusText(const Settings& s);

// True when the stored alarm moment lies before the present moment on the alarm's own day. Each condition takes
// its own readings of the clock.
bool CheckIfBefore(const Settings& s, const IClock& clock);

} // namespace tl
