// The dialog kit: twips, the usable-box colours, the keys that press a button, and the one invariant every dialog
// laid out in twips keeps (each control inside its window).
#include "alarm/frm_custom.h"
#include "alarm/frm_music.h"
#include "app/frm_splash.h"
#include "options/frm_options.h"
#include "skins/frm_chose_skin.h"
#include "support/fake_main_face.h"
#include "support/test_app.h"
#include "ui/dialog_kit.h"
#include "ui/frm_about.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tl {
namespace {

// Guards the one conversion: whole pixels, the remainder dropped (as every dialog was laid out), sizes alike.
TEST(DialogKit, TwipsDropTheRemainder) {
    EXPECT_EQ(TwipsToPixels(kTwipsPerPixel - 1), 0);
    EXPECT_EQ(TwipsToPixels(2 * kTwipsPerPixel + kTwipsPerPixel - 1), 2);
    const QRect box = Twips(kTwipsPerPixel, 2 * kTwipsPerPixel - 1, 3 * kTwipsPerPixel, 4 * kTwipsPerPixel + 1);
    EXPECT_EQ(box, QRect(1, 1, 3, 4));
    EXPECT_EQ(TwipsSize(3 * kTwipsPerPixel, 4 * kTwipsPerPixel + 1), box.size());
}

// Guards a box mistyped in twips: a control that lies off its window (or off its frame) cannot be seen or clicked.
TEST(DialogKit, EveryControlLiesInsideItsWindow) {
    test::TestApp t;
    test::FakeMainFace face;
    t.app().mainFace = [&face]() -> IMainFace& { return face; };
    const std::vector<std::pair<const char*, QWidget*>> dialogs = {
        {"about", &FrmAbout::Touch(t.app().registry)},   {"options", &FrmOptions::Touch(t.app())},
        {"set-up", &FrmMusic::Touch(t.app())},           {"alert", &FrmCustom::Touch(t.app())},
        {"skin chooser", &FrmChoseSkin::Touch(t.app())}, {"splash", &FrmSplash::Touch(t.app())},
    };
    for (const auto& [name, dialog] : dialogs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        // What we lay out: the window's own controls and those inside its frames (not a control's inner parts, nor
        // windows of their own such as menus).
        QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QGroupBox* frame : dialog->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            controls += frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        int placed = 0;
        for (const QWidget* c : controls) {
            if (c->isWindow()) continue;
            const QWidget* parent = c->parentWidget();
            ++placed;
            EXPECT_TRUE(parent->rect().contains(c->geometry()))
                << qPrintable(c->objectName()) << " " << c->metaObject()->className() << " at " << c->geometry().x()
                << "," << c->geometry().y() << " " << c->width() << "x" << c->height() << " in " << parent->width()
                << "x" << parent->height();
        }
        EXPECT_GT(placed, 2);
    }
}

// Guards a dialog asked for off the screen (the set-up dialog below a clock at the bottom of a 768-pixel screen was
// asked for at y = 848): its whole frame comes back onto the usable area, and one larger than it goes to the corner.
TEST(DialogKit, KeepInsideBringsTheWholeFrameOntoTheRoom) {
    const QRect room(0, 30, 1024, 738); // a panel above
    struct Case {
        const char* name;
        QRect frame;
        QPoint want;
    };
    const Case cases[] = {
        {"inside stays", {100, 100, 400, 200}, {100, 100}},
        {"below comes up", {100, 848, 410, 220}, {100, 768 - 220}},
        {"right comes left", {900, 100, 400, 200}, {1024 - 400, 100}},
        {"left comes right", {-50, 100, 400, 200}, {0, 100}},
        {"above (under the panel) comes down", {100, 0, 400, 200}, {100, 30}},
        {"below and right at once", {2000, 2000, 400, 200}, {624, 568}},
        {"larger than the room: its top-left corner", {300, 300, 1200, 900}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeepInside(c.frame, room), c.want);
    }
}

// Guards FitToText: a caption wider than its box widens it, moves the control to its right by as much and grows the
// window to hold it; a caption that fits changes nothing.
TEST(DialogKit, FitToTextWidensMovesAndGrowsOnlyWhereNeeded) {
    for (const bool tooLong : {false, true}) {
        SCOPED_TRACE(tooLong ? "too long" : "fits");
        QWidget window;
        window.setFixedSize(200, 60);
        auto* label =
            new QLabel(tooLong ? QStringLiteral("A caption much wider than its box") : QStringLiteral("Day"), &window);
        label->setGeometry(8, 8, 60, 20);
        auto* list = new QComboBox(&window);
        list->setGeometry(80, 8, 100, 20);
        auto* below = new QPushButton(QStringLiteral("OK"), &window);
        below->setGeometry(8, 32, 60, 24);
        FitToText(window);
        const int dx = tooLong ? label->sizeHint().width() - 60 : 0;
        EXPECT_EQ(label->geometry(), QRect(8, 8, 60 + dx, 20));
        EXPECT_EQ(list->geometry(), QRect(80 + dx, 8, 100, 20));
        EXPECT_EQ(below->geometry(), QRect(8, 32, 60, 24));
        // The window keeps a few pixels of its margin beyond the moved list (here 4 of its 20).
        const QSize want(tooLong ? std::max(200, list->geometry().right() + 1 + 4) : 200, 60);
        EXPECT_EQ(window.size(), want);
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        FitToText(window); // again: nothing left to grow
        EXPECT_EQ(window.size(), want);
    }
}

// Guards the usable look in every state (disabled included): window colour when usable, button face when not, and
// back again.
TEST(DialogKit, UsableBoxTakesTheWindowColourOtherwiseTheButtonFace) {
    QLineEdit box;
    const QPalette system = QApplication::palette();
    for (bool usable : {false, true, false}) {
        SetBoxUsable(box, usable);
        EXPECT_EQ(box.isEnabled(), usable);
        const QColor want = system.color(QPalette::Active, usable ? QPalette::Base : QPalette::Button);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(box.palette().color(group, QPalette::Base), want) << usable << " " << group;
    }
}

// Guards which keys press which button, and that a key the focused control takes never reaches the window: an
// Escape that closes an open list must not also cancel the dialog.
TEST(DialogKit, KeysTheFocusedControlLeavesPressTheButton) {
    struct Case {
        const char* name;
        bool inOpenList;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int okClicks, cancelClicks;
    };
    const Case cases[] = {
        {"Escape in a box cancels", false, Qt::Key_Escape, Qt::NoModifier, 0, 1},
        {"Return in a box is OK", false, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"keypad Enter in a box is OK", false, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {"Shift+Escape is nothing", false, Qt::Key_Escape, Qt::ShiftModifier, 0, 0},
        {"Ctrl+Return is nothing", false, Qt::Key_Return, Qt::ControlModifier, 0, 0},
        {"another key is nothing", false, Qt::Key_X, Qt::NoModifier, 0, 0},
        {"Escape in an open list only closes it", true, Qt::Key_Escape, Qt::NoModifier, 0, 0},
        {"Return in an open list only chooses", true, Qt::Key_Return, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 200);
        auto* text = new QLineEdit(&window);
        auto* list = new QComboBox(&window);
        list->addItems({"one", "two"});
        list->move(0, 40);
        auto* ok = new QPushButton("OK", &window);
        auto* cancel = new QPushButton("Cancel", &window);
        EnterPresses(window, *ok);
        EscapePresses(window, *cancel);
        int okClicks = 0, cancelClicks = 0;
        QObject::connect(ok, &QPushButton::clicked, [&okClicks] { ++okClicks; });
        QObject::connect(cancel, &QPushButton::clicked, [&cancelClicks] { ++cancelClicks; });
        window.show();
        QWidget* target = text;
        if (c.inOpenList) {
            list->setFocus();
            list->showPopup();
            target = list->view();
            ASSERT_TRUE(target->isVisible());
        } else {
            text->setFocus();
        }
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(okClicks, c.okClicks);
        EXPECT_EQ(cancelClicks, c.cancelClicks);
        if (c.inOpenList) {
            EXPECT_FALSE(list->view()->isVisible());
        }
    }
}

// Guards a button deleted before its window: the key then presses nothing rather than a dangling button.
TEST(DialogKit, KeyAfterItsButtonIsGonePressesNothing) {
    QWidget window;
    auto* text = new QLineEdit(&window);
    auto* cancel = new QPushButton("Cancel", &window);
    EscapePresses(window, *cancel);
    delete cancel;
    QTest::keyClick(text, Qt::Key_Escape);
    SUCCEED();
}

} // namespace
} // namespace tl
