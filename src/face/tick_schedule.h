#pragma once
// When the clock next needs to wake. The face changes only at a wall-clock second (the blink at its half seconds,
// and without seconds shown only at a minute); the alarm and the chime need 100 ms steps only through the one second
// in which they can act. Any millisecond is accepted; values outside the minute are taken modulo the minute.

namespace tl {

// How far after the wall-clock edge a tick is armed, so that the clock already reads the new second.
inline constexpr int kTickLeadMs = 2;

// The pace of the main tick: 100 ms steps through a hot second (one where something may happen between its
// edges), each wall-clock second, or each minute.
enum class TickPace { HotStep = 100, Second = 1000, Minute = 60000 };

// Milliseconds from a moment `msOfMinute` (second * 1000 + millisecond) to the next edge of a period that divides
// the minute (100, 500, 1000, 60000), plus the lead. Never 0, never more than one period.
int NextEdgeDelayMs(int msOfMinute, int periodMs);

inline int NextTickDelayMs(int msOfMinute, TickPace pace) {
    return NextEdgeDelayMs(msOfMinute, static_cast<int>(pace));
}

// What the main tick's pace depends on, as its caller reads them from the face, the settings and the clock.
struct TickFacts {
    bool faceBehind = false;  // the face shows an older second than the clock reads (a tick ran long)
    bool alarmSecond = false; // the lamp is lit and the alarm matches this second
    bool chimeSecond = false; // the hourly chime is on and this is its second
    bool statusDue = false;   // the lamp is out and the status line does not say so yet
    bool showSeconds = false;
    bool lampLit = false;
};

// A hot second (the face behind, the alarm's or the chime's second, the status line due) steps every 100 ms: a
// sound shorter than a second plays again on each step, and a face behind the clock catches up at once. Without
// seconds shown and with the lamp out nothing can change before the next minute; otherwise each second.
TickPace MainTickPace(const TickFacts& facts);

} // namespace tl
