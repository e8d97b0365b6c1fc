// The about box: its fixed face, its one button pressed by click, Enter or Escape, and its modal show.
#include "support/test_app.h"
#include "ui/frm_about.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tl {
namespace {

// Guards the box's face: empty caption, fixed size, centred, dark blue with white text, our pictures at their
// sizes, the version, our placeholder contact lines, the etched separator, the notice, the picture button.
TEST(AboutBox, HasItsFixedFace) {
    WindowRegistry registry;
    FrmAbout& box = FrmAbout::Touch(registry);
    EXPECT_EQ(box.windowTitle(), QString());
    EXPECT_EQ(box.size(), QSize(382, 271));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(box.pos(), QPoint((screen.width() - 382) / 2, (screen.height() - 271) / 2));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0, 50, 101));
    EXPECT_EQ(box.lblVersion().palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(box.Image1().geometry(), QRect(40, 16, 145, 47));
    EXPECT_EQ(box.Image1().pixmap().size(), QSize(145, 47));
    EXPECT_EQ(box.Image2().geometry(), QRect(8, 19, 32, 32));
    EXPECT_EQ(box.Image2().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(box.lblVersion().text(), "Version 2.0");
    EXPECT_EQ(box.lblVersion().geometry(), QRect(272, 96, 97, 17));
    EXPECT_TRUE(box.lblEmail().text().contains("@tempolite.invalid"));
    EXPECT_TRUE(box.lblWebsite().text().contains("tempolite.invalid"));
    EXPECT_EQ(box.Line1Grey().geometry(), QRect(6, 155, 371, 1));
    EXPECT_EQ(box.Line1White().geometry(), QRect(6, 156, 371, 1));
    EXPECT_TRUE(box.txtProtext().isReadOnly());
    EXPECT_TRUE(box.txtProtext().toPlainText().contains(kAboutWebsite));
    EXPECT_EQ(box.txtProtext().geometry(), QRect(8, 168, 305, 97));
    EXPECT_EQ(box.cmdOK().text(), QString());
    EXPECT_FALSE(box.cmdOK().icon().isNull());
    EXPECT_EQ(box.cmdOK().geometry(), QRect(323, 224, 44, 39));
    EXPECT_TRUE(box.cmdOK().isDefault());
}

// Guards the one button: a click, Enter and Escape each close the box, whichever control has the focus.
TEST(AboutBox, ClickEnterAndEscapeClose) {
    const std::vector<std::pair<const char*, std::function<void(FrmAbout&)>>> ways = {
        {"click", [](FrmAbout& b) { QTest::mouseClick(&b.cmdOK(), Qt::LeftButton); }},
        {"Enter on the button", [](FrmAbout& b) { QTest::keyClick(&b.cmdOK(), Qt::Key_Return); }},
        {"Enter in the notice", [](FrmAbout& b) { QTest::keyClick(b.txtProtext().viewport(), Qt::Key_Return); }},
        {"keypad Enter", [](FrmAbout& b) { QTest::keyClick(&b.cmdOK(), Qt::Key_Enter); }},
        {"Escape on the button", [](FrmAbout& b) { QTest::keyClick(&b.cmdOK(), Qt::Key_Escape); }},
        {"Escape in the notice", [](FrmAbout& b) { QTest::keyClick(b.txtProtext().viewport(), Qt::Key_Escape); }},
    };
    WindowRegistry registry;
    for (const auto& [name, press] : ways) {
        FrmAbout& box = FrmAbout::Touch(registry);
        box.show();
        press(box);
        EXPECT_EQ(registry.Find<FrmAbout>(), nullptr) << name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Guards the modal show: it returns only once the box is closed, events (timers included) run meanwhile, and the
// box blocks the other windows' input.
TEST(AboutBox, ShowModalWaitsWhileEventsRun) {
    WindowRegistry registry;
    bool ranInside = false;
    QTimer::singleShot(0, [&] {
        FrmAbout* box = registry.Find<FrmAbout>();
        ASSERT_NE(box, nullptr);
        ranInside = true;
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        QTest::keyClick(&box->cmdOK(), Qt::Key_Escape);
    });
    FrmAbout::ShowModal(registry);
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(registry.Find<FrmAbout>(), nullptr);
}

} // namespace
} // namespace tl
