#include "face/lcd_composer.h"

#include "platform/date_text.h"

#include <string>

namespace tl {

namespace {

CellDef MakeCell(const char* name, CellText text, int charIndex, int from, int to, bool hasBlank, CellSwitch sw) {
    CellDef c{name, text, charIndex, {}, -1, {}, sw};
    c.digit.fill(-1);
    const std::string prefix(name);
    for (int d = from; d <= to; ++d) {
        c.digit[static_cast<size_t>(d)] = Ctl(prefix + "_" + std::to_string(d));
        c.members.push_back(c.digit[static_cast<size_t>(d)]);
    }
    if (hasBlank) {
        c.blank = Ctl(prefix + "_Off");
        c.members.push_back(c.blank);
    }
    return c;
}

std::vector<CellDef> BuildCells() {
    std::vector<CellDef> cells;
    cells.push_back(MakeCell("imgDS2", CellText::Second, 1, 0, 9, false, CellSwitch::Seconds));
    cells.push_back(MakeCell("imgDS1", CellText::Second, 0, 0, 5, false, CellSwitch::Seconds));
    cells.push_back(MakeCell("imgDM2", CellText::Minute, 1, 0, 9, false, CellSwitch::Always));
    cells.push_back(MakeCell("imgDM1", CellText::Minute, 0, 0, 5, false, CellSwitch::Always));
    cells.push_back(MakeCell("imgDH2", CellText::Hour, 1, 0, 9, false, CellSwitch::Always));
    // imgDH1_0 is a member that no character shows: rule 1 takes "0" to the blank-state image first.
    cells.push_back(MakeCell("imgDH1", CellText::Hour, 0, 0, 2, true, CellSwitch::Always));
    cells.push_back(MakeCell("imgDY4", CellText::Year, 3, 0, 9, false, CellSwitch::Year));
    cells.push_back(MakeCell("imgDY3", CellText::Year, 2, 0, 9, false, CellSwitch::Year));
    cells.push_back(MakeCell("imgDY2", CellText::Year, 1, 0, 9, false, CellSwitch::Year));
    cells.push_back(MakeCell("imgDY1", CellText::Year, 0, 0, 9, false, CellSwitch::Year));
    cells.push_back(MakeCell("imgDDT2", CellText::Day, 1, 0, 9, false, CellSwitch::Date));
    cells.push_back(MakeCell("imgDDT1", CellText::Day, 0, 1, 3, true, CellSwitch::Date));
    cells.push_back(MakeCell("imgDMT2", CellText::Month, 1, 0, 9, false, CellSwitch::Month));
    cells.push_back(MakeCell("imgDMT1", CellText::Month, 0, 1, 1, true, CellSwitch::Month));
    return cells;
}

struct Fixed {
    int am, pm, dot2, dot2Off;
    std::array<int, 7> weekday; // sat, sun, mon, tue, wed, thu, fri
};

const Fixed& FixedControls() {
    static const Fixed f{Ctl("imgAM"),
                         Ctl("imgPM"),
                         Ctl("imgDDot2"),
                         Ctl("imgDDot2_Off"),
                         {Ctl("imgDD_SAT"), Ctl("imgDD_SUN"), Ctl("imgDD_MON"), Ctl("imgDD_TUE"), Ctl("imgDD_WED"),
                          Ctl("imgDD_THU"), Ctl("imgDD_FRI")}};
    return f;
}

constexpr const char* kWeekdayKeys[7] = {"sat", "sun", "mon", "tue", "wed", "thu", "fri"};

bool SwitchOn(CellSwitch s, bool showSec, const DateSwitches& sw) {
    switch (s) {
    case CellSwitch::Seconds:
        return showSec;
    case CellSwitch::Always:
        return true;
    case CellSwitch::Year:
        return sw.year;
    case CellSwitch::Date:
        return sw.date;
    case CellSwitch::Month:
        return sw.month;
    }
    return true;
}

} // namespace

const std::vector<CellDef>& DisplayCells() {
    static const std::vector<CellDef> cells = BuildCells();
    return cells;
}

void ApplyCellRule(const CellDef& cell, char c, DisplayPlan& plan) {
    int show = -1;
    if (cell.blank >= 0 && c == '0')
        show = cell.blank;
    else if (c >= '0' && c <= '9')
        show = cell.digit[static_cast<size_t>(c - '0')];
    if (show < 0) return; // no member for this character: the cell stays as it is
    for (int m : cell.members)
        plan.Set(m, m == show);
}

void HideCell(const CellDef& cell, DisplayPlan& plan) {
    for (int m : cell.members)
        plan.Set(m, false);
}

void ComposeDisplay(const LocalMoment& now, bool showSec, bool hours24, const DateSwitches& sw, DisplayPlan& plan) {
    const Fixed& f = FixedControls();
    const ShortText hour = FormatShort(now, hours24 ? DatePattern::hh : DatePattern::hhAMPM);
    const ShortText texts[] = {
        FormatShort(now, DatePattern::ss),   FormatShort(now, DatePattern::nn), hour,
        FormatShort(now, DatePattern::yyyy), FormatShort(now, DatePattern::dd), FormatShort(now, DatePattern::mm)};

    for (const CellDef& cell : DisplayCells()) {
        if (SwitchOn(cell.shownBy, showSec, sw))
            ApplyCellRule(cell, texts[static_cast<int>(cell.text)].At(cell.charIndex), plan);
        else
            HideCell(cell, plan);
    }
    if (!showSec) {
        plan.Set(f.dot2, false);
        plan.Set(f.dot2Off, false);
    }
    if (hours24) {
        plan.Set(f.am, false);
        plan.Set(f.pm, false);
    } else {
        const bool pm = hour.At(3) == 'P';
        plan.Set(f.pm, pm);
        plan.Set(f.am, !pm);
    }
    if (sw.day) {
        const ShortText ddd = FormatShort(now, DatePattern::ddd);
        char lower[4] = {};
        for (int i = 0; i < 3 && i < ddd.size; ++i) {
            const char ch = ddd.chars[i];
            lower[i] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
        }
        int match = -1;
        if (ddd.size == 3)
            for (int i = 0; i < 7; ++i)
                if (std::string_view(lower, 3) == kWeekdayKeys[i]) match = i;
        if (match >= 0)
            for (int i = 0; i < 7; ++i)
                plan.Set(f.weekday[static_cast<size_t>(i)], i == match);
    } else {
        for (int w : f.weekday)
            plan.Set(w, false);
    }
}

void SetTime(const LocalMoment& now, const Settings& settings, const IDateSwitchSource& switches,
             IDisplayTarget& target) {
    DisplayPlan plan;
    ComposeDisplay(now, settings.ShowSec, settings.Hours24, switches.CurrentDateSwitches(), plan);
    target.ApplyVisibility(plan.mask, plan.value);
}

void SetTime(const IClock& clock, const Settings& settings, const IDateSwitchSource& switches, IDisplayTarget& target) {
    SetTime(clock.Now(), settings, switches, target);
}

} // namespace tl
