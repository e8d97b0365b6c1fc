// The options dialog on its own: its face, loading from Settings, OK and Cancel, the file choosers and the sound
// groups, over a fake main window.
#include "options/frm_options.h"
#include "support/fake_main_face.h"
#include "support/test_app.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace tl {
namespace {

class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() {
        t.app().mainFace = [this]() -> IMainFace& { return face; };
    }
    FrmOptions& Dialog() { return FrmOptions::Touch(t.app()); }
    bool Loaded() { return t.app().registry.Find<FrmOptions>() != nullptr; }
    QString DefaultFile() const { return t.ProgramFolder() + "/alarm.wav"; }

    test::TestApp t;
    test::FakeMainFace face;
};

// Every field the dialog owns, as one comparable value.
auto Fields(const Settings& s) {
    return std::make_tuple(s.ShowSec, s.AlarmPath, s.SoundPath, s.Hours24, s.ShowMonth, s.ShowDay, s.HourlyPlay,
                           s.ShowDate, s.ShowYear, s.DefaultAlarm, s.DefaultSound, s.Blink, s.ShakeSpeed);
}

void SetAll(Settings& s, bool on) {
    s.ShowSec = s.ShowMonth = s.ShowDay = s.ShowDate = s.ShowYear = s.Blink = s.HourlyPlay = s.Hours24 = on;
    s.DefaultAlarm = s.DefaultSound = on;
    s.AlarmPath = QStringLiteral("/custom/alarm one.wav");
    s.SoundPath = QStringLiteral("/custom/chime.wav");
    s.ShakeSpeed = on ? 7 : 2;
}

// Guards the dialog's face: caption, fixed size, frames and their captions, every control in its frame with its
// caption and access key, OK and Cancel in place, the slider's range, the tab order, centred on the screen.
TEST_F(OptionsTest, DialogHasItsControlsCaptionsFramesAndTabOrder) {
    FrmOptions& d = Dialog();
    EXPECT_EQ(d.windowTitle(), "Options");
    EXPECT_EQ(d.size(), QSize(448, 261));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(d.isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(d.pos(), QPoint((screen.width() - 448) / 2, (screen.height() - 261) / 2));

    struct Frame {
        QGroupBox* box;
        const char* caption;
        QRect geometry;
    };
    for (const Frame& f :
         {Frame{&d.fraStyle(), "Sty&le", {8, 0, 173, 134}}, Frame{&d.fraLCD(), "LCD Options", {188, 0, 255, 134}},
          Frame{&d.fraAlarm(), "Alarm &Sound", {8, 142, 202, 83}},
          Frame{&d.fraHourly(), "Hourly S&ound", {216, 141, 226, 85}}}) {
        EXPECT_EQ(f.box->title(), f.caption);
        EXPECT_EQ(f.box->geometry(), f.geometry) << f.caption;
    }
    struct Control {
        QAbstractButton* button;
        const char* caption;
        QGroupBox* frame;
    };
    for (const Control& c :
         {Control{&d.chkHourly(), "&Hourly Sound", &d.fraStyle()}, Control{&d.optAMPM(), "&AM/PM", &d.fraStyle()},
          Control{&d.opt24(), "&24 Hours", &d.fraStyle()}, Control{&d.chkBlink(), "&Blink Dots", &d.fraLCD()},
          Control{&d.chkYear(), "Show &Year", &d.fraLCD()}, Control{&d.chkDay(), "Show D&ay", &d.fraLCD()},
          Control{&d.ChkDate(), "Show &Date", &d.fraLCD()}, Control{&d.chkMonth(), "Show &Month", &d.fraLCD()},
          Control{&d.chkSec(), "Show Sec&ond", &d.fraLCD()}, Control{&d.optADefault(), "De&fault", &d.fraAlarm()},
          Control{&d.optACustom(), "&Custom", &d.fraAlarm()}, Control{&d.cmdShowA(), "...", &d.fraAlarm()},
          Control{&d.optHDefault(), "D&efault", &d.fraHourly()}, Control{&d.optHCustom(), "C&ustom", &d.fraHourly()},
          Control{&d.cmdShowH(), "...", &d.fraHourly()}}) {
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_EQ(c.button->parentWidget(), c.frame) << c.caption;
        // A caption wider than its box would be cut off.
        if (!qobject_cast<QPushButton*>(c.button)) {
            EXPECT_LE(c.button->sizeHint().width(), c.button->width()) << c.caption;
        }
    }
    EXPECT_EQ(d.Label1().text(), "Shake S&peed");
    EXPECT_EQ(d.Label1().buddy(), &d.Slider1());
    EXPECT_EQ(d.Slider1().parentWidget(), &d.fraLCD());
    EXPECT_EQ(d.txtFileA().parentWidget(), &d.fraAlarm());
    EXPECT_EQ(d.txtFileH().parentWidget(), &d.fraHourly());
    EXPECT_EQ(d.Slider1().orientation(), Qt::Horizontal);
    EXPECT_EQ(d.Slider1().minimum(), 0);
    EXPECT_EQ(d.Slider1().maximum(), 10);
    EXPECT_EQ(d.Slider1().singleStep(), 1);
    EXPECT_EQ(d.Slider1().pageStep(), 5);
    EXPECT_EQ(d.cmdOK().text(), "OK");
    EXPECT_EQ(d.cmdCancel().text(), "Cancel");
    EXPECT_EQ(d.cmdOK().geometry(), QRect(272, 233, 73, 25));
    EXPECT_EQ(d.cmdCancel().geometry(), QRect(352, 233, 73, 25));
    EXPECT_FALSE(d.cmdOK().isDefault() || d.cmdOK().autoDefault() || d.cmdCancel().isDefault());

    const std::vector<QWidget*> order = {&d.chkHourly(), &d.optAMPM(),  &d.opt24(),       &d.Slider1(),
                                         &d.chkBlink(),  &d.chkYear(),  &d.chkDay(),      &d.ChkDate(),
                                         &d.chkMonth(),  &d.chkSec(),   &d.optADefault(), &d.optACustom(),
                                         &d.txtFileA(),  &d.cmdShowA(), &d.optHDefault(), &d.optHCustom(),
                                         &d.txtFileH(),  &d.cmdShowH(), &d.cmdOK(),       &d.cmdCancel()};
    // The focus chain from the first control, read as far as these controls go (frames and labels take no tab stop).
    std::vector<QWidget*> chain;
    for (QWidget* w = order.front(); chain.size() < order.size(); w = w->nextInFocusChain())
        if (std::find(order.begin(), order.end(), w) != order.end()) chain.push_back(w);
    EXPECT_EQ(chain, order);
}

// Guards loading: every control follows its field, True and False alike, with a custom path in each group shown
// only in the Custom state, and each group's enabled state and background colour.
TEST_F(OptionsTest, LoadFillsEveryControlFromSettings) {
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    const QColor window = QApplication::palette().color(QPalette::Base);
    ASSERT_NE(buttonFace, window);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        SetAll(t.settings(), on);
        FrmOptions& d = Dialog();
        EXPECT_EQ(d.chkSec().isChecked(), on);
        EXPECT_EQ(d.chkMonth().isChecked(), on);
        EXPECT_EQ(d.ChkDate().isChecked(), on);
        EXPECT_EQ(d.chkDay().isChecked(), on);
        EXPECT_EQ(d.chkYear().isChecked(), on);
        EXPECT_EQ(d.chkBlink().isChecked(), on);
        EXPECT_EQ(d.chkHourly().isChecked(), on);
        EXPECT_EQ(d.opt24().isChecked(), on);
        EXPECT_EQ(d.optAMPM().isChecked(), !on);
        EXPECT_EQ(d.Slider1().value(), on ? 7 : 2);
        EXPECT_EQ(d.optADefault().isChecked(), on);
        EXPECT_EQ(d.optACustom().isChecked(), !on);
        EXPECT_EQ(d.optHDefault().isChecked(), on);
        EXPECT_EQ(d.optHCustom().isChecked(), !on);
        // Default: the box stays empty after a load; Custom: the stored path.
        EXPECT_EQ(d.txtFileA().text(), on ? QString() : t.settings().AlarmPath);
        EXPECT_EQ(d.txtFileH().text(), on ? QString() : t.settings().SoundPath);
        for (QWidget* w : {static_cast<QWidget*>(&d.txtFileA()), static_cast<QWidget*>(&d.cmdShowA()),
                           static_cast<QWidget*>(&d.txtFileH()), static_cast<QWidget*>(&d.cmdShowH())})
            EXPECT_EQ(w->isEnabled(), !on) << w->objectName().toStdString();
        for (QLineEdit* box : {&d.txtFileA(), &d.txtFileH()})
            EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), on ? buttonFace : window);
        EXPECT_TRUE(face.blinkCalls.empty());
        EXPECT_EQ(face.refreshes, 0); // loading is not a change
        d.Unload();
    }
}

// Guards a stored shake speed the slider cannot show: it shows the nearest end, and OK stores the slider's value.
TEST_F(OptionsTest, ShakeSpeedOutsideRangeIsClampedAndOkStoresSlider) {
    struct Case {
        std::int16_t stored;
        int shown;
    };
    for (const Case& c : {Case{-3, 0}, Case{14, 10}, Case{0, 0}, Case{10, 10}}) {
        t.settings().ShakeSpeed = c.stored;
        FrmOptions& d = Dialog();
        EXPECT_EQ(d.Slider1().value(), c.shown) << c.stored;
        d.cmdOK().click();
        EXPECT_EQ(t.settings().ShakeSpeed, c.shown) << c.stored;
    }
}

// Guards the slider's left end: moved there with the keyboard, OK stores 0.
TEST_F(OptionsTest, SliderAtLeftEndStoresZero) {
    t.settings().ShakeSpeed = 5;
    FrmOptions& d = Dialog();
    QTest::keyClick(&d.Slider1(), Qt::Key_Home);
    d.cmdOK().click();
    EXPECT_EQ(t.settings().ShakeSpeed, 0);
}

// Guards OK: every field takes its control's value (default groups store the default file), the blink timer
// follows the box with the dots shown when blinking stops, and the dialog is gone.
TEST_F(OptionsTest, OkWritesEveryFieldAndSetsBlink) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        SetAll(t.settings(), !on);
        face.blinkCalls.clear();
        face.dotsShown = 0;
        FrmOptions& d = Dialog();
        for (QCheckBox* b :
             {&d.chkSec(), &d.chkMonth(), &d.ChkDate(), &d.chkDay(), &d.chkYear(), &d.chkBlink(), &d.chkHourly()})
            b->setChecked(on);
        (on ? d.opt24() : d.optAMPM()).setChecked(true);
        (on ? d.optADefault() : d.optACustom()).setChecked(true);
        (on ? d.optHDefault() : d.optHCustom()).setChecked(true);
        d.txtFileA().setText(QStringLiteral("/typed/a.WAV"));
        d.txtFileH().setText(QString());
        d.Slider1().setValue(on ? 9 : 1);
        QTest::mouseClick(&d.cmdOK(), Qt::LeftButton);

        const Settings& s = t.settings();
        Settings expected = s;
        expected.ShowSec = expected.ShowMonth = expected.ShowDate = expected.ShowDay = expected.ShowYear = on;
        expected.Blink = expected.HourlyPlay = expected.Hours24 = on;
        expected.DefaultAlarm = expected.DefaultSound = on;
        // Custom stores the text as typed, an empty one included.
        expected.AlarmPath = on ? DefaultFile() : QStringLiteral("/typed/a.WAV");
        expected.SoundPath = on ? DefaultFile() : QString();
        expected.ShakeSpeed = on ? 9 : 1;
        EXPECT_EQ(Fields(s), Fields(expected));
        EXPECT_EQ(face.blinkCalls, std::vector<bool>{on});
        EXPECT_EQ(face.dotsShown, on ? 0 : 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Loaded());
    }
}

// Guards the three ways out without applying: Cancel, Escape and the close box change no field and unload.
TEST_F(OptionsTest, CancelEscapeAndCloseBoxApplyNothing) {
    SetAll(t.settings(), true);
    const auto before = Fields(t.settings());
    const std::vector<std::pair<const char*, std::function<void(FrmOptions&)>>> ways = {
        {"Cancel", [](FrmOptions& d) { QTest::mouseClick(&d.cmdCancel(), Qt::LeftButton); }},
        {"Escape", [](FrmOptions& d) { QTest::keyClick(&d.chkSec(), Qt::Key_Escape); }},
        {"close box", [](FrmOptions& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        FrmOptions& d = Dialog();
        d.show();
        for (QCheckBox* b : {&d.chkSec(), &d.chkYear(), &d.chkBlink(), &d.chkHourly()})
            b->setChecked(false);
        d.optACustom().setChecked(true);
        d.txtFileA().setText(QStringLiteral("/x.wav"));
        d.optAMPM().setChecked(true);
        d.Slider1().setValue(1);
        leave(d);
        EXPECT_EQ(Fields(t.settings()), before) << name;
        EXPECT_FALSE(Loaded()) << name;
        EXPECT_TRUE(face.blinkCalls.empty()) << name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Guards the file choosers: the wave filter; a lower-case .wav fills the group's box; an upper-case extension and
// a cancelled chooser are refused with the message and leave the box as it was; the name is cleared after each use.
TEST_F(OptionsTest, ChooserTakesOnlyLowerCaseWavAndClearsItsName) {
    struct Case {
        QString answer;
        bool taken;
    };
    const Case cases[] = {{QStringLiteral("/sounds/bell.wav"), true},
                          {QStringLiteral("/sounds/CHIME.WAV"), false},
                          {QString(), false}, // cancelled
                          {QStringLiteral("/sounds/chime.mp3"), false}};
    for (bool alarm : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.answer.toStdString() + (alarm ? " alarm" : " chime"));
            t.settings().DefaultAlarm = t.settings().DefaultSound = false;
            t.settings().AlarmPath = t.settings().SoundPath = QStringLiteral("/earlier.wav");
            FrmOptions& d = Dialog();
            t.files.answers = {c.answer};
            t.files.shows.clear();
            t.messages.shown.clear();
            QTest::mouseClick(alarm ? &d.cmdShowA() : &d.cmdShowH(), Qt::LeftButton);
            ASSERT_EQ(t.files.shows.size(), 1u);
            EXPECT_EQ(t.files.shows[0].filter, "Wave Files (*.wav)|*.wav");
            EXPECT_EQ(t.files.shows[0].fileNameBefore, QString());
            EXPECT_EQ(t.files.FileName(), QString());
            QLineEdit& filled = alarm ? d.txtFileA() : d.txtFileH();
            QLineEdit& other = alarm ? d.txtFileH() : d.txtFileA();
            EXPECT_EQ(filled.text(), c.taken ? c.answer : QStringLiteral("/earlier.wav"));
            EXPECT_EQ(other.text(), QStringLiteral("/earlier.wav"));
            if (c.taken) {
                EXPECT_TRUE(t.messages.shown.empty());
            } else {
                ASSERT_EQ(t.messages.shown.size(), 1u);
                EXPECT_EQ(t.messages.shown[0].text, "Not a wave file");
                EXPECT_EQ(t.messages.shown[0].icon, MsgIcon::Information);
                EXPECT_EQ(t.messages.shown[0].title, "Invalid file");
            }
            d.Unload();
        }
    }
}

// Guards Default after a custom file: the name stays visible in the disabled box, OK stores the default file and
// True; opened again the box is empty and disabled.
TEST_F(OptionsTest, DefaultAfterCustomKeepsNameVisibleButStoresDefault) {
    t.settings().DefaultAlarm = t.settings().DefaultSound = true;
    FrmOptions& d = Dialog();
    d.show();
    QTest::mouseClick(&d.optACustom(), Qt::LeftButton);
    QTest::mouseClick(&d.optHCustom(), Qt::LeftButton);
    EXPECT_TRUE(d.txtFileA().isEnabled());
    EXPECT_TRUE(d.cmdShowH().isEnabled());
    t.files.answers = {QStringLiteral("/s/a.wav"), QStringLiteral("/s/h.wav")};
    d.cmdShowA().click();
    d.cmdShowH().click();
    QTest::mouseClick(&d.optADefault(), Qt::LeftButton);
    QTest::mouseClick(&d.optHDefault(), Qt::LeftButton);
    EXPECT_EQ(d.txtFileA().text(), "/s/a.wav");
    EXPECT_EQ(d.txtFileH().text(), "/s/h.wav");
    EXPECT_FALSE(d.txtFileA().isEnabled() || d.cmdShowA().isEnabled());
    EXPECT_FALSE(d.txtFileH().isEnabled() || d.cmdShowH().isEnabled());
    d.cmdOK().click();
    EXPECT_EQ(t.settings().AlarmPath, DefaultFile());
    EXPECT_EQ(t.settings().SoundPath, DefaultFile()); // the chime plays the default alarm's file
    EXPECT_TRUE(t.settings().DefaultAlarm && t.settings().DefaultSound);

    FrmOptions& again = Dialog();
    EXPECT_NE(&again, &d);
    EXPECT_EQ(again.txtFileA().text(), QString());
    EXPECT_EQ(again.txtFileH().text(), QString());
    EXPECT_FALSE(again.txtFileA().isEnabled() || again.txtFileH().isEnabled());
}

// Guards the live switches: without the dialog the source reads Settings and loads nothing; with it open it follows
// the four date boxes (each change asks for a refresh); after Cancel it reads Settings again.
TEST_F(OptionsTest, DateSwitchesFollowTheBoxesUntilCancel) {
    SetAll(t.settings(), true);
    t.settings().ShowDay = false;
    OptionsDateSwitches source(t.app());
    DateSwitches sw = source.CurrentDateSwitches();
    EXPECT_FALSE(Loaded());
    EXPECT_TRUE(sw.year && !sw.day && sw.date && sw.month);
    t.settings().ShowDay = true;

    FrmOptions::ShowModeless(t.app());
    FrmOptions& d = Dialog();
    int refreshesSeen = 0;
    face.onRefresh = [&] {
        ++refreshesSeen;
        sw = source.CurrentDateSwitches(); // what the display would read in that refresh
    };
    QTest::mouseClick(&d.chkYear(), Qt::LeftButton);
    EXPECT_EQ(refreshesSeen, 1);
    EXPECT_FALSE(sw.year);
    EXPECT_TRUE(sw.day && sw.date && sw.month);
    d.chkDay().setChecked(false);
    d.ChkDate().setChecked(false);
    d.chkMonth().setChecked(false);
    EXPECT_EQ(refreshesSeen, 4);
    EXPECT_FALSE(sw.year || sw.day || sw.date || sw.month);
    EXPECT_TRUE(t.settings().ShowYear); // not applied yet

    d.cmdCancel().click();
    sw = source.CurrentDateSwitches();
    EXPECT_TRUE(sw.year && sw.day && sw.date && sw.month);
    EXPECT_FALSE(Loaded());
}

// Guards one instance: showing the dialog twice shows the same window.
TEST_F(OptionsTest, ShowingTwiceShowsTheOneDialog) {
    FrmOptions::ShowModeless(t.app());
    FrmOptions* first = t.app().registry.Find<FrmOptions>();
    FrmOptions::ShowModeless(t.app());
    EXPECT_EQ(t.app().registry.Find<FrmOptions>(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(t.app().registry.Count(), 1);
}

} // namespace
} // namespace tl
