#include "face/tick_schedule.h"

namespace tl {

int NextEdgeDelayMs(int msOfSecond, int periodMs) {
    if (periodMs <= 0) periodMs = 1000;
    const int ms = ((msOfSecond % 1000) + 1000) % 1000;
    // Just before the lead the edge is still ahead; from the lead on it is the next one.
    const int sinceEdge = ((ms - kTickLeadMs) % periodMs + periodMs) % periodMs;
    return periodMs - sinceEdge;
}

int NextTickDelayMs(int msOfSecond, bool hot) {
    return NextEdgeDelayMs(msOfSecond, hot ? kHotStepMs : 1000);
}

} // namespace tl
