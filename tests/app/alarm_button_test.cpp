// The alarm on the real main window: the alarm button, the set-up dialog modal while the clock ticks on, an alert
// while that dialog is open, and a status line that shows its whole text.
#include "alarm/frm_custom.h"
#include "alarm/frm_music.h"
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "skins/frm_chose_skin.h"
#include "skins/skin_loader.h"
#include "support/alarm_fields.h"
#include "support/recording_sound.h"
#include "support/test_app.h"
#include "ui/frm_about.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <iostream>

namespace tl {
namespace {

class AlarmButtonTest : public ::testing::Test {
protected:
    AlarmButtonTest() {
        WireApp(t.app());
        main = &FrmMain::Touch(t.app());
        t.sound.target = &sound;
    }
    void ArmForNow() {
        t.clock.Set(2026, 12, 9, 21, 30, 0); // a Wednesday
        test::SetAlarmMoment(t.settings(), 9, 30, 0, "PM", "Wednesday", "December", "2026");
        t.settings().MusicBolShake = false;
    }

    test::TestApp t;
    RecordingSound sound;
    FrmMain* main = nullptr;
};

// Guards the button on a lit lamp: the alarm is disarmed and no dialog opens.
TEST_F(AlarmButtonTest, LitLampGoesOutWithoutADialog) {
    main->SetLightVisible(true);
    AlarmButton(t.app(), *main);
    EXPECT_FALSE(main->LightVisible());
    EXPECT_EQ(t.app().registry.Find<FrmMusic>(), nullptr);
    main->Timer1().Fire();
    EXPECT_EQ(main->StatusCaption(), "alarm did not set");
}

// Guards the button on an unlit lamp: the lamp lights, the dialog opens modal to the clock and the call waits for it,
// while the clock's tick keeps running; Cancel puts the lamp out again.
TEST_F(AlarmButtonTest, UnlitLampLightsAndWaitsForTheDialog) {
    main->show();
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        FrmMusic* d = t.app().registry.Find<FrmMusic>();
        ASSERT_NE(d, nullptr);
        sawDialog = d->isVisible();
        EXPECT_TRUE(main->LightVisible());
        EXPECT_EQ(d->parentWidget(), main);
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(main->Timer1().Enabled());
        const Visibility before = main->VisibleControls();
        t.clock.AdvanceSeconds(61);
        main->Timer1().Fire();
        EXPECT_NE(main->VisibleControls(), before); // the display went on
        d->cmdCancel->click();
    });
    AlarmButton(t.app(), *main);
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(main->LightVisible());
    EXPECT_EQ(t.app().registry.Find<FrmMusic>(), nullptr);
}

// Guards an alert while the set-up dialog is open: the alert window comes up beside it, outside the dialog's modality,
// and answers; nothing ends the program.
TEST_F(AlarmButtonTest, AlertWhileTheDialogIsOpenIsUsable) {
    bool ended = false;
    // Tied to a local context, so the connection ends with the test body: the fixture's teardown closes every
    // window too, and must not write to `ended` once it is gone.
    QObject scope;
    QObject::connect(&t.app().registry, &WindowRegistry::AllClosed, &scope, [&] { ended = true; });
    main->show();
    main->SetLightVisible(true);
    ArmForNow();
    FrmMusic& dialog = FrmMusic::Open(t.app());
    main->Timer1().Fire();
    FrmCustom* custom = t.app().registry.Find<FrmCustom>();
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(custom->isVisible());
    EXPECT_FALSE(custom->frameGeometry().intersects(dialog.frameGeometry()));
    EXPECT_EQ(sound.Calls().size(), 1u);

    // The dialog blocks only the clock: the alert window is a window of its own, outside the dialog's reach.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(custom->parentWidget(), nullptr);
    EXPECT_EQ(custom->windowModality(), Qt::NonModal);
    QTest::mouseClick(custom->windowHandle(), Qt::LeftButton, {},
                      custom->cmdOk->mapTo(custom, custom->cmdOk->rect().center()));
    EXPECT_EQ(t.app().registry.Find<FrmCustom>(), nullptr);
    EXPECT_EQ(t.app().registry.Find<FrmMusic>(), nullptr); // OK of the alert unloads the set-up dialog too
    EXPECT_FALSE(main->LightVisible());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(t.app().registry.Exists(main));
}

// Guards an alert while the about box is open: the box holds only the clock, so the alert window takes clicks and
// the alarm can be ended without closing the box first.
TEST_F(AlarmButtonTest, AlertOverTheAboutBoxTakesClicks) {
    main->show();
    main->SetLightVisible(true);
    ArmForNow();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        FrmAbout* about = t.app().registry.Find<FrmAbout>();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible());
        main->Timer1().Fire();
        FrmCustom* custom = t.app().registry.Find<FrmCustom>();
        ASSERT_NE(custom, nullptr);
        ASSERT_TRUE(custom->isVisible());
        // Through the window system, where a modal window's block applies.
        const QPoint ok = custom->cmdOk->mapTo(custom, custom->cmdOk->rect().center());
        QTest::mouseClick(custom->windowHandle(), Qt::LeftButton, {}, ok);
        EXPECT_EQ(t.app().registry.Find<FrmCustom>(), nullptr);
        EXPECT_FALSE(main->LightVisible());
        checked = true;
        about->cmdOK().click();
    });
    YearButton(t.app(), *main);
    EXPECT_TRUE(checked);
}

// Guards the status line: the longest status text fits its box at 1 and 2 device pixels per pixel with each shipped
// skin, and the letters stay legible.
TEST_F(AlarmButtonTest, LongestStatusTextFitsItsBox) {
    ASSERT_TRUE(QFile::link(QStringLiteral(TL_BUILD_DIR "/Skins"), t.ProgramFolder() + "/Skins"));
    const QString longest = QStringLiteral("alarm set to: 12:59:59 PM   2026/September    Wednesday");
    const int box = FrmMain::BoxOf(Ctl("Label1")).width();
    QStringList skins;
    for (int themeNo : {0, 1}) {
        t.settings().ThemeNo = static_cast<std::int16_t>(themeNo);
        if (auto* chooser = t.app().registry.Find<FrmChoseSkin>()) delete chooser;
        SetThemeElse(t.app());
        skins << QDir(t.settings().ThemePath).dirName();
        main->SetStatusCaption(longest);
        for (qreal dpr : {1.0, 2.0}) {
            QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
            device.setDevicePixelRatio(dpr);
            const QFontMetricsF m(main->StatusFont(), &device);
            EXPECT_LE(m.horizontalAdvance(longest), box) << skins.last().toStdString() << " at " << dpr;
            EXPECT_LE(m.height(), FrmMain::BoxOf(Ctl("Label1")).height() + 1);
        }
        EXPECT_FALSE(main->RenderFace(2.0).isNull());
    }
    skins.sort();
    EXPECT_EQ(skins, (QStringList{"Blue Night", "Digital Age"}));
    EXPECT_GE(main->StatusFont().pixelSize(), 9);
    std::cout << "status font: " << main->StatusFont().pixelSize() << " px, stretch " << main->StatusFont().stretch()
              << "\n";
}

} // namespace
} // namespace tl
