// The options dialog acting on the real main window: the date boxes preview on the display before OK, seconds and
// 12/24 hours wait for OK, Cancel brings the stored switches back, and OK's blink switch reaches the blink timer.
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "options/frm_options.h"
#include "support/test_app.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tl {
namespace {

class LivePreviewTest : public ::testing::Test {
protected:
    LivePreviewTest() {
        Settings& s = t.settings();
        s.ShowSec = s.ShowYear = s.ShowDay = s.ShowDate = s.ShowMonth = s.Hours24 = s.Blink = true;
        t.clock.Set(2026, 12, 9, 21, 5, 3);
        WireApp(t.app());
        main = &FrmMain::Touch(t.app());
        main->Timer1().Fire();
    }
    bool Visible(const char* control) const { return main->IsControlVisible(Ctl(control)); }
    bool YearShown() const { return Visible("imgDY1_2") && Visible("imgDY4_6"); }
    bool YearHidden() const {
        for (const CellDef& cell : DisplayCells())
            if (cell.shownBy == CellSwitch::Year)
                for (int m : cell.members)
                    if (main->IsControlVisible(m)) return false;
        return true;
    }
    FrmOptions& OpenOptions() {
        OptionsButton(t.app());
        FrmOptions* d = t.app().registry.Find<FrmOptions>();
        EXPECT_TRUE(d && d->isVisible());
        return *d;
    }

    test::TestApp t;
    FrmMain* main = nullptr;
};

// Guards the live preview: clearing "Show &Year" hides the year at once, before OK; seconds and AM/PM wait for OK;
// Cancel shows the year again at the next tick.
TEST_F(LivePreviewTest, YearBoxPreviewsAndCancelBringsItBack) {
    ASSERT_TRUE(YearShown());
    FrmOptions& d = OpenOptions();
    QTest::mouseClick(&d.chkYear(), Qt::LeftButton);
    EXPECT_TRUE(YearHidden()); // no tick needed
    QTest::mouseClick(&d.chkSec(), Qt::LeftButton);
    QTest::mouseClick(&d.optAMPM(), Qt::LeftButton);
    main->Timer1().Fire();
    EXPECT_TRUE(YearHidden());
    EXPECT_TRUE(Visible("imgDS2_3"));                        // seconds still shown
    EXPECT_TRUE(Visible("imgDH1_2") && Visible("imgDH2_1")); // still 21, not 09
    EXPECT_FALSE(Visible("imgPM"));

    QTest::mouseClick(&d.cmdCancel(), Qt::LeftButton);
    main->Timer1().Fire();
    EXPECT_TRUE(YearShown());
    EXPECT_EQ(t.app().registry.Find<FrmOptions>(), nullptr); // read from the settings, no hidden dialog kept
}

// Guards OK: the year stays hidden, seconds go and the 12-hour clock with PM shows at the next tick.
TEST_F(LivePreviewTest, OkAppliesYearSecondsAndTwelveHours) {
    FrmOptions& d = OpenOptions();
    d.chkYear().setChecked(false);
    d.chkSec().setChecked(false);
    d.optAMPM().setChecked(true);
    d.cmdOK().click();
    main->Timer1().Fire();
    EXPECT_TRUE(YearHidden());
    EXPECT_FALSE(Visible("imgDS2_3") || Visible("imgDDot2"));
    EXPECT_TRUE(Visible("imgDH1_Off") && Visible("imgDH2_9") && Visible("imgPM"));
    EXPECT_FALSE(t.settings().ShowYear);
}

// Guards the blink switch at OK: off stops Timer2 and leaves both dots steady and visible through later ticks (the
// seconds' dot only while seconds show); on starts Timer2 again.
TEST_F(LivePreviewTest, BlinkOffLeavesDotsSteadyAndOnRestartsTimer) {
    ASSERT_TRUE(main->Timer2().Enabled());
    main->SetControlVisible(Ctl("imgDDot"), false); // mid-blink
    main->SetControlVisible(Ctl("imgDDot2"), false);
    FrmOptions& d = OpenOptions();
    d.chkBlink().setChecked(false);
    d.cmdOK().click();
    EXPECT_FALSE(main->Timer2().Enabled());
    for (int i = 0; i < 12; ++i) {
        t.clock.AdvanceSeconds(1);
        main->Timer1().Fire();
        ASSERT_TRUE(Visible("imgDDot") && Visible("imgDDot2")) << i;
    }
    EXPECT_FALSE(t.settings().Blink);

    FrmOptions& again = OpenOptions();
    EXPECT_FALSE(again.chkBlink().isChecked());
    again.chkBlink().setChecked(true);
    again.cmdOK().click();
    EXPECT_TRUE(main->Timer2().Enabled());
    EXPECT_TRUE(t.settings().Blink);
}

// Guards the clock's last moments: a tick that falls due after every window closed makes no new options dialog.
TEST_F(LivePreviewTest, TickAfterClosingMakesNoDialog) {
    OpenOptions();
    t.app().registry.CloseAll();
    ASSERT_EQ(t.app().registry.Count(), 0);
    main->Timer1().Fire(); // the window is closed but not yet deleted
    EXPECT_EQ(t.app().registry.Count(), 0);
}

} // namespace
} // namespace tl
