#pragma once
// Where the clock's window goes at start-up for a saved Left/Top: X11 holds window coordinates in 16 bits, and a
// position saved beside a monitor that has since been removed would leave the clock where nobody can reach it.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace tl {

inline constexpr int kX11CoordMin = -32768;
inline constexpr int kX11CoordMax = 32767;

// The top-left corner in pixels for a saved position in twips and a window of `size` pixels. The whole window is
// kept within X11's coordinates; when none of its corners lies on one of `screens` (their usable areas; none known:
// no check) it moves onto the nearest screen, whole where it fits, else with its top-left corner on the screen.
QPoint PlaceOnScreens(double leftTwips, double topTwips, QSize size, const std::vector<QRect>& screens);

} // namespace tl
