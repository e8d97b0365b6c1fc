#pragma once
// What every dialog of the clock does the same way: boxes laid out in twips, a text box's "usable" colours, bringing
// a window to the front, and keys that press a button once the control with the focus has left them alone. Any
// numbers are accepted (twips are divided as integers, so a fraction of a pixel is dropped, negatives included).

#include "face/main_controls.h"

#include <QColor>
#include <QRect>
#include <QSize>

class QAbstractButton;
class QWidget;

namespace tl {

// The background of the about box and the splash window.
inline const QColor kTitleBlue(0, 50, 101);

// A length in twips as device-independent pixels (kTwipsPerPixel twips a pixel; the remainder is dropped).
constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
// A box given in twips, as the dialogs were drawn.
constexpr QRect Twips(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}
constexpr QSize TwipsSize(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}

// Enables or disables a text box (or list) and gives it the colour that says so in every state, disabled included:
// the system's window colour (Base) when usable, its button face when not.
void SetBoxUsable(QWidget& box, bool usable);

// Shows the window (when hidden), raises it and asks for the keyboard focus.
void ShowInFront(QWidget& window);

// From now on Escape (without Shift, Ctrl or Alt) that reaches `window` itself presses `button`. A key reaches the
// window only when the control with the focus left it alone, so an open list still closes on Escape by itself.
void EscapePresses(QWidget& window, QAbstractButton& button);
// As EscapePresses, for Enter: Return, or the keypad's Enter.
void EnterPresses(QWidget& window, QAbstractButton& button);

} // namespace tl
