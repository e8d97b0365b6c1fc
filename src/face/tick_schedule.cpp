#include "face/tick_schedule.h"

namespace tl {

int NextEdgeDelayMs(int msOfMinute, int periodMs) {
    if (periodMs <= 0 || 60000 % periodMs != 0) periodMs = 1000;
    const int ms = ((msOfMinute % 60000) + 60000) % 60000;
    // Just before the lead the edge is still ahead; from the lead on it is the next one.
    const int sinceEdge = ((ms - kTickLeadMs) % periodMs + periodMs) % periodMs;
    return periodMs - sinceEdge;
}

TickPace MainTickPace(const TickFacts& facts) {
    if (facts.faceBehind || facts.alarmSecond || facts.chimeSecond || facts.statusDue) return TickPace::HotStep;
    if (!facts.showSeconds && !facts.lampLit) return TickPace::Minute;
    return TickPace::Second;
}

} // namespace tl
