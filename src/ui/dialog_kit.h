#pragma once
// What every dialog of the clock does the same way: boxes laid out in twips, a text box's "usable" colours, bringing
// a window to the front, and keys that press a button once the control with the focus has left them alone. Any
// numbers are accepted (twips are divided as integers, so a fraction of a pixel is dropped, negatives included).

#include "face/main_controls.h"

#include <QColor>
#include <QRect>
#include <QSize>

#include <functional>

class QAbstractButton;
class QComboBox;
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

// The room a control's text needs: a label's, check box's or option button's size hint (a word-wrapped label keeps
// its width and needs the height of its lines), a push button's text with its frame and margins (without the style's
// minimum width, which the twips boxes were never drawn for), a list's size hint, a text box's height. An invalid
// size for a control without text (a picture, a slider, a frame).
QSize TextRoom(const QWidget& control);

// Lets a dialog laid out in twips grow where the desktop's font needs more room: each control whose TextRoom exceeds
// its box is widened (or made taller), what lies to its right (or below) in the same window or frame moves by as
// much, and the frame and then the window grow to hold their contents with the margin they had (up to 4 pixels of
// it). Nothing changes where every text fits,
// so the boxes stay exactly as drawn at the font they were drawn for, and running it again changes nothing.
void FitToText(QWidget& dialog);

// Where a window's frame, asked for at frame.topLeft(), lies wholly inside `room`: moved in from the edge it crosses.
// A frame larger than the room goes to the room's top-left corner, so its title bar stays reachable.
QPoint KeepInside(const QRect& frame, const QRect& room);

// Moves a window's frame to `at`, kept wholly on the usable area of the screen that holds `clock` (the window's own
// screen without a clock). Where the compositor places windows itself (Wayland) the move is only a wish.
void MoveOnClockScreen(QWidget& window, QPoint at, const QWidget* clock);

// Centres a window on the screen that holds `clock` (the primary screen without a clock), kept on its usable area.
void CentreOnClockScreen(QWidget& window, const QWidget* clock);

// Each time the window is shown, the window of owner() becomes its transient parent: the compositor places a dialog
// over its owner (Wayland) and the window manager keeps it above it (X11). The window's lifetime stays its own; a
// dialog modal to the owner holds the window's input too, as it holds the owner's. An owner that is null or has no
// native window yet leaves the window without one.
void KeepOwnedBy(QWidget& window, std::function<QWidget*()> owner);

// Gives a list the name a listener hears: Qt on Linux names a list by its current entry (a set-up list was read as
// "<Today>"); a list named here keeps its entry as its value instead.
void NameList(QComboBox& list, const QString& name);
// A label's text as a name: without access-key marks and a trailing colon ("&Fast Select:" is "Fast Select").
QString NameFromCaption(const QString& caption);

} // namespace tl
