/*
 * Builds the control names of the LCD cells' members and of the weekday pictures.
 */
#include "face/display_cells.h"

namespace tl {

std::string CellMemberName(const DigitCell& c, int member) {
    std::string name(c.prefix);
    name += '_';
    // Member 7 of imgDH1 gives "imgDH1_7"; kBlankMember gives "imgDH1_Off".
    name += member == kBlankMember ? std::string("Off") : std::to_string(member);
    return name;
}

std::string WeekdayControlName(int dayOfWeek) {
    return std::string("imgDD_").append(kWeekdayTags[static_cast<size_t>(dayOfWeek)]);
}

} // namespace tl
