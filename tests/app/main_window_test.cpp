// The main window: its control table on screen, hit-testing, dragging, the buttons' pressed pictures, the blink
// timer and painting only what changed.
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "options/frm_options.h"
#include "skins/frm_chose_skin.h"
#include "skins/skin_loader.h"
#include "support/paint_counter.h"
#include "support/recording_sound.h"
#include "support/test_app.h"
#include "ui/frm_about.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace tl {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        WireApp(t.app());
        main = &FrmMain::Touch(t.app());
    }
    void Mouse(QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF global = local + QPointF(main->pos());
        QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(main, &e);
    }
    static QPointF Centre(const char* control) { return QRectF(FrmMain::BoxOf(Ctl(control))).center(); }
    bool Visible(const char* control) const { return main->IsControlVisible(Ctl(control)); }
    // Leaves through Shutdown while files may not grow past 64 bytes, as on a full disk (root is not exempt from
    // this limit); the one message it showed, which must be critical.
    QString ShutdownOnAFullDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        Shutdown(t.app(), *main);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(t.messages.shown.size(), 1u);
        if (t.messages.shown.empty()) return {};
        EXPECT_EQ(t.messages.shown[0].icon, MsgIcon::Critical);
        return t.messages.shown[0].text;
    }

    test::TestApp t;
    FrmMain* main = nullptr;
};

// Guards the window's own frame: frameless, 575 x 240, titled "Main", created hidden with its timers running.
TEST_F(MainWindowTest, WindowIsFramelessFixedSizeAndStartsHiddenWithTimersRunning) {
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main->size(), QSize(575, 240));
    EXPECT_EQ(main->windowTitle(), "Main");
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->Timer1().Enabled());
    EXPECT_EQ(main->Timer1().Interval(), 100);
    EXPECT_TRUE(main->Timer2().Enabled());
    EXPECT_EQ(main->Timer2().Interval(), 500);
    EXPECT_EQ(&FrmMain::Touch(t.app()), main); // at most one
}

// Guards boxes taken from twips at 15 to a pixel, including the off-by-one siblings of the date cells.
TEST_F(MainWindowTest, BoxesComeFromTwips) {
    struct Case {
        const char* control;
        QRect box;
    };
    for (const Case& c : {Case{"imgLCD", {142, 41, 288, 134}}, Case{"Label1", {152, 48, 273, 17}},
                          Case{"imgDH1_Off", {178, 70, 33, 47}}, Case{"imgDS2_9", {373, 70, 33, 47}},
                          Case{"imgDDot2", {326, 91, 10, 21}}, Case{"imgDMT1_Off", {150, 142, 16, 22}},
                          Case{"imgDMT1_1", {151, 142, 16, 22}}, Case{"imgDDT1_2", {210, 142, 16, 22}},
                          Case{"imgDD_WED", {279, 142, 49, 22}}, Case{"imgLight", {40, 33, 17, 17}},
                          Case{"imgExitButP", {467, 167, 85, 22}}, Case{"imgYearBut", {464, 98, 91, 12}}})
        EXPECT_EQ(FrmMain::BoxOf(Ctl(c.control)), c.box) << c.control;
}

// Guards the start visibility of every control and the stacking: the top visible control takes the mouse.
TEST_F(MainWindowTest, HitTestFindsTopVisibleControl) {
    EXPECT_FALSE(Visible("imgLight"));
    EXPECT_FALSE(Visible("imgAM"));
    EXPECT_FALSE(Visible("imgAlarmButP"));
    EXPECT_TRUE(Visible("imgDH1_Off"));
    EXPECT_TRUE(Visible("imgDD_SAT"));

    struct Case {
        QPointF at;
        int expected;
    };
    for (const Case& c : {
             Case{{5, 5}, -1},                                                   // window background
             Case{{145, 45}, Ctl("imgLCD")},                                     // panel where nothing lies above it
             Case{Centre("Label1"), Ctl("Label1")},                              // the status line above the panel
             Case{Centre("imgLight"), Ctl("imgLight_Off")},                      // the lit lamp is hidden at start
             Case{Centre("imgDH1_Off"), Ctl("imgDH1_2")},                        // digits above the blank-state image
             Case{Centre("imgDMT1_Off") + QPointF(-7.5, 0), Ctl("imgDMT1_Off")}, // its first column is its own
             Case{Centre("imgDD_SUN"), Ctl("imgDD_SAT")},                        // the last weekday lies on top
             Case{Centre("imgAlarmBut"), Ctl("imgAlarmBut")},
         })
        EXPECT_EQ(main->HitTest(c.at), c.expected) << c.at.x() << "," << c.at.y();

    main->SetLightVisible(true);
    EXPECT_EQ(main->HitTest(Centre("imgLight")), Ctl("imgLight"));
}

// Guards the drag: only a press on the background, then moves with exactly the left button, follow the pointer.
TEST_F(MainWindowTest, DragMovesWindowOnlyWithLeftButtonFromBackground) {
    main->MoveToTwips(1500, 1500);
    ASSERT_EQ(main->pos(), QPoint(100, 100));
    Mouse(QEvent::MouseButtonPress, {10, 200}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {30, 210}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(main->LeftTwips(), 1500 + 300);
    EXPECT_EQ(main->TopTwips(), 1500 + 150);
    // The pointer keeps its place on the window: the next move is relative to the moved window.
    Mouse(QEvent::MouseMove, {10, 200}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(main->pos(), QPoint(120, 110));
    Mouse(QEvent::MouseButtonRelease, {10, 200}, Qt::LeftButton, Qt::NoButton);

    const QPoint before = main->pos();
    for (Qt::MouseButtons held : {Qt::MouseButtons(Qt::RightButton), Qt::LeftButton | Qt::RightButton}) {
        Mouse(QEvent::MouseButtonPress, {10, 200}, Qt::RightButton, held);
        Mouse(QEvent::MouseMove, {60, 220}, Qt::NoButton, held);
        Mouse(QEvent::MouseButtonRelease, {10, 200}, Qt::RightButton, Qt::NoButton);
    }
    Mouse(QEvent::MouseButtonPress, {145, 45}, Qt::LeftButton, Qt::LeftButton); // on the LCD panel
    Mouse(QEvent::MouseMove, {185, 65}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {185, 65}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(main->pos(), before);
}

// Guards the pressed pictures: shown while any mouse button is held on a button, hidden on release.
TEST_F(MainWindowTest, EveryButtonShowsPressedPictureWhileHeld) {
    // The exit, month and year buttons have actions of their own, tested apart (the year button waits for its box).
    for (const char* button : {"imgAlarmBut", "imgOptBut"}) {
        const std::string pressed = std::string(button) + "P";
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            main->SetLightVisible(true); // the alarm button then only puts the lamp out: no dialog to wait for
            Mouse(QEvent::MouseButtonPress, Centre(button), b, b);
            EXPECT_TRUE(main->IsControlVisible(Ctl(pressed))) << button;
            Mouse(QEvent::MouseButtonRelease, Centre(button), b, Qt::NoButton);
            EXPECT_FALSE(main->IsControlVisible(Ctl(pressed))) << button;
        }
    }
}

// Guards a second mouse button pressed on another button while the first is held: only the button that took the
// press shows its pressed picture, the release puts it back, and nothing stays pressed.
TEST_F(MainWindowTest, SecondButtonPressedMeanwhileLeavesNothingPressed) {
    Mouse(QEvent::MouseButtonPress, Centre("imgMontBut"), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonPress, Centre("imgYearBut"), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(main->IsControlVisible(Ctl("imgMontButP")));
    EXPECT_FALSE(main->IsControlVisible(Ctl("imgYearButP")));
    Mouse(QEvent::MouseButtonRelease, Centre("imgYearBut"), Qt::RightButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Centre("imgMontBut"), Qt::LeftButton, Qt::NoButton);
    for (const char* pressed :
         {"imgAlarmButP", "imgOptButP", "imgExitButP", "imgMontButP", "imgDateButP", "imgYearButP"})
        EXPECT_FALSE(main->IsControlVisible(Ctl(pressed))) << pressed;
}

// Guards the blink: with seconds on both separators follow imgDDot2 together; with seconds off only imgDDot blinks.
TEST_F(MainWindowTest, Timer2BlinksSeparators) {
    t.settings().ShowSec = true;
    main->SetControlVisible(Ctl("imgDDot"), true);
    main->SetControlVisible(Ctl("imgDDot2"), false); // out of step
    main->Timer2().Fire();
    EXPECT_TRUE(Visible("imgDDot"));
    EXPECT_TRUE(Visible("imgDDot2"));
    main->Timer2().Fire();
    EXPECT_FALSE(Visible("imgDDot"));
    EXPECT_FALSE(Visible("imgDDot2"));

    t.settings().ShowSec = false;
    main->Timer1().Fire(); // SetTime hides the seconds separator
    for (bool expected : {true, false, true}) {
        main->Timer2().Fire();
        EXPECT_EQ(Visible("imgDDot"), expected);
        EXPECT_FALSE(Visible("imgDDot2"));
    }
}

// Guards Timer1 composing the display from the injected clock.
TEST_F(MainWindowTest, Timer1ComposesDisplayFromClock) {
    t.settings().ShowSec = true;
    t.settings().Hours24 = true;
    t.settings().ShowYear = t.settings().ShowDay = t.settings().ShowDate = t.settings().ShowMonth = true;
    t.clock.Set(2026, 12, 9, 21, 5, 3);
    main->Timer1().Fire();
    for (const char* on : {"imgDH1_2", "imgDH2_1", "imgDM1_0", "imgDM2_5", "imgDS1_0", "imgDS2_3", "imgDD_WED",
                           "imgDDT1_Off", "imgDDT2_9", "imgDMT1_1", "imgDMT2_2", "imgDY1_2", "imgDY4_6"})
        EXPECT_TRUE(Visible(on)) << on;
    for (const char* off : {"imgDH1_Off", "imgDH2_9", "imgAM", "imgPM", "imgDD_SAT", "imgDDT1_1"})
        EXPECT_FALSE(Visible(off)) << off;
}

// Guards the exit: the release saves every key and closes every window, hidden ones included.
TEST_F(MainWindowTest, ExitButtonSavesEveryKeyAndClosesAllWindows) {
    t.settings().ShakeSpeed = -3;
    t.settings().MusicDay = QStringLiteral("Saturday");
    main->MoveToTwips(3000, 4500);
    main->SetLightVisible(true);
    ASSERT_EQ(t.app().registry.Count(), 1);
    bool allClosed = false;
    QObject scope; // ends the connection with the test body, before the fixture's teardown closes windows again
    QObject::connect(&t.app().registry, &WindowRegistry::AllClosed, &scope, [&] { allClosed = true; });

    Mouse(QEvent::MouseButtonPress, Centre("imgExitBut"), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(Visible("imgExitButP"));
    Mouse(QEvent::MouseButtonRelease, Centre("imgExitBut"), Qt::RightButton, Qt::NoButton);

    EXPECT_TRUE(allClosed);
    EXPECT_EQ(t.app().registry.Count(), 0);
    const QString file = QString::fromUtf8(t.config.ReadSettingsFile());
    for (const SettingsKey& key : SettingsKeys())
        EXPECT_TRUE(file.contains(QString::fromLatin1(key.name) + "=")) << key.name;
    for (const char* line : {"Left=3000", "Top=4500", "ShakeSpeed=-3", "LightOn=True", "MusicDay=Saturday", "Path="})
        EXPECT_TRUE(file.contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(t.messages.shown.empty());
}

// Guards a failed save at exit (a full disk): a critical message naming the file and the reason, and saying truly
// what is left: the old file whole, or on a first run nothing at all.
TEST_F(MainWindowTest, FailedSaveAtExitReportsAndKeepsOldFile) {
    t.config.WriteSettingsFile("[StartUp]\nShowSec=False\n");
    const QByteArray before = t.config.ReadSettingsFile();
    const QString text = ShutdownOnAFullDisk();
    EXPECT_TRUE(text.contains(t.config.SettingsFile())) << text.toStdString();
    EXPECT_TRUE(text.endsWith("The settings saved before are kept.")) << text.toStdString();
    EXPECT_EQ(t.app().registry.Count(), 0);
    EXPECT_EQ(t.config.ReadSettingsFile(), before);
}

// Guards the same failure on a first run: there were no settings before, so none can be "kept".
TEST_F(MainWindowTest, FailedSaveOnAFirstRunSaysNothingWasKept) {
    const QString text = ShutdownOnAFullDisk();
    EXPECT_FALSE(text.contains("kept")) << text.toStdString();
    EXPECT_TRUE(text.contains("default settings")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(t.config.SettingsFile()));
}

// Guards closing the main window by the window system: the program ends, without saving.
TEST_F(MainWindowTest, ClosingMainWindowOtherwiseEndsWithoutSaving) {
    main->close();
    EXPECT_EQ(t.app().registry.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(t.config.SettingsFile()));
}

// Guards the repaint work: a tick that changes nothing repaints nothing, and a new second repaints only its boxes.
TEST_F(MainWindowTest, TickRepaintsOnlyWhatChanged) {
    t.settings().ShowSec = true;
    // Only the ticks fired here may run: the real blink timer would repaint the separators whenever a slow run
    // (a sanitizer build) lets 500 ms pass.
    main->Timer1().SetEnabled(false);
    main->Timer2().SetEnabled(false);
    const test::PaintCounter painted(*main);
    main->show();
    main->Timer1().Fire();
    QApplication::processEvents();
    const int paints = painted.Count();
    main->Timer1().Fire();
    QApplication::processEvents();
    EXPECT_EQ(painted.Count(), paints);
    t.clock.AdvanceSeconds(1);
    main->Timer1().Fire();
    QApplication::processEvents();
    EXPECT_EQ(painted.Count(), paints + 1);
    EXPECT_EQ(painted.LastRegion(), QRegion(FrmMain::BoxOf(Ctl("imgDS2_3"))));
}

// Guards the box-by-box repaint: a new second with the blink's dots changes boxes apart from each other, and what
// reaches the window is then the same as a render of the whole face.
TEST_F(MainWindowTest, RepaintOfSeveralBoxesMatchesWholeRender) {
    t.settings().ShowSec = true;
    ASSERT_TRUE(LoadSkinPictures(QStringLiteral(TL_BUILD_DIR "/Skins/Blue Night"), *main));
    main->Timer1().SetEnabled(false);
    main->Timer2().SetEnabled(false);
    const test::PaintCounter painted(*main);
    main->show();
    main->Timer1().Fire();
    QApplication::processEvents();
    t.clock.AdvanceSeconds(1);
    main->Timer1().Fire();
    main->Timer2().Fire();
    QApplication::processEvents();
    ASSERT_GT(painted.LastRegion().rectCount(), 1);
    const QImage shown = main->screen()->grabWindow(main->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = main->RenderFace(1.0).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    EXPECT_TRUE(shown == whole);
}

// Guards the date button: the released picture first, then the whole announcement, each word to its end.
TEST_F(MainWindowTest, DateButtonSpeaksTimeAfterRelease) {
    RecordingSound sound;
    t.sound.target = &sound;
    t.clock.Set(2026, 12, 9, 22, 5, 0);
    sound.OnPlay([&](const QString&, unsigned) { EXPECT_FALSE(Visible("imgDateButP")); });
    Mouse(QEvent::MouseButtonPress, Centre("imgDateBut"), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(sound.Calls().empty());
    Mouse(QEvent::MouseButtonRelease, Centre("imgDateBut"), Qt::LeftButton, Qt::NoButton);
    const QString wave = t.ProgramFolder() + "/wave/";
    EXPECT_EQ(sound.Files(), QStringList({wave + "time.WAV", wave + "10.WAV", wave + "5.WAV", wave + "pm.WAV"}));
    for (const auto& call : sound.Calls())
        EXPECT_EQ(call.flags, kSoundSync);
}

// Guards the tick order's last step: at the top of the hour Timer1 chimes the chosen sound.
TEST_F(MainWindowTest, Timer1ChimesAtTopOfHour) {
    RecordingSound sound;
    t.sound.target = &sound;
    t.settings().HourlyPlay = true;
    t.settings().SoundPath = QStringLiteral("/somewhere/chime.wav");
    t.clock.Set(2026, 12, 9, 10, 0, 0);
    main->Timer1().Fire();
    EXPECT_EQ(sound.Files(), QStringList({"/somewhere/chime.wav"}));
    t.clock.AdvanceSeconds(1);
    main->Timer1().Fire();
    EXPECT_EQ(sound.Calls().size(), 1u);
}

// Guards the month button: it opens the one skin chooser without waiting; a second press shows the same window.
TEST_F(MainWindowTest, MonthButtonShowsTheOneSkinChooser) {
    for (int i = 0; i < 2; ++i) {
        Mouse(QEvent::MouseButtonPress, Centre("imgMontBut"), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Centre("imgMontBut"), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(Visible("imgMontButP"));
    }
    FrmChoseSkin* chooser = t.app().registry.Find<FrmChoseSkin>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(t.app().registry.Count(), 2);
}

// Guards sharp pictures on a HiDPI screen: each picture is scaled from its source straight to device pixels.
TEST_F(MainWindowTest, PicturesScaleFromSourceToDevicePixels) {
    // A source drawn at twice the box's size, as our skins are, with a one-pixel checker: at a pixel ratio of 2 it
    // lands 1:1 on device pixels and stays crisp; scaled down to the box and up again it would be a grey blur.
    QImage checker(66, 94, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const int cell = Ctl("imgDH2_Off") + 1; // imgDH2_0, visible at creation above the blank-state image
    ASSERT_EQ(std::string(MainControls()[static_cast<size_t>(cell)].name), "imgDH2_0");
    for (int c = 0; c < static_cast<int>(MainControls().size()); ++c)
        if (c != cell) main->SetControlVisible(c, false);
    main->RenderFace(2.0); // the window on a screen of ratio 2: pictures are kept scaled for it from now on
    main->SetPicture(cell, checker);

    const QImage face = main->RenderFace(2.0);
    ASSERT_EQ(face.size(), QSize(1150, 480));
    const QRect box = FrmMain::BoxOf(cell);
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
            const QRgb px = face.pixel(box.x() * 2 + 20 + dx, box.y() * 2 + 20 + dy);
            const int expected = ((20 + dx + 20 + dy) % 2) ? 255 : 0;
            EXPECT_EQ(qRed(px), expected) << dx << "," << dy;
        }
}

// Guards the options button: it opens the one options dialog without waiting; a second press shows the same window.
TEST_F(MainWindowTest, OptionsButtonShowsTheOneOptionsDialog) {
    for (int i = 0; i < 2; ++i) {
        Mouse(QEvent::MouseButtonPress, Centre("imgOptBut"), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Centre("imgOptBut"), Qt::LeftButton, Qt::NoButton);
    }
    FrmOptions* options = t.app().registry.Find<FrmOptions>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(options->isModal());
    EXPECT_EQ(t.app().registry.Count(), 2);
}

// Guards the year button: the release waits in the modal about box, the clock's tick still runs meanwhile, and
// closing the box ends the wait.
TEST_F(MainWindowTest, YearButtonWaitsInModalAboutBoxWhileClockTicks) {
    t.settings().ShowSec = true;
    main->Timer1().Fire();
    bool ranInside = false;
    QTimer::singleShot(0, [&] {
        FrmAbout* about = t.app().registry.Find<FrmAbout>();
        ASSERT_NE(about, nullptr);
        ranInside = true;
        EXPECT_TRUE(about->isVisible());
        EXPECT_TRUE(about->isModal());
        EXPECT_TRUE(main->Timer1().Enabled() && main->Timer2().Enabled());
        t.clock.AdvanceSeconds(1);
        main->Timer1().Fire();
        EXPECT_TRUE(Visible("imgDS2_4"));
        about->cmdOK().click();
    });
    Mouse(QEvent::MouseButtonPress, Centre("imgYearBut"), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Centre("imgYearBut"), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(ranInside);
    EXPECT_FALSE(Visible("imgYearButP"));
    EXPECT_EQ(t.app().registry.Find<FrmAbout>(), nullptr);
}

} // namespace
} // namespace tl
