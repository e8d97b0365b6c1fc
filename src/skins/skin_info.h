#pragma once
// The pure rules of a skin: which file dresses which element of the main window, in which order, and how the first
// line of a skin's info.txt reads. No file or widget is touched here; a bad info line answers nullopt or empty text.

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace tl {

// Stands for the main window's own background in place of a control index.
inline constexpr int kWindowBackground = -1;

struct SkinPicture {
    QString element; // control name, or "Form" for the window background
    int control;     // index into MainControls(), or kWindowBackground
    QString file;    // backslash literal below the skin folder ("\0.gif"); empty: the element is emptied
};

// The 144 assignments of one skin load, in the order they are made.
const std::vector<SkinPicture>& SkinPictures();

// The distinct file literals of SkinPictures(), in order of first use (40 files).
const std::vector<QString>& SkinFiles();

inline const QString kSkinInfoFile = QStringLiteral("\\info.txt");

// Status text colour from positions 1-3, 5-7 and 9-11 of the first line; nullopt when a field is empty or is not a
// number that fits 16 bits.
std::optional<QColor> ParseSkinColour(const QString& firstLine);

// Characters 13 to the end of the first line; empty when the line is 12 characters or shorter.
QString SkinDescription(const QString& firstLine);

} // namespace tl
