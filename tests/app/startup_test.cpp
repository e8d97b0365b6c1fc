// Start-up in its two stages with real skins (our own, from the build tree) in a temporary program folder.
#include "app/frm_splash.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "skins/frm_chose_skin.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>

namespace tl {
namespace {

void CopySkin(const QString& to, const QString& description) {
    const QDir from(QStringLiteral(TL_BUILD_DIR "/Skins/Digital Age"));
    QDir().mkpath(to);
    for (const QString& f : from.entryList(QDir::Files))
        QFile::copy(from.filePath(f), to + "/" + f);
    QFile info(to + "/info.txt");
    info.remove();
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(("030 038 034 " + description + "\r\n").toUtf8());
}

// A fresh app whose program folder holds the given skins and whose settings store the given ThemeNo.
std::unique_ptr<test::TestApp> AppWithSkins(const std::vector<const char*>& skins, int themeNo) {
    auto app = std::make_unique<test::TestApp>();
    WireApp(app->app());
    QDir().mkpath(app->ProgramFolder() + "/Skins");
    for (const char* n : skins)
        CopySkin(app->ProgramFolder() + "/Skins/" + n, n);
    app->config.WriteSettingsFile("[StartUp]\nThemeNo=" + QByteArray::number(themeNo) + "\n");
    return app;
}

// Stage 1, then the splash's timer as the event loop would run it: the splash is held through a guarded pointer, so
// a splash that stage 1 had already closed fails the test instead of crashing it.
void StartBoth(test::TestApp& app) {
    StartUpStage1(app.app());
    QPointer<FrmSplash> splash = app.app().registry.Find<FrmSplash>();
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->Timer1().Enabled());
    splash->Timer1().Fire();
}

class StartupTest : public ::testing::Test {
protected:
    StartupTest() { WireApp(t.app()); }
    void Skins(std::initializer_list<const char*> names) {
        QDir().mkpath(t.ProgramFolder() + "/Skins");
        for (const char* n : names)
            CopySkin(t.ProgramFolder() + "/Skins/" + n, n);
    }
    // Both stages, the second as the splash window's first tick.
    void Start() { StartBoth(t); }
    FrmMain& Main() { return FrmMain::Touch(t.app()); }

    test::TestApp t;
};

// Guards the first run: the window at 1500, 1500 twips, the skin at position 1, the splash gone, nothing reported.
TEST_F(StartupTest, FirstRunShowsSecondSkinAtDefaultPlace) {
    Skins({"A", "B", "Digital Age"});
    Start();
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().pos(), QPoint(100, 100));
    EXPECT_EQ(t.settings().ThemePath, t.ProgramFolder() + "/Skins/B");
    EXPECT_EQ(t.settings().ThemeNo, 1);
    EXPECT_EQ(t.app().registry.Find<FrmSplash>(), nullptr);
    ASSERT_NE(t.app().registry.Find<FrmChoseSkin>(), nullptr);
    EXPECT_FALSE(t.app().registry.Find<FrmChoseSkin>()->isVisible());
    EXPECT_FALSE(Main().BackgroundPicture().isNull());
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_FALSE(t.process.ended);
    EXPECT_TRUE(Main().Timer2().Enabled());
}

// Guards the stored choice: a ThemeNo past the end falls back to position 1; ThemeNo 0 with one skin is applied.
TEST_F(StartupTest, StoredThemeNoChoosesSkin) {
    struct Case {
        std::vector<const char*> skins;
        int themeNo;
        const char* applied;
    };
    for (const Case& c : {Case{{"A", "B", "Digital Age"}, 7, "B"}, Case{{"A", "B", "Digital Age"}, 2, "Digital Age"},
                          Case{{"Digital Age"}, 0, "Digital Age"}}) {
        const auto owned = AppWithSkins(c.skins, c.themeNo);
        test::TestApp& app = *owned;
        StartBoth(app);
        EXPECT_EQ(app.settings().ThemePath, app.ProgramFolder() + "/Skins/" + c.applied) << c.themeNo;
        EXPECT_TRUE(FrmMain::Touch(app.app()).isVisible());
        EXPECT_TRUE(app.messages.shown.empty());
    }
}

// Guards the end without a skin: the no-skin message, the end, no window shown and nothing written.
TEST_F(StartupTest, NoUsableSkinEndsWithMessageAndWritesNothing) {
    struct Case {
        std::vector<const char*> skins;
        int themeNo;
    };
    for (const Case& c : {Case{{}, 1}, Case{{"Digital Age"}, 1}}) {
        const auto owned = AppWithSkins(c.skins, c.themeNo);
        test::TestApp& app = *owned;
        const QByteArray before = app.config.ReadSettingsFile();
        StartBoth(app);
        EXPECT_TRUE(app.process.ended);
        ASSERT_EQ(app.messages.shown.size(), 1u);
        EXPECT_EQ(app.messages.shown[0].title, "No skin to set");
        EXPECT_EQ(app.messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(app.messages.shown[0].text, "No skin could be found in skin folder.\r\nCopy one or more to fix this "
                                              "problem.\r\nThis program will terminate.");
        EXPECT_FALSE(FrmMain::Touch(app.app()).isVisible());
        EXPECT_EQ(app.app().registry.Find<FrmSplash>(), nullptr);
        EXPECT_EQ(app.config.ReadSettingsFile(), before);
    }
}

// Guards Blink False: the blink timer stops and both separators show.
TEST_F(StartupTest, BlinkOffStopsTimer2WithSeparatorsShown) {
    Skins({"Digital Age"});
    t.config.WriteSettingsFile("[StartUp]\nBlink=False\nThemeNo=0\n");
    FrmMain::Touch(t.app()).SetControlVisible(Ctl("imgDDot"), false);
    Start();
    EXPECT_FALSE(Main().Timer2().Enabled());
    EXPECT_TRUE(Main().IsControlVisible(Ctl("imgDDot")));
    EXPECT_TRUE(Main().IsControlVisible(Ctl("imgDDot2")));
}

// Guards the restore of an armed alarm: lit lamp and status line when its moment is still ahead, dark when past.
TEST_F(StartupTest, ArmedAlarmRestoredOnlyWhenAhead) {
    struct Case {
        const char* hour;
        bool lit;
    };
    for (const Case& c : {Case{"10", true}, Case{"8", false}}) {
        test::TestApp app; // the fake clock reads Wednesday 9 December 2026, 09:05:03
        WireApp(app.app());
        app.config.WriteSettingsFile(QByteArray("[StartUp]\nLightOn=True\nMusicHour=") + c.hour +
                                     "\nMusicMin=0\nMusicSec=0\nMusicAMPM=AM\nMusicDay=Wednesday\n"
                                     "MusicMonth=December\nMusicYear=2026\n");
        StartUpStage1(app.app());
        FrmMain& main = FrmMain::Touch(app.app());
        EXPECT_EQ(main.LightVisible(), c.lit) << c.hour;
        EXPECT_EQ(main.StatusCaption(), c.lit ? QString("alarm set to: 10:0:0 AM   2026/December    Wednesday")
                                              : QString("alarm did not set"));
    }
}

// Guards the order of the stages: stage 1 ends with the splash painted on screen and its timer running, the main
// window still hidden; only the splash's tick, from the event loop, loads the skin and shows the clock.
TEST_F(StartupTest, SplashIsPaintedBeforeTheSkinLoads) {
    Skins({"A", "B", "Digital Age"});
    StartUpStage1(t.app());
    QPointer<FrmSplash> splash = t.app().registry.Find<FrmSplash>();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer1().Enabled());
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(Main().BackgroundPicture().isNull());
    splash->Timer1().Fire();
    EXPECT_TRUE(Main().isVisible());
    EXPECT_FALSE(Main().BackgroundPicture().isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

// Guards the splash window: centred, dark blue, the version and both pictures shown, its stage-2 timer at 1 ms.
TEST_F(StartupTest, SplashWindowShowsVersionOnBlue) {
    FrmSplash& splash = FrmSplash::Touch(t.app());
    splash.Timer1().SetEnabled(false);
    EXPECT_EQ(splash.size(), QSize(414, 188));
    EXPECT_EQ(splash.Timer1().Interval(), 1);
    EXPECT_EQ(splash.lblVersion()->text(), "Version 2.0");
    EXPECT_FALSE(splash.lblWebsite()->text().isEmpty());
    EXPECT_FALSE(splash.lblEmail()->text().isEmpty());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(splash.geometry().center(), screen.center());
    const QImage shot = splash.grab().toImage();
    if (qEnvironmentVariableIsSet("TL_SAVE_SHOTS")) shot.save(qEnvironmentVariable("TL_SAVE_SHOTS") + "/splash.png");
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0, 50, 101));
    // The product picture is there: its area is not plain background.
    int other = 0;
    for (int x = 40; x < 330; x += 3)
        if (shot.pixelColor(x, 70) != QColor(0, 50, 101)) ++other;
    EXPECT_GT(other, 10);
}

} // namespace
} // namespace tl
