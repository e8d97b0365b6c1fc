#pragma once
// The main window's blink timer and its two separator dots, as the options dialog switches blinking on or off.

namespace tl {

class IBlinkTimer {
public:
    virtual ~IBlinkTimer() = default;
    // Starts or stops the timer that blinks the separator dots.
    virtual void SetBlinkTimerEnabled(bool enabled) = 0;
    // Shows both separator dots (steady when the blink timer is off).
    virtual void ShowSeparatorDots() = 0;
};

} // namespace tl
