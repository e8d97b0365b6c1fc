// Main of the rules' test binaries: no QApplication (nor any application object), so a rule that reaches for a window,
// a screen or the event loop shows up here instead of passing on the widget tests' offscreen application.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
