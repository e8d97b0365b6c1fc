#pragma once
// The LCD's cells, each described once: the digit cells (name prefix, digits with a picture, blank-state image, box,
// picture size, and the text and switch that drive them) and the weekday cell. The main window's control table, the
// display composer and the skin's load order are all derived from these rows, so a cell cannot be named or sized
// differently in two places. Plain constant data; nothing here reads input.

#include <array>
#include <string>
#include <string_view>

namespace tl {

// Which texts a cell takes its character from.
enum class CellText { Second, Minute, Hour, Year, Day, Month };
// What shows or hides a cell.
enum class CellSwitch { Seconds, Always, Year, Date, Month };
// The cell's blank-state image, "<prefix>_Off": none; one the cell rule shows for "0"; or one that only lies on the
// face beneath the digits (its picture is emptied by every skin) and that the rule never touches.
enum class CellBlank { None, StandsForZero, Inert };
// The time's large digits ("\7.gif") or the date's small ones ("\7s.gif").
enum class DigitPicture { Large, Small };

// A member of a cell: a digit 0..9, or its blank-state image.
inline constexpr int kBlankMember = 10;
inline constexpr int kNoMember = -1;

struct DigitCell {
    const char* prefix; // "imgDY1": the members are "imgDY1_0" ... "imgDY1_9" and "imgDY1_Off"
    int from, to;       // the digits the cell has a member for
    CellBlank blank;
    int left, top, width, height; // twips, in the client area: every member's box
    DigitPicture picture;
    CellText text;
    int charIndex; // 0-based position in the text
    CellSwitch shownBy;
    // One member drawn a pixel aside of the others, as the skins' glyphs were placed.
    int nudgedMember = kNoMember;
    int nudgedLeft = 0;
};

// The digit cells, named by their rows in kDigitCells.
enum class Cell { DH1, DH2, DM1, DM2, DS1, DS2, DMT1, DMT2, DDT1, DDT2, DY1, DY2, DY3, DY4 };

// In the order of both the control table and the skin's load order (each puts other controls between them).
inline constexpr std::array<DigitCell, 14> kDigitCells{{
    // Hour tens: "0" shows the blank image, so its zero member is one no character shows.
    {"imgDH1", 0, 2, CellBlank::StandsForZero, 2670, 1050, 495, 705, DigitPicture::Large, CellText::Hour, 0,
     CellSwitch::Always},
    {"imgDH2", 0, 9, CellBlank::Inert, 3165, 1050, 495, 705, DigitPicture::Large, CellText::Hour, 1,
     CellSwitch::Always},
    {"imgDM1", 0, 5, CellBlank::None, 3885, 1050, 495, 705, DigitPicture::Large, CellText::Minute, 0,
     CellSwitch::Always},
    {"imgDM2", 0, 9, CellBlank::None, 4380, 1050, 495, 705, DigitPicture::Large, CellText::Minute, 1,
     CellSwitch::Always},
    {"imgDS1", 0, 5, CellBlank::None, 5100, 1050, 495, 705, DigitPicture::Large, CellText::Second, 0,
     CellSwitch::Seconds},
    {"imgDS2", 0, 9, CellBlank::None, 5595, 1050, 495, 705, DigitPicture::Large, CellText::Second, 1,
     CellSwitch::Seconds},
    {"imgDMT1", 1, 1, CellBlank::StandsForZero, 2265, 2130, 240, 330, DigitPicture::Small, CellText::Month, 0,
     CellSwitch::Month, kBlankMember, 2250},
    {"imgDMT2", 0, 9, CellBlank::None, 2505, 2130, 240, 330, DigitPicture::Small, CellText::Month, 1,
     CellSwitch::Month},
    {"imgDDT1", 1, 3, CellBlank::StandsForZero, 3135, 2130, 240, 330, DigitPicture::Small, CellText::Day, 0,
     CellSwitch::Date, 2, 3150},
    {"imgDDT2", 0, 9, CellBlank::None, 3375, 2130, 240, 330, DigitPicture::Small, CellText::Day, 1, CellSwitch::Date},
    {"imgDY1", 0, 9, CellBlank::None, 5295, 2130, 240, 330, DigitPicture::Small, CellText::Year, 0, CellSwitch::Year},
    {"imgDY2", 0, 9, CellBlank::None, 5535, 2130, 240, 330, DigitPicture::Small, CellText::Year, 1, CellSwitch::Year},
    {"imgDY3", 0, 9, CellBlank::None, 5790, 2130, 240, 330, DigitPicture::Small, CellText::Year, 2, CellSwitch::Year},
    {"imgDY4", 0, 9, CellBlank::None, 6045, 2130, 240, 330, DigitPicture::Small, CellText::Year, 3, CellSwitch::Year},
}};

constexpr const DigitCell& CellOf(Cell cell) {
    return kDigitCells[static_cast<size_t>(cell)];
}

// A digit the cell rule never shows: the zero of a cell whose blank image stands for "0".
constexpr bool HiddenByBlank(const DigitCell& c, int digit) {
    return c.blank == CellBlank::StandsForZero && digit == 0;
}

constexpr int MemberLeft(const DigitCell& c, int member) {
    return member == c.nudgedMember ? c.nudgedLeft : c.left;
}

// "imgDY1_7", or "imgDY1_Off" for kBlankMember.
std::string CellMemberName(const DigitCell& c, int member);

// The weekday cell: one picture per day, Sunday first (0 = Sunday, as LocalMoment::dayOfWeek), named "imgDD_SUN".
inline constexpr std::array<std::string_view, 7> kWeekdayTags{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
inline constexpr int kWeekdayLeft = 4185, kWeekdayTop = 2130, kWeekdayWidth = 735, kWeekdayHeight = 330;
std::string WeekdayControlName(int dayOfWeek);

} // namespace tl
