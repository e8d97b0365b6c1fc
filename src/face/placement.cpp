/*
 * Turns a saved position in twips into a pixel top-left kept within X11's 16-bit range. If no
 * corner of the window then lies on a known screen, the window moves onto the screen with the
 * smallest squared gap.
 */
#include "face/placement.h"

#include "face/main_controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tl {

namespace {

int ToPixel(double twips, int extent) {
    // A non-finite value maps to 0. For example, 1500 twips gives 100 pixels. An extent of 575
    // caps the result at 32193, so the far edge stays in range.
    const double px = std::isfinite(twips) ? std::round(twips / kTwipsPerPixel) : 0.0;
    const double hi = std::max<double>(kX11CoordMin, kX11CoordMax + 1.0 - extent);
    return static_cast<int>(std::clamp(px, static_cast<double>(kX11CoordMin), hi));
}

// Squared gap between two rectangles (0 when they touch or overlap).
long long Gap(const QRect& a, const QRect& b) {
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

QPoint PlaceOnScreens(double leftTwips, double topTwips, QSize size, const std::vector<QRect>& screens) {
    const QRect window(ToPixel(leftTwips, size.width()), ToPixel(topTwips, size.height()), size.width(), size.height());
    if (screens.empty()) return window.topLeft();
    for (const QRect& s : screens)
        for (const QPoint& c : {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()})
            if (s.contains(c)) return window.topLeft();

    // Only a strictly smaller gap replaces the choice, so on a tie the earlier screen wins.
    const QRect* nearest = &screens.front();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& s : screens) {
        const long long g = Gap(window, s);
        if (g < best) {
            best = g;
            nearest = &s;
        }
    }
    const QRect& s = *nearest;
    // For a screen spanning 0 to 1919 and a window 575 wide, x is clamped to 0 to 1345. A window
    // wider than the screen gets the screen's left edge.
    return {std::clamp(window.left(), s.left(), std::max(s.left(), s.right() + 1 - size.width())),
            std::clamp(window.top(), s.top(), std::max(s.top(), s.bottom() + 1 - size.height()))};
}

} // namespace tl
