#pragma once
// Dresses the main window in the skin that the skin chooser has selected (Settings.ThemePath). A skin that cannot be
// loaded (a picture missing, empty, truncated or not a picture; info.txt missing or its colour unreadable) is
// reported and replaced by the default skin; when the default fails too, or no skin exists at all, the user is told
// and the program ends.

#include <QImage>
#include <QString>

namespace tl {

struct App;

// The default skin, the fallback for a skin that fails to load.
inline const QString kDefaultSkinName = QStringLiteral("Digital Age");

// Applies the chooser's selected skin, selecting the second entry first when nothing is selected. Creates the chooser
// (hidden) when it does not exist, which applies a skin from inside this call. Stops at once after app.process ended.
void SetThemeElse(App& app);

// Program folder + "/Skins", in the letter case the folder has on disk ("skins" is found too).
QString SkinsFolder(const QString& programFolder);

// One picture of a skin; a null image when the file is missing, unreadable, empty, truncated or not a picture.
QImage LoadSkinPicture(const QString& path);

} // namespace tl
