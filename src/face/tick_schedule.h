#pragma once
// When the clock next needs to wake. The face changes only at a wall-clock second (and the blink at its half
// seconds); the alarm and the chime need 100 ms steps only through the one second in which they can act. Any
// millisecond is accepted; out-of-range values are taken modulo the second.

namespace tl {

// How far after the wall-clock edge a tick is armed, so that the clock already reads the new second.
inline constexpr int kTickLeadMs = 2;
// The steps of a hot second: those of the poll that the clock used to run.
inline constexpr int kHotStepMs = 100;

// Milliseconds from a moment `msOfSecond` into its second to the next tick: the next wall-clock second, or while a
// rule is hot the next 100 ms step.
int NextTickDelayMs(int msOfSecond, bool hot);

// Milliseconds to the next edge of a period that divides the second (the blink's 500 ms), with the same lead.
int NextEdgeDelayMs(int msOfSecond, int periodMs);

} // namespace tl
