/*
 * Builds the table of main-window controls once, in stacking order, together with each digit
 * cell's member indices and each weekday's index, plus a name-to-index map over the table. Build
 * appends controls bottom first through add, which answers each new control's index. The cell
 * helper stores those indices in cellMembers, so CellControl and WeekdayControl answer without a
 * name lookup. The map's string_view keys point into the table's names, which stay valid because
 * the table is a function-local static that nothing changes after Build. Ctl aborts on a name
 * missing from the table.
 */
#include "face/main_controls.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <unordered_map>

namespace tl {

namespace {

struct Table {
    std::vector<ControlDef> controls;
    // Rows indexed by Cell, columns by member: digits 0 to 9, then kBlankMember.
    std::array<std::array<int, kBlankMember + 1>, kDigitCells.size()> cellMembers{};
    std::array<int, kWeekdayTags.size()> weekdays{};
};

Table Build() {
    Table table;
    // Every slot starts as kNoMember, so a digit a cell lacks answers as none.
    for (auto& members : table.cellMembers)
        members.fill(kNoMember);
    auto add = [&](std::string name, int left, int top, int w, int h, bool visible = true, bool label = false) {
        table.controls.push_back({std::move(name), left, top, w, h, visible, label});
        // The position just filled: the first call (imgLCD) answers 0, and each later call answers
        // one more.
        return static_cast<int>(table.controls.size()) - 1;
    };
    // A cell's members share its box. A digit the rule never shows (the hour tens' zero) lies beneath the blank
    // image, the other digits above it.
    auto cell = [&](Cell id) {
        const DigitCell& c = CellOf(id);
        auto& members = table.cellMembers[static_cast<size_t>(id)];
        auto member = [&](int m) {
            members[static_cast<size_t>(m)] = add(CellMemberName(c, m), MemberLeft(c, m), c.top, c.width, c.height);
        };
        for (int d = c.from; d <= c.to; ++d)
            if (HiddenByBlank(c, d)) member(d);
        if (c.blank != CellBlank::None) member(kBlankMember);
        for (int d = c.from; d <= c.to; ++d)
            if (!HiddenByBlank(c, d)) member(d);
    };

    // Boxes are in twips: imgLCD's left of 2130 is 142 pixels at 15 twips per pixel. Added first,
    // it lies beneath every display image.
    add("imgLCD", 2130, 615, 4320, 2010);
    cell(Cell::DH1);
    cell(Cell::DH2);
    add("imgDDot_Off", 3675, 1365, 150, 315);
    add("imgDDot", 3675, 1365, 150, 315);
    cell(Cell::DM1);
    cell(Cell::DM2);
    add("imgDDot2_Off", 4890, 1365, 150, 315);
    add("imgDDot2", 4890, 1365, 150, 315);
    cell(Cell::DS1);
    cell(Cell::DS2);
    add("imgAM_Off", 2280, 1410, 285, 150);
    // Hidden at creation and added after imgAM_Off, which shares its box, so when shown it lies
    // above that image.
    add("imgAM", 2280, 1410, 285, 150, false);
    add("imgPM_Off", 2280, 1620, 285, 150);
    add("imgPM", 2280, 1620, 285, 150, false);
    cell(Cell::DMT1);
    cell(Cell::DMT2);
    cell(Cell::DDT1);
    cell(Cell::DDT2);
    for (size_t d = 0; d < kWeekdayTags.size(); ++d)
        table.weekdays[d] =
            add(WeekdayControlName(static_cast<int>(d)), kWeekdayLeft, kWeekdayTop, kWeekdayWidth, kWeekdayHeight);
    cell(Cell::DY1);
    cell(Cell::DY2);
    cell(Cell::DY3);
    cell(Cell::DY4);
    add("Label1", 2280, 720, 4095, 255, true, true);
    add("imgLight_Off", 600, 495, 255, 255);
    add("imgLight", 600, 495, 255, 255, false);
    // Each button is followed by a hidden "P"-suffixed twin with the same box, which therefore
    // lies above it.
    for (auto [name, l, top, w, h] : {std::tuple{"imgAlarmBut", 915, 450, 750, 345},
                                      {"imgOptBut", 375, 2280, 1275, 330},
                                      {"imgExitBut", 7005, 2505, 1275, 330},
                                      {"imgMontBut", 6960, 495, 1365, 180},
                                      {"imgDateBut", 6960, 960, 1365, 180},
                                      {"imgYearBut", 6960, 1470, 1365, 180}}) {
        add(name, l, top, w, h);
        add(std::string(name) + "P", l, top, w, h, false);
    }
    // Visibility has a bit per control: one more control is a build-time mistake, caught at the first use.
    if (static_cast<int>(table.controls.size()) > kMaxControls) std::abort();
    return table;
}

const Table& TheTable() {
    static const Table table = Build();
    return table;
}

const std::unordered_map<std::string_view, int>& Index() {
    // Should two controls share a name, emplace keeps the first index.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> m;
        const auto& all = MainControls();
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            m.emplace(all[static_cast<size_t>(i)].name, i);
        return m;
    }();
    return index;
}

} // namespace

const std::vector<ControlDef>& MainControls() {
    return TheTable().controls;
}

int ControlIndex(std::string_view name) {
    const auto& idx = Index();
    const auto it = idx.find(name);
    return it == idx.end() ? -1 : it->second;
}

int Ctl(std::string_view name) {
    const int i = ControlIndex(name);
    if (i < 0) {
        std::fprintf(stderr, "unknown control %.*s\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    return i;
}

int CellControl(Cell cell, int member) {
    // Only the member is range-checked; the cell is used as an index as given.
    if (member < 0 || member > kBlankMember) return kNoMember;
    return TheTable().cellMembers[static_cast<size_t>(cell)][static_cast<size_t>(member)];
}

int WeekdayControl(int dayOfWeek) {
    // Expects a day from 0 below kWeekdayTags.size().
    return TheTable().weekdays[static_cast<size_t>(dayOfWeek)];
}

} // namespace tl
