#include "skins/skin_loader.h"

#include "face/app.h"
#include "face/face_painter.h"
#include "platform/paths.h"
#include "skins/skin_info.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <algorithm>

namespace tl {

namespace {

void CloseSplash(App& app) {
    if (app.closeSplash) app.closeSplash();
}

// The box a picture of the load is scaled to; empty for the background, which keeps its own size.
QSize BoxFor(const SkinPicture& p) {
    return p.control == kWindowBackground ? QSize() : ControlBox(p.control).size();
}

// The pictures of one load by file and box: a file used by several elements is looked up again at each use (so it
// fails at its first use), but decoded once while it stays the same file, and the elements share one scaled copy.
class LoadCache {
public:
    LoadedSkinPicture Load(const QString& folder, const SkinPicture& p, qreal dpr) {
        const QSize box = BoxFor(p);
        QString path = ResolveNoCase(JoinPath(folder, p.file));
        if (dpr > 1) {
            const QString twoX = ResolveNoCase(JoinPath(folder, TwoXLiteral(p.file)));
            if (QFileInfo::exists(twoX)) path = twoX;
        }
        const QFileInfo info(path);
        const Key key{p.file, box};
        const auto known = m_done.constFind(key);
        if (known != m_done.cend() && info.isFile() && info.lastModified() == known->modified &&
            info.size() == known->size && QFileInfo(known->loaded.path) == info)
            return known->loaded;
        LoadedSkinPicture loaded = LoadSkinPicture(folder, p.file, box, dpr);
        if (loaded.problem == SkinFileProblem::None) {
            const QFileInfo used(loaded.path);
            m_done.insert(key, Done{used.lastModified(), used.size(), loaded});
        }
        return loaded;
    }

private:
    using Key = std::pair<QString, QSize>;
    struct Done {
        QDateTime modified;
        qint64 size;
        LoadedSkinPicture loaded;
    };
    QHash<Key, Done> m_done;
};

// The skin in ThemePath onto the main window, then the status colour; false at the first file that fails.
bool ApplySkin(App& app) {
    ISkinTarget& target = app.skinTarget();
    const QString& folder = app.settings.ThemePath;
    if (!LoadSkinPictures(folder, target)) return false;
    const auto colour = ReadSkinColour(folder);
    if (!colour) return false;
    target.SetStatusColor(*colour);
    return true;
}

// Skips a run of GIF data sub-blocks; false when the file ends inside them.
bool SkipSubBlocks(QByteArrayView b, qsizetype& at) {
    for (;;) {
        if (at >= b.size()) return false;
        const auto n = static_cast<unsigned char>(b[at++]);
        if (n == 0) return true;
        at += n;
        if (at > b.size()) return false;
    }
}

// False when a GIF ends inside its header, a colour table, an image descriptor or a block of picture data: the
// decoder would show such a picture garbled rather than fail. A file that merely lacks its trailer is complete.
bool GifComplete(QByteArrayView b) {
    if (b.size() < 13) return false;
    qsizetype at = 13;
    const auto screen = static_cast<unsigned char>(b[10]);
    if (screen & 0x80) at += 3 * (qsizetype(1) << ((screen & 7) + 1));
    bool image = false;
    while (at < b.size()) {
        const char c = b[at++];
        if (c == 0x3B) return image; // trailer
        if (c == 0x21) {             // extension: label, then sub-blocks
            if (++at > b.size() || !SkipSubBlocks(b, at)) return false;
        } else if (c == 0x2C) { // image: descriptor, local colour table, LZW code size, sub-blocks
            if (at + 9 > b.size()) return false;
            const auto flags = static_cast<unsigned char>(b[at + 8]);
            at += 9;
            if (flags & 0x80) at += 3 * (qsizetype(1) << ((flags & 7) + 1));
            if (++at > b.size() || !SkipSubBlocks(b, at)) return false;
            image = true;
        } else {
            return image; // bytes after the pictures are not ours to judge
        }
    }
    return image;
}

SkinFileProblem FromReadError(FileReadError e) {
    switch (e) {
    case FileReadError::None:
        return SkinFileProblem::None;
    case FileReadError::Missing:
        return SkinFileProblem::Missing;
    case FileReadError::NotRegular:
        return SkinFileProblem::NotRegular;
    case FileReadError::Unreadable:
        return SkinFileProblem::Unreadable;
    case FileReadError::TooLarge:
        return SkinFileProblem::TooLarge;
    }
    return SkinFileProblem::Unreadable;
}

QString FileName(const QString& literal) {
    QString name = literal;
    while (name.startsWith(u'\\'))
        name.remove(0, 1);
    return name;
}

} // namespace

void ReportNoSkin(App& app) {
    CloseSplash(app);
    app.messages.Show(QStringLiteral("No skin could be found in skin folder.\r\n"
                                     "Copy one or more to fix this problem.\r\n"
                                     "This program will terminate."),
                      MsgIcon::Critical, QStringLiteral("No skin to set"));
}

QString SkinsFolder(const QString& programFolder) {
    return ResolveNoCase(JoinPath(programFolder, QStringLiteral("\\Skins")));
}

QString ProblemText(SkinFileProblem problem) {
    switch (problem) {
    case SkinFileProblem::None:
        return QStringLiteral("fine");
    case SkinFileProblem::Missing:
        return QStringLiteral("missing");
    case SkinFileProblem::NotRegular:
        return QStringLiteral("not a regular file");
    case SkinFileProblem::Unreadable:
        return QStringLiteral("cannot be read");
    case SkinFileProblem::NotPicture:
        return QStringLiteral("not a picture");
    case SkinFileProblem::TooLarge:
        return QStringLiteral("too large (more than %1 pixels decoded or %2 bytes on disk)")
            .arg(kMaxSkinPicturePixels)
            .arg(kMaxSkinFileBytes);
    case SkinFileProblem::Truncated:
        return QStringLiteral("cut short (truncated)");
    }
    return {};
}

QString TwoXLiteral(const QString& literal) {
    const qsizetype dot = literal.lastIndexOf(u'.');
    return dot < 0 ? literal + QStringLiteral("@2x") : literal.left(dot) + QStringLiteral("@2x") + literal.mid(dot);
}

LoadedSkinPicture LoadSkinPicture(const QString& folder, const QString& literal, QSize box, qreal dpr) {
    LoadedSkinPicture out;
    const QString named = ResolveNoCase(JoinPath(folder, literal));
    out.path = named;
    int factor = 1;
    if (dpr > 1) {
        const QString twoX = ResolveNoCase(JoinPath(folder, TwoXLiteral(literal)));
        if (QFileInfo::exists(twoX) || QFileInfo(twoX).isSymLink()) {
            // The named file stays required, so a skin loads or fails alike on every screen.
            const QFileInfo info(named);
            if (!info.exists()) {
                out.problem = SkinFileProblem::Missing;
                return out;
            }
            if (!info.isFile()) {
                out.problem = SkinFileProblem::NotRegular;
                return out;
            }
            out.path = twoX;
            factor = 2;
        }
    }
    // Read whole before decoding: a FIFO or device is refused before it is opened, and the size is bounded.
    const FileRead file = ReadRegularFile(out.path, kMaxSkinFileBytes);
    if (file.error != FileReadError::None) {
        out.problem = FromReadError(file.error);
        return out;
    }
    if (file.bytes.startsWith("GIF8") && !GifComplete(file.bytes)) {
        out.problem = SkinFileProblem::Truncated;
        return out;
    }
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(static_cast<int>(kMaxSkinPicturePixels * 4 / (1024 * 1024) + 1));
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty()) {
        out.problem = SkinFileProblem::NotPicture;
        return out;
    }
    if (qint64(size.width()) * size.height() > kMaxSkinPicturePixels) {
        out.problem = SkinFileProblem::TooLarge;
        return out;
    }
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        out.problem = SkinFileProblem::NotPicture;
        return out;
    }
    const QSize logical = box.isEmpty() ? (decoded.size() / factor).expandedTo(QSize(1, 1)) : box;
    out.picture = ScaleToBox(decoded, logical, dpr);
    return out;
}

bool LoadSkinPictures(const QString& folder, ISkinTarget& target) {
    // Each picture goes onto its element as soon as it is loaded, so a failure midway leaves the earlier ones in place.
    LoadCache cache;
    const qreal dpr = target.PicturePixelRatio();
    for (const SkinPicture& p : SkinPictures()) {
        QImage picture;
        if (!p.file.isEmpty()) {
            LoadedSkinPicture loaded = cache.Load(folder, p, dpr);
            if (loaded.problem != SkinFileProblem::None) return false;
            picture = std::move(loaded.picture);
        }
        if (p.control == kWindowBackground)
            target.SetBackgroundPicture(picture);
        else
            target.SetPicture(p.control, picture);
    }
    return true;
}

std::optional<QColor> ReadSkinColour(const QString& folder) {
    const auto line = ReadFirstLine(ResolveNoCase(JoinPath(folder, kSkinInfoFile)));
    return line ? ParseSkinColour(*line) : std::nullopt;
}

std::vector<SkinProblem> CheckSkin(const QString& folder) {
    std::vector<SkinProblem> problems;
    for (const QString& file : SkinFiles()) {
        const auto& pictures = SkinPictures();
        const SkinPicture& first =
            *std::find_if(pictures.begin(), pictures.end(), [&](const SkinPicture& p) { return p.file == file; });
        const LoadedSkinPicture one = LoadSkinPicture(folder, file, BoxFor(first), 1.0);
        if (one.problem != SkinFileProblem::None) problems.push_back({FileName(file), ProblemText(one.problem)});
        const QString twoXPath = ResolveNoCase(JoinPath(folder, TwoXLiteral(file)));
        if (one.problem == SkinFileProblem::None && (QFileInfo::exists(twoXPath) || QFileInfo(twoXPath).isSymLink())) {
            const LoadedSkinPicture two = LoadSkinPicture(folder, file, BoxFor(first), 2.0);
            if (two.problem != SkinFileProblem::None)
                problems.push_back({FileName(TwoXLiteral(file)), ProblemText(two.problem)});
        }
    }
    const QString infoName = FileName(kSkinInfoFile);
    const QString infoPath = ResolveNoCase(JoinPath(folder, kSkinInfoFile));
    const QFileInfo info(infoPath);
    if (!info.exists()) {
        problems.push_back({infoName, ProblemText(SkinFileProblem::Missing)});
    } else if (!info.isFile()) {
        problems.push_back({infoName, ProblemText(SkinFileProblem::NotRegular)});
    } else if (const auto line = ReadFirstLine(infoPath); !line) {
        problems.push_back({infoName, ProblemText(SkinFileProblem::Unreadable)});
    } else if (line->isEmpty()) {
        problems.push_back({infoName, QStringLiteral("the first line is empty")});
    } else if (!ParseSkinColour(*line)) {
        problems.push_back({infoName, QStringLiteral("the status colour (characters 1-3, 5-7 and 9-11 of the first "
                                                     "line) is not three numbers: \"%1\"")
                                          .arg(line->left(11))});
    }
    return problems;
}

SkinOutcome ApplySkinElseDefault(App& app) {
    const QString fallback = SkinsFolder(app.programFolder) + u'/' + kDefaultSkinName;
    for (const bool isFallback : {false, true}) {
        const bool applied = ApplySkin(app);
        CloseSplash(app); // before any message, which it would hide
        if (applied) return isFallback ? SkinOutcome::FellBack : SkinOutcome::Applied;
        if (isFallback) break; // the default skin failed too: falling back again would loop
        // The odd spellings are the program's own and users may know them; they stay.
        app.messages.Show(QStringLiteral("Error loading skin: \r\n\r\n") + app.settings.ThemePath +
                              QStringLiteral(".\r\n\r\nPlase check sking files.\r\nNow loading default skin."),
                          MsgIcon::Information, QStringLiteral("Error Loading Sking"));
        // Only the path changes: the chooser's selection and ThemeNo still name the broken skin.
        app.settings.ThemePath = fallback;
    }
    ReportNoSkin(app);
    return SkinOutcome::NoSkin;
}

} // namespace tl
