#include "face/placement.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Guards a saved position that X11 cannot hold (it wraps to the other side) or that lies on a monitor since
// removed (the clock is out of reach): the window lands where it can be seen and dragged.
TEST(PlacementTest, SavedPositionIsKeptWithinX11AndTheScreens) {
    const QSize clock(575, 240);
    const QRect fullHd(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const QRect above(0, -900, 1600, 900);
    struct Case {
        const char* name;
        double left, top; // twips
        std::vector<QRect> screens;
        QPoint expected;
    };
    const Case cases[] = {
        {"first run, on screen", 1500, 1500, {fullHd}, {100, 100}},
        {"twips round to pixels", 1507, 1493, {fullHd}, {100, 100}},
        {"hanging off the left edge, a corner on screen", -1500, 750, {fullHd}, {-100, 50}},
        {"hanging off the bottom, a corner on screen", 15000, 15750, {fullHd}, {1000, 1050}},
        {"on the second monitor", 37500, 1500, {fullHd, right}, {2500, 100}},
        {"on a monitor above the primary", 1500, -12000, {fullHd, above}, {100, -800}},
        {"second monitor removed", 37500, 1500, {fullHd}, {1920 - 575, 100}},
        {"far below and right, nearest screen is the right one",
         75000,
         30000,
         {fullHd, right},
         {1920 + 1280 - 575, 1024 - 240}},
        {"beyond X11's range, no screens known", 600000, 600000, {}, {32767 + 1 - 575, 32767 + 1 - 240}},
        {"beyond X11's range to the left, no screens known", -600000, -1e12, {}, {-32768, -32768}},
        {"beyond X11's range, with a screen", 600000, 0, {fullHd}, {1920 - 575, 0}},
        {"far to the left and above", -600000, -600000, {fullHd}, {0, 0}},
        {"screen smaller than the clock", 90000, 90000, {QRect(0, 0, 400, 200)}, {0, 0}},
        {"a screen that does not start at 0, 0", 0, 0, {QRect(600, 300, 1024, 768)}, {600, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOnScreens(c.left, c.top, clock, c.screens), c.expected) << c.name;
}

} // namespace
} // namespace tl
