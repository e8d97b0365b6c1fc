#pragma once
// The main window's controls as data: name, box in twips, visibility at creation, in stacking order (bottom first).
// The display's cells come from face/display_cells; an unknown name answers -1 from ControlIndex.

#include "face/display_cells.h"

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

struct ControlDef {
    std::string name;
    int left, top, width, height; // twips, in the client area
    bool startVisible;
    bool isLabel; // Label1: drawn as text, not as a picture
};

inline constexpr int kMaxControls = 160;
using Visibility = std::bitset<kMaxControls>;

// Bottom first: a later control lies above an earlier one where their boxes overlap.
const std::vector<ControlDef>& MainControls();
// Index into MainControls(), or -1 for an unknown name.
int ControlIndex(std::string_view name);
// As ControlIndex, for names that must exist (aborts on a typo at start-up, never on user input).
int Ctl(std::string_view name);

// The control of a digit cell's member (a digit or kBlankMember), or -1 where the cell has none.
int CellControl(Cell cell, int member);
// The weekday cell's control for a day, 0 = Sunday.
int WeekdayControl(int dayOfWeek);

inline constexpr int kMainWidthTwips = 8625;
inline constexpr int kMainHeightTwips = 3600;
inline constexpr int kTwipsPerPixel = 15;

} // namespace tl
