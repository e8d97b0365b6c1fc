// The alert window: its controls, load (message and sign), OK, the snooze menu and its commands.
#include "alarm/alarm_rules.h"
#include "alarm/frm_custom.h"
#include "alarm/frm_music.h"
#include "support/alarm_fields.h"
#include "support/fake_main_face.h"
#include "support/recording_sound.h"
#include "support/test_app.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tl {
namespace {

class FrmCustomTest : public ::testing::Test {
protected:
    FrmCustomTest() {
        t.app().mainFace = [this]() -> IMainFace& { return face; };
        t.clock.Set(2026, 12, 9, 7, 58, 0); // a Wednesday
        test::SetAlarmMoment(t.settings(), 7, 58, 0, "AM", "Wednesday", "December", "2026");
        face.light = true;
    }
    FrmCustom& Alert() {
        FrmCustom& c = FrmCustom::Touch(t.app());
        c.ShowAlert();
        return c;
    }
    static QLabel* ShownSign(FrmCustom& c) {
        QLabel* shown = nullptr;
        for (QLabel* l : {c.imgRed, c.imgYellow, c.imgGreen})
            if (!l->isHidden()) {
                EXPECT_EQ(shown, nullptr) << "more than one sign";
                shown = l;
            }
        return shown;
    }

    test::TestApp t;
    test::FakeMainFace face;
};

// Guards the window's controls: title, size, captions, places, the three 39 x 39 signs in their colours, focus.
TEST_F(FrmCustomTest, ControlsAndSigns) {
    FrmCustom& c = Alert();
    EXPECT_EQ(c.windowTitle(), "Custom Message");
    EXPECT_EQ(c.size(), QSize(427, 125));
    EXPECT_EQ(c.lblCustom->text(), "Automatic Alert...");
    EXPECT_EQ(c.lblCustom->geometry(), QRect(71, 8, 346, 73));
    EXPECT_EQ(c.cmdSnooz->text(), "&Snooze");
    EXPECT_EQ(c.cmdSnooz->geometry(), QRect(280, 96, 65, 25));
    EXPECT_EQ(c.cmdOk->text(), "&OK");
    EXPECT_EQ(c.cmdOk->geometry(), QRect(352, 96, 65, 25));
    EXPECT_FALSE(c.cmdOk->isDefault() || c.cmdSnooz->isDefault());
    EXPECT_EQ(c.cmdSnooz->nextInFocusChain(), c.cmdOk);
    EXPECT_EQ(c.focusWidget(), c.cmdSnooz);
    struct Sign {
        QLabel* label;
        QColor colour;
    };
    for (const Sign& s : {Sign{c.imgRed, QColor(220, 30, 30)}, Sign{c.imgYellow, QColor(245, 200, 20)},
                          Sign{c.imgGreen, QColor(30, 170, 60)}}) {
        EXPECT_EQ(s.label->geometry(), QRect(11, 16, 39, 39));
        const QImage img = s.label->pixmap().toImage();
        ASSERT_EQ(img.size(), QSize(39, 39));
        EXPECT_EQ(img.pixelColor(10, 19).rgb(), s.colour.rgb()) << s.label->objectName().toStdString();
    }
    QStringList captions;
    for (QAction* a : c.mnuSnooz->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&1 Min", "&2 Min", "&5Min", "1&0 Min", "15 &Min"}));
}

// Guards load: the custom message only when chosen, at most one sign (the last true of green, yellow, red), none when
// all are false, and a long message cut at the label rather than growing the window.
TEST_F(FrmCustomTest, LoadShowsMessageAndOneSign) {
    struct Case {
        bool green, yellow, red;
        const char* shown;
    };
    for (const Case k :
         {Case{true, false, false, "imgGreen"}, Case{false, true, false, "imgYellow"},
          Case{false, false, true, "imgRed"}, Case{true, true, true, "imgRed"}, Case{false, false, false, ""}}) {
        t.settings().GreenSign = k.green;
        t.settings().YellowSign = k.yellow;
        t.settings().RedSign = k.red;
        FrmCustom c(t.app());
        c.Load();
        QLabel* shown = ShownSign(c);
        EXPECT_EQ(shown ? shown->objectName() : QString(), QString::fromLatin1(k.shown));
    }
    t.settings().MusicCustom = QString(350, u'w');
    FrmCustom plain(t.app());
    plain.Load();
    EXPECT_EQ(plain.lblCustom->text(), "Automatic Alert...");
    t.settings().MusicCustomBol = true;
    FrmCustom custom(t.app());
    custom.Load();
    EXPECT_EQ(custom.lblCustom->text(), QString(350, u'w'));
    EXPECT_EQ(custom.size(), QSize(427, 125));
    EXPECT_EQ(custom.lblCustom->size(), QSize(346, 73));
}

// Guards the snooze menu: opened under the button, "5" picks "&5Min", the alarm moves from its own moment, the lamp
// lights, the status line has no designator, and the window hides but stays loaded.
TEST_F(FrmCustomTest, SnoozeFromTheMenuMovesTheAlarmAndHides) {
    FrmCustom& c = Alert();
    face.light = false;
    t.clock.AdvanceSeconds(90); // snoozed a while after the alarm: N still counts from the stored moment
    QTest::mouseClick(c.cmdSnooz, Qt::LeftButton);
    ASSERT_TRUE(c.mnuSnooz->isVisible());
    EXPECT_EQ(c.mnuSnooz->pos(), c.mapToGlobal(QPoint(280, 121)));
    QTest::keyClick(c.mnuSnooz, Qt::Key_5);
    EXPECT_EQ(t.settings().MusicHour, 8);
    EXPECT_EQ(t.settings().MusicMin, 3);
    EXPECT_EQ(t.settings().MusicAMPM, "AM");
    EXPECT_EQ(face.StatusCaption(), "alarm set to: 8:3:0   2026/December    Wednesday");
    EXPECT_TRUE(face.light);
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(t.app().registry.Find<FrmCustom>(), &c);

    // A later alert shows the message it was loaded with, not the one stored since.
    t.settings().MusicCustomBol = true;
    t.settings().MusicCustom = "new message";
    FrmCustom::Touch(t.app()).ShowAlert();
    EXPECT_EQ(c.lblCustom->text(), "Automatic Alert...");
}

// Guards each snooze command's minutes through its access key.
TEST_F(FrmCustomTest, EachSnoozeCommandAddsItsMinutes) {
    struct Case {
        Qt::Key key;
        int minute;
    };
    for (const Case k : {Case{Qt::Key_1, 31}, Case{Qt::Key_2, 32}, Case{Qt::Key_0, 40}, Case{Qt::Key_M, 45}}) {
        t.settings().MusicHour = 7;
        t.settings().MusicMin = 30;
        FrmCustom& c = Alert();
        c.cmdSnooz_Click();
        QTest::keyClick(c.mnuSnooz, k.key);
        EXPECT_EQ(t.settings().MusicHour, 7);
        EXPECT_EQ(t.settings().MusicMin, k.minute);
    }
}

// Guards OK: the lamp goes out, the status line says so, the set-up dialog and the window are unloaded, and the next
// alert loads the current message.
TEST_F(FrmCustomTest, OkEndsTheAlarmAndUnloads) {
    FrmMusic::Touch(t.app());
    FrmCustom& c = Alert();
    QTest::mouseClick(c.cmdOk, Qt::LeftButton);
    EXPECT_FALSE(face.light);
    EXPECT_EQ(face.StatusCaption(), kAlarmNotSet);
    EXPECT_EQ(t.app().registry.Find<FrmCustom>(), nullptr);
    EXPECT_EQ(t.app().registry.Find<FrmMusic>(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    t.settings().MusicCustomBol = true;
    t.settings().MusicCustom = "Call home";
    EXPECT_EQ(Alert().lblCustom->text(), "Call home");
}

// Guards the close box: the window unloads and the alarm stays armed.
TEST_F(FrmCustomTest, CloseBoxUnloadsAndKeepsTheAlarm) {
    FrmCustom& c = Alert();
    c.close();
    EXPECT_EQ(t.app().registry.Find<FrmCustom>(), nullptr);
    EXPECT_TRUE(face.light);
    EXPECT_TRUE(face.captions.empty());
}

} // namespace
} // namespace tl

namespace tl {
namespace {

// Guards answering the alert: OK and a snooze silence an alarm sound that plays on after its synchronous play.
TEST_F(FrmCustomTest, AnsweringStopsTheSound) {
    RecordingSound sound;
    t.sound.target = &sound;
    Alert().Snooze(5);
    EXPECT_EQ(sound.Stops(), 1);
    Alert().cmdOk->click();
    EXPECT_EQ(sound.Stops(), 2);
}

// Guards the message as text, never markup: a message with tags shows its tags, a picture tag never reads its file
// (a FIFO would block for good, /dev/zero until memory runs out), and deeply nested tables neither freeze nor crash.
TEST_F(FrmCustomTest, MessageIsPlainTextWhateverItHolds) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto nested = [](int depth) {
        return QString("<table><tr><td>").repeated(depth) + "x" + QString("</td></tr></table>").repeated(depth);
    };
    const QString messages[] = {
        "<b>Bold</b>",
        "Meet <John> at 5 & 6",
        "<img src=\"/dev/zero\">",
        "<img src=\"" + fifo + "\">",
        nested(20),
        nested(3000),
        QString(350, QChar(u'W')),
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 wake up"),
        QStringLiteral("\u23f0 \U0001F600 train at 7"),
    };
    for (const QString& message : messages) {
        SCOPED_TRACE(message.left(40).toStdString());
        t.settings().MusicCustomBol = true;
        t.settings().MusicCustom = message;
        FrmCustom& c = Alert();
        EXPECT_EQ(c.lblCustom->text(), message);
        // Pixel for pixel what a plain-text label of the same box shows: the tags are there to read.
        QLabel plain(message);
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(c.lblCustom->font());
        plain.setWordWrap(true);
        plain.setAlignment(c.lblCustom->alignment());
        plain.setPalette(c.lblCustom->palette());
        plain.resize(c.lblCustom->size());
        auto text = [](QWidget& w) {
            QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            return img;
        };
        EXPECT_EQ(text(*c.lblCustom), text(plain));
        c.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace tl
