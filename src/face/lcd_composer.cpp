/*
 * Turns a local moment into a DisplayPlan of visibility changes for the LCD images and hands it to
 * a display target. DisplayCells converts each kDigitCells row once into a CellDef holding control
 * indices, so no name is looked up per tick. ComposeDisplay formats the seconds, minutes, hour,
 * year, day and month texts. For each cell it then either applies the cell rule to one character
 * or hides the cell, as the cell's switch says, and then sets the AM/PM, second-dot and weekday
 * images. Only controls passed to Set enter the mask, so every other image keeps its current
 * visibility.
 */
#include "face/lcd_composer.h"

#include "platform/date_text.h"

#include <string_view>

namespace tl {

namespace {

// Runs once, from DisplayCells; it reads main_controls' table through CellControl, so that table
// is built first.
std::vector<CellDef> BuildCells() {
    std::vector<CellDef> cells;
    for (size_t i = 0; i < kDigitCells.size(); ++i) {
        const DigitCell& row = kDigitCells[i];
        const Cell id = static_cast<Cell>(i);
        CellDef c{row.prefix, row.text, row.charIndex, {}, -1, {}, row.shownBy};
        for (int d = 0; d <= 9; ++d) {
            c.digit[static_cast<size_t>(d)] = CellControl(id, d);
            // Only digits that have a control become members, so a cell's member list covers just
            // the digits its table gives it.
            if (c.digit[static_cast<size_t>(d)] >= 0) c.members.push_back(c.digit[static_cast<size_t>(d)]);
        }
        // An inert blank image lies on the face but is no member: the rule never shows or hides it.
        if (row.blank == CellBlank::StandsForZero) {
            c.blank = CellControl(id, kBlankMember);
            c.members.push_back(c.blank);
        }
        cells.push_back(std::move(c));
    }
    return cells;
}

struct Fixed {
    int am, pm, dot2, dot2Off;
};

// A function-local static: the four Ctl lookups run at the first call, and a misspelt name aborts
// there.
const Fixed& FixedControls() {
    static const Fixed f{Ctl("imgAM"), Ctl("imgPM"), Ctl("imgDDot2"), Ctl("imgDDot2_Off")};
    return f;
}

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
    // Reached only for a value outside the listed enumerators; such a cell is shown.
    return true;
}

} // namespace

const std::vector<CellDef>& DisplayCells() {
    static const std::vector<CellDef> cells = BuildCells();
    return cells;
}

// With a blank standing for zero, '0' shows the blank and hides every digit; '7' shows digit 7's
// member and hides the blank and the rest. A character that is not a digit, or a digit with no
// member (-1), sets nothing.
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
    // Indexed by the numeric value of CellText, so the entries' order follows that enum's order.
    const ShortText texts[] = {
        FormatShort(now, DatePattern::ss),   FormatShort(now, DatePattern::nn), hour,
        FormatShort(now, DatePattern::yyyy), FormatShort(now, DatePattern::dd), FormatShort(now, DatePattern::mm)};

    for (const CellDef& cell : DisplayCells()) {
        if (SwitchOn(cell.shownBy, showSec, sw))
            ApplyCellRule(cell, texts[static_cast<int>(cell.text)].At(cell.charIndex), plan);
        else
            HideCell(cell, plan);
    }
    // With seconds shown neither dot image is set here, so both keep their current state.
    if (!showSec) {
        plan.Set(f.dot2, false);
        plan.Set(f.dot2Off, false);
    }
    if (hours24) {
        plan.Set(f.am, false);
        plan.Set(f.pm, false);
    } else {
        // Picks PM when the 12-hour hour text has 'P' at index 3; any other character there shows
        // AM.
        const bool pm = hour.At(3) == 'P';
        plan.Set(f.pm, pm);
        plan.Set(f.am, !pm);
    }
    if (sw.day) {
        const ShortText ddd = FormatShort(now, DatePattern::ddd);
        // Not NUL-terminated: it is compared as a three-character string_view, and letters other
        // than a to z are copied unchanged.
        char upper[3] = {};
        for (int i = 0; i < 3 && i < ddd.size; ++i) {
            const char ch = ddd.chars[i];
            upper[i] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        }
        int match = -1;
        if (ddd.size == 3)
            for (int d = 0; d < 7; ++d)
                if (std::string_view(upper, 3) == kWeekdayTags[static_cast<size_t>(d)]) match = d;
        // A day name that is not three characters long or matches no tag sets no weekday image,
        // leaving the old one shown.
        if (match >= 0)
            for (int d = 0; d < 7; ++d)
                plan.Set(WeekdayControl(d), d == match);
    } else {
        for (int d = 0; d < 7; ++d)
            plan.Set(WeekdayControl(d), false);
    }
}

void SetTime(const LocalMoment& now, const Settings& settings, const IDateSwitchSource& switches,
             IDisplayTarget& target) {
    // A fresh plan per call, so the mask holds only this moment's changes.
    DisplayPlan plan;
    ComposeDisplay(now, settings.ShowSec, settings.Hours24, switches.CurrentDateSwitches(), plan);
    target.ApplyVisibility(plan.mask, plan.value);
}

void SetTime(const IClock& clock, const Settings& settings, const IDateSwitchSource& switches, IDisplayTarget& target) {
    SetTime(clock.Now(), settings, switches, target);
}

} // namespace tl
