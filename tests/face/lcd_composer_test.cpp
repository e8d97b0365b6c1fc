#include "face/lcd_composer.h"

#include "support/recording_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tl::test {
namespace {

// The name of the one visible member of a cell, "" when none is, "many" when more than one is.
std::string VisibleMember(const RecordingDisplay& d, const CellDef& cell) {
    std::string found;
    for (int m : cell.members) {
        if (!d.State().test(static_cast<size_t>(m))) continue;
        if (!found.empty()) return "many";
        found = MainControls()[static_cast<size_t>(m)].name;
    }
    return found;
}

std::string VisibleMember(const RecordingDisplay& d, std::string_view cellName) {
    for (const CellDef& cell : DisplayCells())
        if (cellName == cell.name) return VisibleMember(d, cell);
    ADD_FAILURE() << "no cell " << cellName;
    return {};
}

// Date switches chosen by the test, whatever the settings say.
class FixedSwitches final : public IDateSwitchSource {
public:
    explicit FixedSwitches(DateSwitches sw) : m_sw(sw) {}
    DateSwitches CurrentDateSwitches() const override { return m_sw; }

private:
    DateSwitches m_sw;
};

Settings Shown(bool showSec, bool hours24) {
    Settings s;
    s.ShowSec = showSec;
    s.Hours24 = hours24;
    s.ShowYear = s.ShowDay = s.ShowDate = s.ShowMonth = true;
    return s;
}

RecordingDisplay Compose(const FakeClock& clock, const Settings& s) {
    RecordingDisplay d;
    SetTime(clock, s, SettingsDateSwitches(s), d);
    return d;
}

const std::vector<std::string> kWeekdays{"imgDD_SUN", "imgDD_MON", "imgDD_TUE", "imgDD_WED",
                                         "imgDD_THU", "imgDD_FRI", "imgDD_SAT"};

std::string VisibleWeekday(const RecordingDisplay& d) {
    std::string found;
    for (const std::string& w : kWeekdays)
        if (d.Visible(w)) found += found.empty() ? w : "+" + w;
    return found;
}

struct TimeCase {
    int hour, minute, second;
    bool hours24;
    const char *h1, *h2, *m1, *m2;
    bool am, pm;
};

// Guards the time digits: blank hour tens for "0", 12-hour hours at midnight and noon, and the AM/PM lamps.
TEST(LcdComposerTest, TimeDigitsAndDesignator) {
    const TimeCase cases[] = {
        {9, 5, 3, true, "imgDH1_Off", "imgDH2_9", "imgDM1_0", "imgDM2_5", false, false},
        {0, 30, 0, true, "imgDH1_Off", "imgDH2_0", "imgDM1_3", "imgDM2_0", false, false},
        {0, 30, 0, false, "imgDH1_1", "imgDH2_2", "imgDM1_3", "imgDM2_0", true, false},
        {12, 0, 0, false, "imgDH1_1", "imgDH2_2", "imgDM1_0", "imgDM2_0", false, true},
        {13, 5, 0, false, "imgDH1_Off", "imgDH2_1", "imgDM1_0", "imgDM2_5", false, true},
        {13, 5, 0, true, "imgDH1_1", "imgDH2_3", "imgDM1_0", "imgDM2_5", false, false},
        {21, 59, 0, true, "imgDH1_2", "imgDH2_1", "imgDM1_5", "imgDM2_9", false, false},
        {23, 0, 0, false, "imgDH1_1", "imgDH2_1", "imgDM1_0", "imgDM2_0", false, true},
        {11, 0, 0, false, "imgDH1_1", "imgDH2_1", "imgDM1_0", "imgDM2_0", true, false},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << (c.hours24 ? " 24h" : " 12h"));
        const RecordingDisplay d = Compose(FakeClock(2026, 12, 9, c.hour, c.minute, c.second), Shown(true, c.hours24));
        EXPECT_EQ(VisibleMember(d, "imgDH1"), c.h1);
        EXPECT_EQ(VisibleMember(d, "imgDH2"), c.h2);
        EXPECT_EQ(VisibleMember(d, "imgDM1"), c.m1);
        EXPECT_EQ(VisibleMember(d, "imgDM2"), c.m2);
        EXPECT_EQ(d.Visible("imgAM"), c.am);
        EXPECT_EQ(d.Visible("imgPM"), c.pm);
    }
}

// Guards the seconds: shown as two digits with ShowSec, and with it off both cells and both colons go dark.
TEST(LcdComposerTest, SecondsShownOrHiddenWithTheirColon) {
    const FakeClock clock(2026, 12, 9, 9, 5, 3);
    const RecordingDisplay on = Compose(clock, Shown(true, true));
    EXPECT_EQ(VisibleMember(on, "imgDS1"), "imgDS1_0");
    EXPECT_EQ(VisibleMember(on, "imgDS2"), "imgDS2_3");
    EXPECT_FALSE(on.Touched("imgDDot2"));
    EXPECT_FALSE(on.Touched("imgDDot2_Off"));

    const RecordingDisplay off = Compose(clock, Shown(false, true));
    for (int d = 0; d <= 9; ++d) {
        EXPECT_FALSE(off.Visible("imgDS2_" + std::to_string(d))) << d;
        if (d <= 5) {
            EXPECT_FALSE(off.Visible("imgDS1_" + std::to_string(d))) << d;
        }
    }
    EXPECT_FALSE(off.Visible("imgDDot2"));
    EXPECT_FALSE(off.Visible("imgDDot2_Off"));
    EXPECT_EQ(VisibleMember(off, "imgDM2"), "imgDM2_5"); // the rest still shows
}

struct DateCase {
    int year, month, day;
    const char *dt1, *dt2, *mt1, *mt2, *y1, *y2, *y3, *y4, *weekday;
};

// Guards the date digits: blank tens for days and months below ten, year digits in place, the weekday picture.
TEST(LcdComposerTest, DateDigitsAndWeekday) {
    const DateCase cases[] = {
        {2026, 12, 9, "imgDDT1_Off", "imgDDT2_9", "imgDMT1_1", "imgDMT2_2", "imgDY1_2", "imgDY2_0", "imgDY3_2",
         "imgDY4_6", "imgDD_WED"},
        {2026, 5, 5, "imgDDT1_Off", "imgDDT2_5", "imgDMT1_Off", "imgDMT2_5", "imgDY1_2", "imgDY2_0", "imgDY3_2",
         "imgDY4_6", "imgDD_TUE"},
        {2031, 10, 31, "imgDDT1_3", "imgDDT2_1", "imgDMT1_1", "imgDMT2_0", "imgDY1_2", "imgDY2_0", "imgDY3_3",
         "imgDY4_1", "imgDD_FRI"},
        {1999, 1, 20, "imgDDT1_2", "imgDDT2_0", "imgDMT1_Off", "imgDMT2_1", "imgDY1_1", "imgDY2_9", "imgDY3_9",
         "imgDY4_9", "imgDD_WED"},
        {2028, 2, 13, "imgDDT1_1", "imgDDT2_3", "imgDMT1_Off", "imgDMT2_2", "imgDY1_2", "imgDY2_0", "imgDY3_2",
         "imgDY4_8", "imgDD_SUN"},
        {2026, 12, 12, "imgDDT1_1", "imgDDT2_2", "imgDMT1_1", "imgDMT2_2", "imgDY1_2", "imgDY2_0", "imgDY3_2",
         "imgDY4_6", "imgDD_SAT"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const RecordingDisplay d = Compose(FakeClock(c.year, c.month, c.day, 9, 5, 3), Shown(true, false));
        EXPECT_EQ(VisibleMember(d, "imgDDT1"), c.dt1);
        EXPECT_EQ(VisibleMember(d, "imgDDT2"), c.dt2);
        EXPECT_EQ(VisibleMember(d, "imgDMT1"), c.mt1);
        EXPECT_EQ(VisibleMember(d, "imgDMT2"), c.mt2);
        EXPECT_EQ(VisibleMember(d, "imgDY1"), c.y1);
        EXPECT_EQ(VisibleMember(d, "imgDY2"), c.y2);
        EXPECT_EQ(VisibleMember(d, "imgDY3"), c.y3);
        EXPECT_EQ(VisibleMember(d, "imgDY4"), c.y4);
        EXPECT_EQ(VisibleWeekday(d), c.weekday);
    }
}

// Guards each date switch: off hides its own cells (all members, blanks included) and nothing else.
TEST(LcdComposerTest, DateSwitchesHideTheirCells) {
    const FakeClock clock(2026, 12, 9, 9, 5, 3);
    const struct {
        const char* name;
        DateSwitches sw;
        std::vector<std::string> hiddenCells;
        bool weekdayHidden;
    } cases[] = {
        {"year", {false, true, true, true}, {"imgDY1", "imgDY2", "imgDY3", "imgDY4"}, false},
        {"day", {true, false, true, true}, {}, true},
        {"date", {true, true, false, true}, {"imgDDT1", "imgDDT2"}, false},
        {"month", {true, true, true, false}, {"imgDMT1", "imgDMT2"}, false},
        {"all",
         {false, false, false, false},
         {"imgDY1", "imgDY2", "imgDY3", "imgDY4", "imgDDT1", "imgDDT2", "imgDMT1", "imgDMT2"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings say "show everything": only the switch source decides, as the options dialog's boxes would.
        const Settings s = Shown(true, true);
        RecordingDisplay d;
        SetTime(clock, s, FixedSwitches(c.sw), d);
        for (const CellDef& cell : DisplayCells()) {
            const bool hidden = std::find(c.hiddenCells.begin(), c.hiddenCells.end(), cell.name) != c.hiddenCells.end();
            EXPECT_EQ(VisibleMember(d, cell), hidden ? "" : VisibleMember(Compose(clock, s), cell)) << cell.name;
        }
        EXPECT_EQ(VisibleWeekday(d), c.weekdayHidden ? "" : "imgDD_WED");
    }
}

// Guards the settings as switch source: ShowYear and friends off in the record hide the same cells.
TEST(LcdComposerTest, SettingsAsSwitchSource) {
    Settings s = Shown(true, true);
    s.ShowYear = false;
    s.ShowDay = false;
    const RecordingDisplay d = Compose(FakeClock(2026, 12, 9, 9, 5, 3), s);
    EXPECT_EQ(VisibleMember(d, "imgDY1"), "");
    EXPECT_EQ(VisibleWeekday(d), "");
    EXPECT_EQ(VisibleMember(d, "imgDDT2"), "imgDDT2_9");
}

// Guards the cells on a fresh display (every digit visible at creation): after one SetTime each shows exactly
// one member, in every mode, and a later moment moves each cell to its new digit.
TEST(LcdComposerTest, ExactlyOneMemberPerCellAfterSetTime) {
    FakeClock clock(2026, 12, 31, 23, 59, 58);
    RecordingDisplay kept; // one display through many moments, as the window keeps it
    for (int step = 0; step < 8; ++step) {
        for (bool hours24 : {true, false}) {
            SCOPED_TRACE(testing::Message() << "step " << step << (hours24 ? " 24h" : " 12h"));
            const RecordingDisplay fresh = Compose(clock, Shown(true, hours24));
            SetTime(clock, Shown(true, hours24), SettingsDateSwitches(Shown(true, hours24)), kept);
            for (const CellDef& cell : DisplayCells()) {
                EXPECT_NE(VisibleMember(fresh, cell), "") << cell.name;
                EXPECT_NE(VisibleMember(fresh, cell), "many") << cell.name;
                EXPECT_EQ(VisibleMember(kept, cell), VisibleMember(fresh, cell)) << cell.name;
            }
            EXPECT_NE(fresh.Visible("imgAM"), fresh.Visible("imgPM") || hours24);
            EXPECT_EQ(VisibleWeekday(fresh).find('+'), std::string::npos);
            EXPECT_EQ(kept.State(), fresh.State());
        }
        clock.AdvanceSeconds(1 + 3671 * step); // over midnight, the year end and hours of both halves of the day
    }
}

// Guards the cell rule itself: the blank member stands for "0", a digit shows its member, and a character the
// cell has no member for changes nothing.
TEST(LcdComposerTest, CellRule) {
    const CellDef* hourTens = nullptr;
    const CellDef* monthTens = nullptr;
    for (const CellDef& cell : DisplayCells()) {
        if (std::string_view(cell.name) == "imgDH1") hourTens = &cell;
        if (std::string_view(cell.name) == "imgDMT1") monthTens = &cell;
    }
    ASSERT_TRUE(hourTens && monthTens);

    DisplayPlan plan;
    ApplyCellRule(*hourTens, '0', plan);
    EXPECT_TRUE(plan.value.test(static_cast<size_t>(Ctl("imgDH1_Off"))));
    EXPECT_FALSE(plan.value.test(static_cast<size_t>(Ctl("imgDH1_0"))));
    EXPECT_EQ(plan.mask.count(), hourTens->members.size());
    EXPECT_EQ(plan.value.count(), 1u);

    plan = {};
    ApplyCellRule(*hourTens, '2', plan);
    EXPECT_TRUE(plan.value.test(static_cast<size_t>(Ctl("imgDH1_2"))));
    EXPECT_TRUE(plan.mask.test(static_cast<size_t>(Ctl("imgDH1_Off"))));
    EXPECT_EQ(plan.value.count(), 1u);

    for (char c : {'2', '9', ' ', 'x', '\0'}) {
        plan = {};
        ApplyCellRule(*monthTens, c, plan);
        EXPECT_TRUE(plan.mask.none()) << "character " << int(c);
    }
    for (char c : {'3', ':', 'P'}) {
        plan = {};
        ApplyCellRule(*hourTens, c, plan);
        EXPECT_TRUE(plan.mask.none()) << "character " << int(c);
    }

    plan = {};
    HideCell(*hourTens, plan);
    EXPECT_EQ(plan.mask.count(), 4u);
    EXPECT_TRUE(plan.value.none());
}

// Guards the reach of one SetTime: 121 display images with seconds on, 123 with them off, and never the
// controls that are not the composer's.
TEST(LcdComposerTest, SetTimeTouchesExactlyTheDisplayImages) {
    const FakeClock clock(2026, 12, 9, 21, 5, 3);
    for (bool hours24 : {true, false}) {
        EXPECT_EQ(Compose(clock, Shown(true, hours24)).lastMask.count(), 121u);
        EXPECT_EQ(Compose(clock, Shown(false, hours24)).lastMask.count(), 123u);
        Settings dark = Shown(false, hours24);
        dark.ShowYear = dark.ShowDay = dark.ShowDate = dark.ShowMonth = false;
        EXPECT_EQ(Compose(clock, dark).lastMask.count(), 123u);
    }
    RecordingDisplay d = Compose(clock, Shown(false, false));
    EXPECT_EQ(d.calls, 1);
    for (const char* untouched : {"imgDH2_Off", "imgAM_Off", "imgPM_Off", "imgDDot", "imgDDot_Off", "imgLCD", "Label1",
                                  "imgLight", "imgLight_Off", "imgAlarmBut", "imgExitButP"})
        EXPECT_FALSE(d.Touched(untouched)) << untouched;
}

// Guards the control table: unique names, every name the composer uses exists, the index finds each one.
TEST(MainControlsTest, TableIsConsistent) {
    const auto& controls = MainControls();
    ASSERT_LE(controls.size(), static_cast<size_t>(kMaxControls));
    std::set<std::string> names;
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(names.insert(controls[i].name).second) << "doubled " << controls[i].name;
        EXPECT_EQ(ControlIndex(controls[i].name), static_cast<int>(i)) << controls[i].name;
        EXPECT_GT(controls[i].width, 0) << controls[i].name;
        EXPECT_GT(controls[i].height, 0) << controls[i].name;
    }
    EXPECT_EQ(ControlIndex("imgNothing"), -1);
    EXPECT_EQ(ControlIndex(""), -1);

    size_t members = 0;
    for (const CellDef& cell : DisplayCells()) {
        for (int m : cell.members) {
            ASSERT_GE(m, 0) << cell.name;
            ASSERT_LT(static_cast<size_t>(m), controls.size()) << cell.name;
            EXPECT_EQ(std::string(controls[static_cast<size_t>(m)].name).rfind(cell.name, 0), 0u) << cell.name;
            EXPECT_FALSE(controls[static_cast<size_t>(m)].isLabel);
        }
        members += cell.members.size();
    }
    EXPECT_EQ(members, 112u); // 121 less AM, PM and the seven weekdays
    for (const char* name : {"imgAM", "imgPM", "imgDDot2", "imgDDot2_Off", "imgDH2_Off", "imgAM_Off", "imgPM_Off",
                             "imgDDot", "imgDDot_Off", "imgLCD", "Label1", "imgLight", "imgLight_Off"})
        EXPECT_GE(ControlIndex(name), 0) << name;
    for (const std::string& w : kWeekdays)
        EXPECT_GE(ControlIndex(w), 0) << w;
    // At creation every digit member is visible; the designators are not.
    for (const CellDef& cell : DisplayCells())
        for (int m : cell.members)
            EXPECT_TRUE(controls[static_cast<size_t>(m)].startVisible);
    EXPECT_FALSE(controls[static_cast<size_t>(Ctl("imgAM"))].startVisible);
    EXPECT_FALSE(controls[static_cast<size_t>(Ctl("imgPM"))].startVisible);
}

// Guards the cell table as the one source: each cell's members exist under its names and nowhere else, lie together
// in the stacking order with one box (a nudge of a pixel at most), the zero the rule never shows beneath the blank
// image and the digits above it; the composer's cells have exactly the members the rule moves.
TEST(MainControlsTest, CellsFollowTheCellTable) {
    const auto& controls = MainControls();
    for (size_t i = 0; i < kDigitCells.size(); ++i) {
        const DigitCell& row = kDigitCells[i];
        const Cell id = static_cast<Cell>(i);
        SCOPED_TRACE(row.prefix);
        std::vector<int> members;
        std::vector<int> ruled; // the members the composer moves
        for (int m = 0; m <= kBlankMember; ++m) {
            const bool has = m == kBlankMember ? row.blank != CellBlank::None : m >= row.from && m <= row.to;
            const int control = ControlIndex(CellMemberName(row, m));
            EXPECT_EQ(CellControl(id, m), has ? control : -1) << m;
            EXPECT_EQ(control >= 0, has) << m;
            if (!has) continue;
            members.push_back(control);
            if (m != kBlankMember || row.blank == CellBlank::StandsForZero) ruled.push_back(control);
            const ControlDef& c = controls[static_cast<size_t>(control)];
            EXPECT_EQ(std::tuple(c.top, c.width, c.height), std::tuple(row.top, row.width, row.height)) << m;
            EXPECT_LE(std::abs(c.left - row.left), kTwipsPerPixel) << m;
            EXPECT_TRUE(c.startVisible && !c.isLabel) << m;
            const int blank = CellControl(id, kBlankMember);
            if (blank >= 0 && m != kBlankMember) {
                EXPECT_EQ(control < blank, HiddenByBlank(row, m)) << m;
            }
        }
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members.back() - members.front() + 1, static_cast<int>(members.size())) << "members apart";

        const CellDef& cell = DisplayCells()[i];
        EXPECT_STREQ(cell.name, row.prefix);
        EXPECT_EQ(std::set<int>(cell.members.begin(), cell.members.end()), std::set<int>(ruled.begin(), ruled.end()));
        EXPECT_EQ(cell.members.size(), ruled.size());
    }
    EXPECT_EQ(DisplayCells().size(), kDigitCells.size());
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(WeekdayControl(d), ControlIndex(kWeekdays[static_cast<size_t>(d)])) << d;
}

} // namespace
} // namespace tl::test
