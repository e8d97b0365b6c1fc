/*
 * Writes test skins to disk. WriteGif makes a one-colour GIF with giflib, and SkinFileColour picks
 * each file's colour from its position in SkinFiles and the seed. MakeSkin walks SkinFiles and
 * writes each picture, or the fault that options name for it, then the info file. A failed write
 * stops MakeSkin at once with false and keeps whatever was already written.
 */
#include "support/skin_factory.h"

#include "skins/skin_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gif_lib.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace tl::test {

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString PathOf(const QString& folder, const QString& literal) {
    QString tail = literal;
    // Literals start with a backslash, e.g. "\\fri.gif", which becomes "/fri.gif" appended to the
    // folder.
    tail.replace(u'\\', u'/');
    return folder + tail;
}

} // namespace

bool WriteGif(const QString& path, int width, int height, const QColor& colour) {
    int error = 0;
    // false lets giflib overwrite an existing file instead of refusing it.
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) return false;
    // Two palette entries (a palette's size must be a power of two); every pixel uses the first.
    const GifColorType colours[2] = {{static_cast<GifByteType>(colour.red()), static_cast<GifByteType>(colour.green()),
                                      static_cast<GifByteType>(colour.blue())},
                                     {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // Colour resolution 1 and background index 0 fit the two-entry palette; the image is not
    // interlaced and uses the global map.
    bool ok = map && EGifPutScreenDesc(gif, width, height, 1, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    // Every line is all zeros, palette index 0, the requested colour.
    std::vector<GifPixelType> line(static_cast<size_t>(width), 0);
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    GifFreeMapObject(map);
    // The file is closed even after a failed write, and a failed close fails the call.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    return ok;
}

QColor SkinFileColour(const QString& fileLiteral, int skinSeed) {
    const auto& files = SkinFiles();
    const auto it = std::find(files.begin(), files.end(), fileLiteral);
    // For example, index 2 with seed 1 gives (15, 60, 96).
    const int index = it == files.end() ? 63 : static_cast<int>(it - files.begin());
    // Red tells the file, green the skin, blue mixes both so no two colours meet by accident.
    return QColor(3 + index * 6, (20 + skinSeed * 40) % 256, (index * 3 + skinSeed * 90) % 256);
}

QByteArray SkinInfoLine(const QColor& status, const QString& description) {
    // Each channel is padded to three digits: (5, 60, 255) with "Blue" gives "005 060 255 Blue".
    return QStringLiteral("%1 %2 %3 %4")
        .arg(status.red(), 3, 10, QChar(u'0'))
        .arg(status.green(), 3, 10, QChar(u'0'))
        .arg(status.blue(), 3, 10, QChar(u'0'))
        .arg(description)
        .toUtf8();
}

bool MakeSkin(const QString& folder, const QColor& status, const QString& description, const SkinOptions& options) {
    if (!QDir().mkpath(folder)) return false;
    for (const QString& literal : SkinFiles()) {
        const QString path = PathOf(folder, literal);
        const auto fault = options.faults.find(literal);
        // A file with no fault gets a size x size picture in its own colour.
        if (fault == options.faults.end()) {
            if (!WriteGif(path, options.size, options.size, SkinFileColour(literal, options.seed))) return false;
            continue;
        }
        switch (fault->second) {
        case FileFault::Missing:
            break;
        case FileFault::Empty:
            if (!WriteBytes(path, {})) return false;
            break;
        case FileFault::Truncated: {
            if (!WriteGif(path, options.size, options.size, SkinFileColour(literal, options.seed))) return false;
            // Header (6), screen descriptor (7) and the two-entry palette (6) stay; the picture itself is gone.
            if (!QFile::resize(path, 19)) return false;
            break;
        }
        case FileFault::NotPicture:
            if (!WriteBytes(path, "This is not a picture.\n")) return false;
            break;
        case FileFault::HalfCut:
            if (!WriteGif(path, 200, 200, SkinFileColour(literal, options.seed))) return false;
            // Halving after a full write keeps the header and palette and cuts inside the picture
            // data.
            if (!QFile::resize(path, QFileInfo(path).size() / 2)) return false;
            break;
        case FileFault::Huge:
            if (!WriteGif(path, 5000, 5000, SkinFileColour(literal, options.seed))) return false;
            break;
        case FileFault::Fifo:
            // Opening a FIFO for reading blocks until a writer opens it.
            if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0) return false;
            break;
        case FileFault::Folder:
            if (!QDir().mkpath(path)) return false;
            break;
        }
    }
    if (options.omitInfo) return true;
    // infoContent is written byte for byte, line ending included; the generated line ends in CRLF.
    const QByteArray info = options.infoContent ? *options.infoContent : SkinInfoLine(status, description) + "\r\n";
    return WriteBytes(PathOf(folder, kSkinInfoFile), info);
}

} // namespace tl::test
