/*
 * Builds, once, the fixed list of picture assignments that a skin load makes: the element, its
 * control index and the file literal, in the order they are applied. SkinPictures caches that list
 * in a function-local static. SkinFiles derives from it the distinct non-empty files in order of
 * first use. ParseSkinColour and SkinDescription read the colour fields and the trailing text of
 * info.txt's first line.
 */
#include "skins/skin_info.h"

#include "face/main_controls.h"
#include "platform/convert.h"

#include <algorithm>
#include <string>

namespace tl {

namespace {

// The push order is the order the loader applies pictures, so moving a call changes the load
// sequence.
std::vector<SkinPicture> BuildPictures() {
    std::vector<SkinPicture> p;
    p.reserve(144);
    const char* none = ""; // the element is emptied
    auto addName = [&](const char* element, const char* file) {
        const QString name = QString::fromLatin1(element);
        // Only "Form" bypasses the Ctl lookup and stands for the window background.
        p.push_back({name, name == u"Form" ? kWindowBackground : Ctl(element), QString::fromLatin1(file)});
    };
    // Each digit its own picture, the blank image emptied.
    auto cell = [&](Cell id) {
        const DigitCell& c = CellOf(id);
        // Large digits use "\3.gif" for digit 3, and small ones use "\3s.gif".
        const QString pattern =
            c.picture == DigitPicture::Large ? QStringLiteral("\\%1.gif") : QStringLiteral("\\%1s.gif");
        for (int d = c.from; d <= c.to; ++d)
            p.push_back({QString::fromStdString(CellMemberName(c, d)), CellControl(id, d), pattern.arg(d)});
        // The blank member gets an empty file, which the loader applies as an emptied picture.
        if (c.blank != CellBlank::None)
            p.push_back({QString::fromStdString(CellMemberName(c, kBlankMember)), CellControl(id, kBlankMember),
                         QString::fromLatin1(none)});
    };

    addName("Form", "\\base.gif");
    addName("imgLCD", "\\lcd.gif");
    addName("imgAlarmButP", "\\alarmbuttonp.gif");
    addName("imgAlarmBut", "\\alarmbutton.gif");
    addName("imgLight", "\\alarmon.gif");
    addName("imgLight_Off", "\\alarmoff.gif");
    // The exit button wears the options button's pictures; the three small buttons share one pair.
    addName("imgOptBut", "\\OptionButton.gif");
    addName("imgOptButP", "\\OptionButtonp.gif");
    addName("imgExitBut", "\\OptionButton.gif");
    addName("imgExitButP", "\\OptionButtonp.gif");
    for (const char* button : {"imgMontBut", "imgDateBut", "imgYearBut"}) {
        addName(button, "\\but.gif");
        // "imgMontBut" becomes "imgMontButP". The temporary string lives until addName has copied
        // it into a QString.
        addName((std::string(button) + 'P').c_str(), "\\butp.gif");
    }
    addName("imgAM", "\\am.gif");
    addName("imgAM_Off", none);
    addName("imgPM", "\\pm.gif");
    addName("imgPM_Off", none);
    cell(Cell::DH1);
    cell(Cell::DH2);
    cell(Cell::DM1);
    cell(Cell::DM2);
    cell(Cell::DS1);
    cell(Cell::DS2);
    addName("imgDDot", "\\dot.gif");
    addName("imgDDot_Off", none);
    addName("imgDDot2", "\\dot.gif");
    addName("imgDDot2_Off", none);
    cell(Cell::DMT1);
    cell(Cell::DMT2);
    cell(Cell::DDT1);
    cell(Cell::DDT2);
    // The weekdays load from Saturday; each wears its tag's lower-case file ("\sat.gif").
    for (int i = 0; i < 7; ++i) {
        // i = 0 gives day 6, then i = 1 to 6 give days 0 to 5.
        const int day = (i + 6) % 7;
        const QString tag = QString::fromLatin1(kWeekdayTags[static_cast<size_t>(day)]);
        p.push_back({QString::fromStdString(WeekdayControlName(day)), WeekdayControl(day),
                     u'\\' + tag.toLower() + QStringLiteral(".gif")});
    }
    cell(Cell::DY1);
    cell(Cell::DY2);
    cell(Cell::DY3);
    cell(Cell::DY4);
    return p;
}

// Reads three characters from start. For "255 128 000", start 4 gives "128", and -5 clamps to 0.
std::optional<int> ColourField(const QString& line, qsizetype start) {
    // mid() past the end gives an empty field, which does not convert.
    const auto v = TextToInt16(line.mid(start, 3));
    if (!v) return std::nullopt;
    // Out-of-range values are clamped rather than refused: our choice, so a skin that says 300 still loads.
    return std::clamp<int>(*v, 0, 255);
}

} // namespace

const std::vector<SkinPicture>& SkinPictures() {
    // Built on first call only; the language makes this initialisation thread-safe.
    static const std::vector<SkinPicture> pictures = BuildPictures();
    return pictures;
}

const std::vector<QString>& SkinFiles() {
    static const std::vector<QString> files = [] {
        std::vector<QString> f;
        for (const SkinPicture& p : SkinPictures())
            if (!p.file.isEmpty() && std::find(f.begin(), f.end(), p.file) == f.end()) f.push_back(p.file);
        return f;
    }();
    return files;
}

std::optional<QColor> ParseSkinColour(const QString& firstLine) {
    // The separators at positions 3 and 7 are never checked, so any character there is accepted.
    const auto red = ColourField(firstLine, 0);
    const auto green = ColourField(firstLine, 4);
    const auto blue = ColourField(firstLine, 8);
    if (!red || !green || !blue) return std::nullopt;
    return QColor(*red, *green, *blue);
}

QString SkinDescription(const QString& firstLine) {
    // For "000 000 255 Blue LCD", the first 12 characters are the fields, leaving "Blue LCD".
    return firstLine.size() > 12 ? firstLine.mid(12) : QString();
}

} // namespace tl
