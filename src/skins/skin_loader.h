#pragma once
// Dresses the main window in the skin in Settings.ThemePath. A skin that cannot be loaded (a picture missing, empty,
// truncated or not a picture; info.txt missing or its colour unreadable) is reported and replaced by the default skin;
// when the default fails too, the user is told and the caller ends the program. Which skin is current is the
// chooser's business (skins/frm_chose_skin.h); nothing here asks it.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace tl {

struct App;
class ISkinTarget;

// Bounds on one picture file, so that a skin cannot freeze or exhaust the machine: at most this many pixels once
// decoded (2048 x 2048, 16 MB; checked from the header before decoding) and at most this many bytes on disk.
inline constexpr qint64 kMaxSkinPicturePixels = 2048LL * 2048;
inline constexpr qint64 kMaxSkinFileBytes = 16LL * 1024 * 1024;

enum class SkinFileProblem { None, Missing, NotRegular, Unreadable, NotPicture, TooLarge, Truncated };

// "missing", "not a regular file", ...: for the skin tool's list.
QString ProblemText(SkinFileProblem problem);

struct LoadedSkinPicture {
    QImage picture; // scaled to its box at the ratio asked for; null on a problem
    SkinFileProblem problem = SkinFileProblem::None;
    QString path; // the file read (its 2x picture where one was used)
};

// The 2x picture's literal: "\0.gif" -> "\0@2x.gif".
QString TwoXLiteral(const QString& literal);

// One picture of a skin: `literal` below `folder` (any letter case), its "name@2x.gif" instead where dpr is above 1
// and that file exists (the named file must still be there). A picture is read whole only when it is a regular file
// within the bounds, decoded only when its header is within them, refused when cut short, and then scaled at once to
// `box` at dpr; an empty box keeps the picture's own size (half of it for a 2x picture), as for the background.
LoadedSkinPicture LoadSkinPicture(const QString& folder, const QString& literal, QSize box, qreal dpr);

// Every picture of the skin in `folder` onto target, in the loader's order and at the target's ratio, without
// messages or fallback; false at the first picture that fails. For a change of the screen's pixel ratio.
bool LoadSkinPictures(const QString& folder, ISkinTarget& target);

// The status text colour from the skin's info.txt; nullopt when it is missing, unreadable or its colour is not.
std::optional<QColor> ReadSkinColour(const QString& folder);

struct SkinProblem {
    QString file;    // "base.gif", "base@2x.gif", "info.txt"
    QString problem; // what is wrong with it
};

// Everything that keeps the skin in `folder` from loading, in the loader's order: each picture file (and its 2x
// picture where there is one) at its first use, then info.txt. Empty for a skin that loads.
std::vector<SkinProblem> CheckSkin(const QString& folder);

// The default skin, the fallback for a skin that fails to load.
inline const QString kDefaultSkinName = QStringLiteral("Digital Age");

enum class SkinOutcome {
    Applied,  // the skin in ThemePath
    FellBack, // it failed and was reported; the default skin is applied and ThemePath names it
    NoSkin,   // no skin could be applied and the user was told: the caller ends the program (kNoSkinExitStatus)
};

inline constexpr int kNoSkinExitStatus = 1;

// Applies the skin in Settings.ThemePath, else (reported, ThemePath changed) the default skin; one try of each, so a
// broken default skin cannot loop. Closes the splash window after each try, before any message.
SkinOutcome ApplySkinElseDefault(App& app);

// Closes the splash window and tells the user that no skin can be set; the caller ends the program.
void ReportNoSkin(App& app);

// Program folder + "/Skins", in the letter case the folder has on disk ("skins" is found too).
QString SkinsFolder(const QString& programFolder);

} // namespace tl
