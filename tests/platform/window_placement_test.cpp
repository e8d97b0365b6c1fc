#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Guards the choice of placement by the platform's name: every Wayland plugin ("wayland", "wayland-egl") leaves the
// window to the compositor; X11 and the off-screen platform let the program move its window and drag it itself.
TEST(WindowPlacementTest, ChosenByPlatformName) {
    const struct {
        const char* platform;
        bool canMove;
    } cases[] = {{"xcb", true}, {"offscreen", true}, {"wayland", false}, {"wayland-egl", false}, {"", true}};
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacementFor(QString::fromLatin1(c.platform)).CanMoveItself(), c.canMove) << c.platform;
}

} // namespace
} // namespace tl
