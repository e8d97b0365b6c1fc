#include "skins/skin_info.h"

#include "face/main_controls.h"
#include "platform/convert.h"

#include <algorithm>
#include <string>

namespace tl {

namespace {

std::vector<SkinPicture> BuildPictures() {
    std::vector<SkinPicture> p;
    p.reserve(144);
    auto add = [&](const QString& element, const QString& file) {
        const int control = element == u"Form" ? kWindowBackground : Ctl(element.toStdString());
        p.push_back({element, control, file});
    };
    auto addName = [&](const char* element, const char* file) {
        add(QString::fromLatin1(element), QString::fromLatin1(file));
    };
    auto large = [&](const QString& prefix, int from, int to) {
        for (int d = from; d <= to; ++d)
            add(prefix + u'_' + QString::number(d), QStringLiteral("\\%1.gif").arg(d));
    };
    auto small = [&](const QString& prefix, int from, int to) {
        for (int d = from; d <= to; ++d)
            add(prefix + u'_' + QString::number(d), QStringLiteral("\\%1s.gif").arg(d));
    };
    const char* none = "";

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
        add(QString::fromLatin1(button), QStringLiteral("\\but.gif"));
        add(QString::fromLatin1(button) + u'P', QStringLiteral("\\butp.gif"));
    }
    addName("imgAM", "\\am.gif");
    addName("imgAM_Off", none);
    addName("imgPM", "\\pm.gif");
    addName("imgPM_Off", none);
    large(QStringLiteral("imgDH1"), 0, 2);
    addName("imgDH1_Off", none);
    large(QStringLiteral("imgDH2"), 0, 9);
    addName("imgDH2_Off", none);
    large(QStringLiteral("imgDM1"), 0, 5);
    large(QStringLiteral("imgDM2"), 0, 9);
    large(QStringLiteral("imgDS1"), 0, 5);
    large(QStringLiteral("imgDS2"), 0, 9);
    addName("imgDDot", "\\dot.gif");
    addName("imgDDot_Off", none);
    addName("imgDDot2", "\\dot.gif");
    addName("imgDDot2_Off", none);
    small(QStringLiteral("imgDMT1"), 1, 1);
    addName("imgDMT1_Off", none);
    small(QStringLiteral("imgDMT2"), 0, 9);
    small(QStringLiteral("imgDDT1"), 1, 3);
    addName("imgDDT1_Off", none);
    small(QStringLiteral("imgDDT2"), 0, 9);
    for (const char* day : {"SAT", "SUN", "MON", "TUE", "WED", "THU", "FRI"})
        add(QStringLiteral("imgDD_") + QString::fromLatin1(day),
            QStringLiteral("\\%1.gif").arg(QString::fromLatin1(day).toLower()));
    small(QStringLiteral("imgDY1"), 0, 9);
    small(QStringLiteral("imgDY2"), 0, 9);
    small(QStringLiteral("imgDY3"), 0, 9);
    small(QStringLiteral("imgDY4"), 0, 9);
    return p;
}

std::optional<int> ColourField(const QString& line, qsizetype start) {
    // mid() past the end gives an empty field, which does not convert.
    const auto v = TextToInt16(line.mid(start, 3));
    if (!v) return std::nullopt;
    // Out-of-range values are clamped rather than refused: our choice, so a skin that says 300 still loads.
    return std::clamp<int>(*v, 0, 255);
}

} // namespace

const std::vector<SkinPicture>& SkinPictures() {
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
    const auto red = ColourField(firstLine, 0);
    const auto green = ColourField(firstLine, 4);
    const auto blue = ColourField(firstLine, 8);
    if (!red || !green || !blue) return std::nullopt;
    return QColor(*red, *green, *blue);
}

QString SkinDescription(const QString& firstLine) {
    return firstLine.size() > 12 ? firstLine.mid(12) : QString();
}

} // namespace tl
