#pragma once
// The painted face as assistive technology sees it: one accessible object for the window and one per thing on it
// (the time, the date, the alarm lamp, the status line, and the six buttons as push buttons with a press action).
// Every text is read from what the face shows at that moment; before the first tick the time and the date are
// empty. A changed status line or lamp, and the keyboard focus moving between buttons, are announced; the time
// changing each second is not.

#include <QString>

namespace tl {

class FrmMain;
enum class MainButton;

// The face's accessible children, in the order a screen reader walks them; the buttons follow in Tab order.
enum class FaceChild { Time, Date, Lamp, Status, FirstButton };
inline constexpr int kFaceChildCount = static_cast<int>(FaceChild::FirstButton) + 6;

// Makes QAccessible build the face's interface for FrmMain; once per process, later calls do nothing.
void InstallFaceAccessibility();

// What a button does, as a screen reader says it.
QString MainButtonName(MainButton button);
// The time and the date as the face shows them ("09:05:03", "Wednesday 9 December 2026"), hidden fields left out.
QString FaceTimeText(const FrmMain& face);
QString FaceDateText(const FrmMain& face);
// The lamp's state as words.
QString FaceLampText(const FrmMain& face);

// Tells assistive technology that the status line's or the lamp's text changed.
void AnnounceFaceTextChange(FrmMain& face, FaceChild child);
// Tells it that the keyboard focus moved to a button (an index into FrmMain::TabOrder()).
void AnnounceButtonFocus(FrmMain& face, int tabIndex);

} // namespace tl
