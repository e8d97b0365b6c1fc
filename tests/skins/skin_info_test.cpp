#include "face/main_controls.h"
#include "skins/skin_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

struct Expected {
    std::string element;
    std::string file; // empty: emptied
};

// The load order written out from the skin format, independently of the table in the code.
std::vector<Expected> ExpectedOrder() {
    std::vector<Expected> e = {{"Form", "\\base.gif"},
                               {"imgLCD", "\\lcd.gif"},
                               {"imgAlarmButP", "\\alarmbuttonp.gif"},
                               {"imgAlarmBut", "\\alarmbutton.gif"},
                               {"imgLight", "\\alarmon.gif"},
                               {"imgLight_Off", "\\alarmoff.gif"},
                               {"imgOptBut", "\\OptionButton.gif"},
                               {"imgOptButP", "\\OptionButtonp.gif"},
                               {"imgExitBut", "\\OptionButton.gif"},
                               {"imgExitButP", "\\OptionButtonp.gif"},
                               {"imgMontBut", "\\but.gif"},
                               {"imgMontButP", "\\butp.gif"},
                               {"imgDateBut", "\\but.gif"},
                               {"imgDateButP", "\\butp.gif"},
                               {"imgYearBut", "\\but.gif"},
                               {"imgYearButP", "\\butp.gif"},
                               {"imgAM", "\\am.gif"},
                               {"imgAM_Off", ""},
                               {"imgPM", "\\pm.gif"},
                               {"imgPM_Off", ""}};
    auto digits = [&](const std::string& prefix, int from, int to, const std::string& suffix) {
        for (int d = from; d <= to; ++d)
            // Appended, not prefixed: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string&&.
            e.push_back(
                {prefix + "_" + std::to_string(d), std::string("\\").append(std::to_string(d)) + suffix + ".gif"});
    };
    digits("imgDH1", 0, 2, "");
    e.push_back({"imgDH1_Off", ""});
    digits("imgDH2", 0, 9, "");
    e.push_back({"imgDH2_Off", ""});
    digits("imgDM1", 0, 5, "");
    digits("imgDM2", 0, 9, "");
    digits("imgDS1", 0, 5, "");
    digits("imgDS2", 0, 9, "");
    e.insert(e.end(), {{"imgDDot", "\\dot.gif"}, {"imgDDot_Off", ""}, {"imgDDot2", "\\dot.gif"}, {"imgDDot2_Off", ""}});
    e.push_back({"imgDMT1_1", "\\1s.gif"});
    e.push_back({"imgDMT1_Off", ""});
    digits("imgDMT2", 0, 9, "s");
    digits("imgDDT1", 1, 3, "s");
    e.push_back({"imgDDT1_Off", ""});
    digits("imgDDT2", 0, 9, "s");
    for (const char* d : {"sat", "sun", "mon", "tue", "wed", "thu", "fri"}) {
        std::string upper = d;
        for (char& c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        e.push_back({"imgDD_" + upper, std::string("\\") + d + ".gif"});
    }
    for (const char* year : {"imgDY1", "imgDY2", "imgDY3", "imgDY4"})
        digits(year, 0, 9, "s");
    return e;
}

// Guards a picture landing on the wrong element, in the wrong order, or a load with the wrong number of steps.
TEST(SkinInfo, LoadOrderIsTheSkinFormatsOrder) {
    const std::vector<Expected> expected = ExpectedOrder();
    const auto& pictures = SkinPictures();
    ASSERT_EQ(expected.size(), 144u);
    ASSERT_EQ(pictures.size(), expected.size());
    int emptied = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].element.toStdString(), expected[i].element);
        EXPECT_EQ(pictures[i].file.toStdString(), expected[i].file);
        const int control = expected[i].element == "Form" ? kWindowBackground : ControlIndex(expected[i].element);
        EXPECT_EQ(pictures[i].control, control);
        emptied += expected[i].file.empty() ? 1 : 0;
    }
    EXPECT_EQ(emptied, 8);
    EXPECT_EQ(SkinFiles().size(), 40u);
}

// Guards a control the load leaves undressed or dresses twice (a cell added to the face but not to the load), and a
// picture landing on a control other than the one its element names.
TEST(SkinInfo, EveryPictureControlDressedOnce) {
    std::vector<int> dressed(MainControls().size(), 0);
    for (const SkinPicture& p : SkinPictures()) {
        if (p.control == kWindowBackground) continue;
        ASSERT_GE(p.control, 0) << p.element.toStdString();
        EXPECT_EQ(MainControls()[static_cast<size_t>(p.control)].name, p.element.toStdString());
        ++dressed[static_cast<size_t>(p.control)];
    }
    for (size_t i = 0; i < dressed.size(); ++i)
        EXPECT_EQ(dressed[i], MainControls()[i].isLabel ? 0 : 1) << MainControls()[i].name;
}

struct ColourCase {
    const char* line;
    bool ok;
    int r, g, b;
};

// Guards the fixed-column colour fields: short lines, blanks, non-numbers, overflow and clamping.
TEST(SkinInfo, ColourFieldsReadFromFixedColumns) {
    const ColourCase cases[] = {
        {"000 128 255 desc", true, 0, 128, 255},
        {" 12  34  56", true, 12, 34, 56},      // blanks around digits
        {"001 002 03", true, 1, 2, 3},          // 10 characters: two-character blue
        {"001 002 3", true, 1, 2, 3},           // 9 characters: one-character blue
        {"001 002 ", false, 0, 0, 0},           // 8 characters: no blue
        {"001", false, 0, 0, 0},                // green and blue past the end
        {"", false, 0, 0, 0},                   // empty line
        {"    002 003", false, 0, 0, 0},        // blank red
        {"abc 002 003", false, 0, 0, 0},        // letters
        {"001 9e9 003", false, 0, 0, 0},        // does not fit 16 bits
        {"999 -12 256 big", true, 255, 0, 255}, // out of range: clamped
        {"1.5 2.5 003", true, 2, 2, 3},         // halves round to even
        {"001,002,003", true, 1, 2, 3},         // the separators are never read
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto colour = ParseSkinColour(QString::fromUtf8(c.line));
        ASSERT_EQ(colour.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*colour, QColor(c.r, c.g, c.b));
        }
    }
}

// Guards an off-by-one at the description's first character (13th of the line).
TEST(SkinInfo, DescriptionStartsAtTheThirteenthCharacter) {
    EXPECT_EQ(SkinDescription(QStringLiteral("000 128 255 desc")), QStringLiteral("desc"));
    EXPECT_EQ(SkinDescription(QStringLiteral("000 128 255 ")), QString());
    EXPECT_EQ(SkinDescription(QStringLiteral("000 128 255 x")), QStringLiteral("x"));
    EXPECT_EQ(SkinDescription(QStringLiteral("000")), QString());
    EXPECT_EQ(SkinDescription(QStringLiteral("000 128 255  two spaces")), QStringLiteral(" two spaces"));
}

} // namespace
} // namespace tl
