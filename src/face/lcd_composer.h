#pragma once
// The LCD display as data: every digit cell with its text, character and members, one routine for the cell rule,
// and SetTime, which turns a moment into the visibility of every display image. A character for which a cell has
// no member leaves that cell unchanged.

#include "face/main_controls.h"
#include "model/settings.h"
#include "platform/clock.h"

#include <array>
#include <vector>

namespace tl {

// A digit cell of face/display_cells with its members as control indices.
struct CellDef {
    const char* name; // the members' prefix, "imgDY1"
    CellText text;
    int charIndex;             // 0-based position in the text
    std::array<int, 10> digit; // control index per digit, -1 where the cell has no such member
    int blank;                 // blank-state member standing for "0", or -1
    std::vector<int> members;  // every member, the blank-state image included
    CellSwitch shownBy;
};

// One per row of kDigitCells, in its order.
const std::vector<CellDef>& DisplayCells();

// A set of visibility changes: only controls in mask are changed, each to its bit in value.
struct DisplayPlan {
    Visibility mask;
    Visibility value;
    void Set(int control, bool visible) {
        mask.set(static_cast<size_t>(control));
        value.set(static_cast<size_t>(control), visible);
    }
};

void ApplyCellRule(const CellDef& cell, char c, DisplayPlan& plan);
void HideCell(const CellDef& cell, DisplayPlan& plan);

// The four date switches: the options dialog's check boxes while it exists, the settings otherwise.
struct DateSwitches {
    bool year = true, day = true, date = true, month = true;
};
class IDateSwitchSource {
public:
    virtual ~IDateSwitchSource() = default;
    virtual DateSwitches CurrentDateSwitches() const = 0;
};
class SettingsDateSwitches final : public IDateSwitchSource {
public:
    explicit SettingsDateSwitches(const Settings& s) : m_settings(s) {}
    DateSwitches CurrentDateSwitches() const override {
        return {m_settings.ShowYear, m_settings.ShowDay, m_settings.ShowDate, m_settings.ShowMonth};
    }

private:
    const Settings& m_settings;
};

// The whole display for one moment.
void ComposeDisplay(const LocalMoment& now, bool showSec, bool hours24, const DateSwitches& sw, DisplayPlan& plan);

// Where the display is shown: the main window, or a recorder in tests.
class IDisplayTarget {
public:
    virtual ~IDisplayTarget() = default;
    virtual void ApplyVisibility(const Visibility& mask, const Visibility& value) = 0;
};

void SetTime(const IClock& clock, const Settings& settings, const IDateSwitchSource& switches, IDisplayTarget& target);
// The same for a moment already read, so a caller that keeps it reads the clock once.
void SetTime(const LocalMoment& now, const Settings& settings, const IDateSwitchSource& switches,
             IDisplayTarget& target);

} // namespace tl
