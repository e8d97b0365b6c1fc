#include "skins/skin_loader.h"

#include "face/app.h"
#include "platform/paths.h"
#include "skins/frm_chose_skin.h"
#include "skins/skin_info.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPointer>

namespace tl {

namespace {

// Fallbacks to the default skin now in progress. A failure while one runs means the default skin itself is broken:
// falling back again would loop for ever. Nested calls without a failure are normal (the chooser's handler calls in),
// so this counts fallbacks, not nesting.
int g_fallbacksInProgress = 0;

class FallbackScope {
public:
    FallbackScope() { ++g_fallbacksInProgress; }
    ~FallbackScope() { --g_fallbacksInProgress; }
    FallbackScope(const FallbackScope&) = delete;
    FallbackScope& operator=(const FallbackScope&) = delete;
};

enum class Outcome { Applied, Failed, Ended };

void CloseSplash(App& app) {
    if (app.closeSplash) app.closeSplash();
}

// Each picture goes onto its element as soon as it is loaded, so a failure midway leaves the earlier ones in place.
// ThemePath is read afresh for every file, as creating the main window (the first assignment) may change it.
// A file used by several elements is looked up again at each use, so it fails at its first use; its pictures are
// decoded once a load while it stays the same file, and the elements share one copy of the pixels.
Outcome ApplySkin(App& app) {
    struct Decoded {
        QDateTime modified;
        qint64 size;
        QImage picture;
    };
    QHash<QString, Decoded> decoded;
    for (const SkinPicture& p : SkinPictures()) {
        QImage picture;
        if (!p.file.isEmpty()) {
            const QString path = ResolveNoCase(JoinPath(app.settings.ThemePath, p.file));
            const QFileInfo info(path);
            const auto known = decoded.constFind(path);
            if (known != decoded.cend() && info.isFile() && info.lastModified() == known->modified &&
                info.size() == known->size) {
                picture = known->picture;
            } else {
                picture = LoadSkinPicture(path);
                if (picture.isNull()) return Outcome::Failed;
                decoded.insert(path, Decoded{info.lastModified(), info.size(), picture});
            }
        }
        ISkinTarget& target = app.skinTarget();
        if (app.process.Ended()) return Outcome::Ended;
        if (p.control == kWindowBackground)
            target.SetBackgroundPicture(picture);
        else
            target.SetPicture(p.control, picture);
    }
    const auto line = ReadFirstLine(ResolveNoCase(JoinPath(app.settings.ThemePath, kSkinInfoFile)));
    if (!line) return Outcome::Failed;
    const auto colour = ParseSkinColour(*line);
    if (!colour) return Outcome::Failed;
    app.skinTarget().SetStatusColor(*colour);
    return app.process.Ended() ? Outcome::Ended : Outcome::Applied;
}

void EndForNoSkin(App& app) {
    CloseSplash(app);
    app.messages.Show(QStringLiteral("No skin could be found in skin folder.\r\n"
                                     "Copy one or more to fix this problem.\r\n"
                                     "This program will terminate."),
                      MsgIcon::Critical, QStringLiteral("No skin to set"));
    app.process.EndNow(1);
}

} // namespace

QString SkinsFolder(const QString& programFolder) {
    return ResolveNoCase(JoinPath(programFolder, QStringLiteral("\\Skins")));
}

QImage LoadSkinPicture(const QString& path) {
    QImageReader reader(path);
    return reader.read(); // null for every kind of failure
}

void SetThemeElse(App& app) {
    if (app.process.Ended()) return;
    // Touching may create the chooser, whose load selects ThemeNo and so applies a skin before we go on.
    QPointer<FrmChoseSkin> chooser = &FrmChoseSkin::Touch(app);
    if (app.process.Ended() || !chooser) return;

    if (!chooser->SelectedText().isEmpty()) {
        const Outcome outcome = ApplySkin(app);
        if (outcome == Outcome::Ended) return;
        CloseSplash(app);
        if (outcome == Outcome::Applied) return;
        if (g_fallbacksInProgress > 0) {
            // The default skin failed as well: its failure was already reported as the cause.
            EndForNoSkin(app);
            return;
        }
        // The odd spellings are the program's own and users may know them; they stay.
        app.messages.Show(QStringLiteral("Error loading skin: \r\n\r\n") + app.settings.ThemePath +
                              QStringLiteral(".\r\n\r\nPlase check sking files.\r\nNow loading default skin."),
                          MsgIcon::Information, QStringLiteral("Error Loading Sking"));
        if (app.process.Ended()) return;
        // Only the path changes: the chooser's selection and ThemeNo still name the broken skin.
        app.settings.ThemePath = SkinsFolder(app.programFolder) + u'/' + kDefaultSkinName;
        FallbackScope fallback;
        SetThemeElse(app);
        return;
    }

    // Nothing selected (first run, or ThemeNo past the end): take the second entry, which applies it at once.
    chooser->SetSelectedPosition(1);
    if (app.process.Ended() || !chooser) return;
    if (chooser->SelectedPosition() == 1) {
        SetThemeElse(app);
        if (app.process.Ended()) return;
        CloseSplash(app);
        return;
    }
    EndForNoSkin(app);
}

} // namespace tl
