// The face for assistive technology and the keyboard: its accessible children (names, roles, press actions), the
// time and date texts following what the face shows, Tab between the buttons, Space and Enter pressing them, and the
// focus mark. Qt delivers accessibility events only where a platform bridge is active, which the offscreen platform
// never is: the announcements are checked over the real bus by tests/e2e/atspi_e2e.sh.
#include "app/face_accessible.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "skins/skin_loader.h"
#include "support/test_app.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tl {
namespace {

constexpr int kFirstButton = static_cast<int>(FaceChild::FirstButton);

class FaceAccessibleTest : public ::testing::Test {
protected:
    FaceAccessibleTest() {
        WireApp(t.app());
        main = &FrmMain::Touch(t.app());
        main->Timer1().SetEnabled(false); // the test drives each tick
        main->Timer2().SetEnabled(false);
        main->OnButton([this](MainButton b) { ran.push_back(b); });
        Settings& s = t.settings();
        s.ShowSec = s.Hours24 = s.ShowYear = s.ShowDay = s.ShowDate = s.ShowMonth = true;
    }
    QAccessibleInterface* Face() { return QAccessible::queryAccessibleInterface(main); }
    QAccessibleInterface* Child(FaceChild c) { return Face()->child(static_cast<int>(c)); }
    QString Name(FaceChild c) { return Child(c)->text(QAccessible::Name); }
    // The window active and the face focused, as after the user brought the clock forward.
    void Focus() {
        main->show();
        QApplication::setActiveWindow(main);
        main->setFocus(Qt::ActiveWindowFocusReason);
        ASSERT_TRUE(main->hasFocus());
    }
    void Key(QEvent::Type type, int key, bool autoRepeat = false, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(type, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(main, &e);
    }
    void Click(QPointF at) {
        const QPointF global = at + QPointF(main->pos());
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(main, &release);
    }
    QString FocusedName() {
        QAccessibleInterface* f = Face()->focusChild();
        return f ? f->text(QAccessible::Name) : QString();
    }

    test::TestApp t;
    FrmMain* main = nullptr;
    std::vector<MainButton> ran;
};

// Guards a face that a screen reader sees as one unnamed object: every child with its role, its name and, for the six
// buttons, a press action, in the order Tab visits them.
TEST_F(FaceAccessibleTest, ChildrenHaveRolesNamesAndPressActions) {
    main->Timer1().Fire();
    QAccessibleInterface* face = Face();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name), "Tempolite");
    EXPECT_TRUE(face->state().focusable);
    ASSERT_EQ(face->childCount(), 10);

    struct Case {
        QAccessible::Role role;
        QString name;
    };
    const Case cases[] = {
        {QAccessible::StaticText, "09:05:03"},    {QAccessible::StaticText, "Wednesday 9 December 2026"},
        {QAccessible::StaticText, "Alarm off"},   {QAccessible::StaticText, "alarm did not set"},
        {QAccessible::PushButton, "Alarm"},       {QAccessible::PushButton, "Options"},
        {QAccessible::PushButton, "Choose skin"}, {QAccessible::PushButton, "Speak the time"},
        {QAccessible::PushButton, "About"},       {QAccessible::PushButton, "Exit"},
    };
    for (int i = 0; i < 10; ++i) {
        QAccessibleInterface* c = face->child(i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->role(), cases[i].role) << i;
        EXPECT_EQ(c->text(QAccessible::Name), cases[i].name) << i;
        EXPECT_EQ(c->parent(), face) << i;
        EXPECT_EQ(face->indexOfChild(c), i);
        EXPECT_FALSE(c->state().invisible) << i;
        QAccessibleActionInterface* action = c->actionInterface();
        if (cases[i].role == QAccessible::PushButton) {
            ASSERT_NE(action, nullptr) << i;
            EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()}) << i;
            EXPECT_TRUE(c->state().focusable) << i;
            // The button's box on screen, so a screen reader's pointer lands on it.
            EXPECT_EQ(face->childAt(c->rect().center().x(), c->rect().center().y()), c) << i;
        } else {
            EXPECT_EQ(action, nullptr) << i;
        }
    }
}

// Guards the press action: each button runs the same action as a click, after the call has returned (an alarm
// set-up or about box opened inside the call would hold the screen reader until the dialog closed).
TEST_F(FaceAccessibleTest, PressActionRunsTheButtonFromTheEventLoop) {
    const std::pair<FaceChild, MainButton> cases[] = {
        {FaceChild(kFirstButton + 0), MainButton::Alarm}, {FaceChild(kFirstButton + 1), MainButton::Options},
        {FaceChild(kFirstButton + 2), MainButton::Month}, {FaceChild(kFirstButton + 3), MainButton::Date},
        {FaceChild(kFirstButton + 4), MainButton::Year},  {FaceChild(kFirstButton + 5), MainButton::Exit},
    };
    for (const auto& [child, button] : cases) {
        ran.clear();
        Child(child)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(ran.empty()) << Name(child).toStdString();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ran, std::vector<MainButton>{button}) << Name(child).toStdString();
    }
}

// Guards texts re-read from the wall clock or from the settings instead of what the face shows: the time changes only
// with a tick, follows the 12/24-hour and seconds switches, and leaves hidden date fields out.
TEST_F(FaceAccessibleTest, TimeAndDateAreWhatTheFaceShows) {
    EXPECT_EQ(Name(FaceChild::Time), "");
    EXPECT_TRUE(Child(FaceChild::Time)->state().invisible); // before the first tick every digit shows at once

    main->Timer1().Fire();
    EXPECT_EQ(Name(FaceChild::Time), "09:05:03");
    t.clock.AdvanceSeconds(1);
    EXPECT_EQ(Name(FaceChild::Time), "09:05:03"); // the face has not ticked yet
    main->Timer1().Fire();
    EXPECT_EQ(Name(FaceChild::Time), "09:05:04");

    struct Case {
        int hour, minute;
        bool hours24, seconds, year, day, date, month;
        const char* timeText;
        const char* dateText;
    };
    const Case cases[] = {
        {21, 30, false, false, true, true, true, true, "09:30 PM", "Wednesday 9 December 2026"},
        {0, 30, false, true, true, true, true, true, "12:30:00 AM", "Wednesday 9 December 2026"},
        {0, 30, true, true, false, false, true, true, "00:30:00", "9 December"},
        {12, 0, true, false, true, true, false, false, "12:00", "Wednesday 2026"},
        {12, 0, true, false, false, false, false, false, "12:00", ""},
    };
    for (const Case& c : cases) {
        t.clock.Set(2026, 12, 9, c.hour, c.minute, 0);
        Settings& s = t.settings();
        s.Hours24 = c.hours24;
        s.ShowSec = c.seconds;
        s.ShowYear = c.year;
        s.ShowDay = c.day;
        s.ShowDate = c.date;
        s.ShowMonth = c.month;
        main->Timer1().Fire();
        EXPECT_EQ(Name(FaceChild::Time), c.timeText) << c.timeText;
        EXPECT_EQ(Name(FaceChild::Date), c.dateText) << c.timeText;
        EXPECT_EQ(Child(FaceChild::Date)->state().invisible, QString(c.dateText).isEmpty()) << c.timeText;
    }
}

// Guards a lamp or status line that a screen reader reads stale: both follow the face, and the alarm button says
// what it will do.
TEST_F(FaceAccessibleTest, LampAndStatusLineFollowTheFace) {
    EXPECT_EQ(Name(FaceChild::Status), "alarm did not set");
    EXPECT_EQ(Child(FaceChild::FirstButton)->text(QAccessible::Description), "Turns the alarm on and opens its set-up");
    main->SetStatusCaption("alarm set to: 9:30:00 PM");
    main->SetLightVisible(true);
    EXPECT_EQ(Name(FaceChild::Status), "alarm set to: 9:30:00 PM");
    EXPECT_EQ(Name(FaceChild::Lamp), "Alarm on");
    EXPECT_EQ(Child(FaceChild::FirstButton)->text(QAccessible::Description), "Turns the alarm off");
    main->SetLightVisible(false);
    EXPECT_EQ(Name(FaceChild::Lamp), "Alarm off");
}

// Guards Tab order and wrap-around, a hidden button skipped, and the focus news a screen reader speaks.
TEST_F(FaceAccessibleTest, TabAndShiftTabGoRoundTheVisibleButtons) {
    Focus();
    EXPECT_EQ(Face()->focusChild(), nullptr); // no button before the first Tab
    std::vector<QString> visited;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(main, Qt::Key_Tab);
        visited.push_back(FocusedName());
    }
    EXPECT_EQ(visited,
              (std::vector<QString>{"Alarm", "Options", "Choose skin", "Speak the time", "About", "Exit", "Alarm"}));
    EXPECT_TRUE(Child(FaceChild::FirstButton)->state().focused);

    QTest::keyClick(main, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedName(), "Exit");
    QTest::keyClick(main, Qt::Key_Backtab);
    EXPECT_EQ(FocusedName(), "About");

    main->SetControlVisible(FrmMain::ButtonControl(MainButton::Exit), false);
    QTest::keyClick(main, Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "Alarm");
    EXPECT_TRUE(main->hasFocus()); // the focus stays in the face
}

// Guards the keys that press: the pressed picture while the key is down, the action once on release however long
// the key repeats, and a key held while the focus leaves that runs nothing.
TEST_F(FaceAccessibleTest, SpaceAndEnterPressTheFocusedButton) {
    Focus();
    Key(QEvent::KeyPress, Qt::Key_Space);
    Key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(ran.empty()); // no button has the focus yet

    QTest::keyClick(main, Qt::Key_Tab);
    QTest::keyClick(main, Qt::Key_Tab); // Options
    const int pressed = FrmMain::PressedControl(MainButton::Options);
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        ran.clear();
        Key(QEvent::KeyPress, key);
        EXPECT_TRUE(main->IsControlVisible(pressed)) << key;
        EXPECT_TRUE(Child(FaceChild(kFirstButton + 1))->state().pressed) << key;
        Key(QEvent::KeyRelease, key, true);
        Key(QEvent::KeyPress, key, true);
        EXPECT_TRUE(ran.empty()) << key;
        Key(QEvent::KeyRelease, key);
        EXPECT_FALSE(main->IsControlVisible(pressed)) << key;
        EXPECT_EQ(ran, std::vector<MainButton>{MainButton::Options}) << key;
    }

    ran.clear();
    Key(QEvent::KeyPress, Qt::Key_Space);
    main->clearFocus();
    EXPECT_FALSE(main->IsControlVisible(pressed));
    Key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(ran.empty());
}

// Guards the focus mark: drawn in the face after Tab, only while the face has the focus, and put away by a click,
// which itself leaves no mark.
TEST_F(FaceAccessibleTest, FocusMarkShowsAfterTabAndGoesWithTheMouse) {
    ASSERT_TRUE(LoadSkinPictures(QStringLiteral(TL_BUILD_DIR "/Skins/Blue Night"), *main));
    Focus();
    const QRect ring = FrmMain::BoxOf(FrmMain::ButtonControl(MainButton::Alarm)).adjusted(-2, -2, 2, 2);
    const QImage unmarked = main->grab(ring).toImage();

    QTest::keyClick(main, Qt::Key_Tab);
    EXPECT_TRUE(main->FocusMarkShown());
    EXPECT_NE(main->grab(ring).toImage(), unmarked);

    main->clearFocus();
    EXPECT_FALSE(main->FocusMarkShown());
    EXPECT_EQ(main->grab(ring).toImage(), unmarked);
    main->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(main->FocusMarkShown()); // back from elsewhere, the keyboard user finds the button again

    Click({5, 5}); // the window background
    EXPECT_FALSE(main->FocusMarkShown());
    EXPECT_EQ(main->grab(ring).toImage(), unmarked);
    Click(QRectF(FrmMain::BoxOf(FrmMain::ButtonControl(MainButton::Options))).center());
    EXPECT_EQ(ran, std::vector<MainButton>{MainButton::Options}); // a click works as before
    EXPECT_FALSE(main->FocusMarkShown());

    QTest::keyClick(main, Qt::Key_Tab); // from where the focus was: Alarm to Options
    EXPECT_TRUE(main->FocusMarkShown());
    EXPECT_EQ(FocusedName(), "Options");
}

} // namespace
} // namespace tl
