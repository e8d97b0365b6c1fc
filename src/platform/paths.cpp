/*
 * Turns the clock's backslash names into real paths under the executable's folder, and reads files
 * found there. The folder is worked out once and cached. Paths that miss are repaired by walking
 * each component on disk and matching it regardless of case. Whole-file reads check the file type
 * before the open and again on the open descriptor, so anything but a regular file is refused.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {

QString ProgramFolder() {
    // Runs only on the first call. canonicalFilePath is empty when the path cannot be resolved,
    // and then the unresolved path's folder is used.
    static const QString folder = [] {
        const QString exe = QCoreApplication::applicationFilePath();
        const QString real = QFileInfo(exe).canonicalFilePath();
        return QFileInfo(real.isEmpty() ? exe : real).absolutePath();
    }();
    return folder;
}

QString JoinPath(const QString& folder, const QString& literal) {
    QString tail = literal;
    tail.replace(u'\\', u'/');
    // Only one slash is dropped, so ("/opt/t/", "\wave") gives "/opt/t/wave" and not a doubled
    // separator.
    if (folder.endsWith(u'/') && tail.startsWith(u'/')) tail.remove(0, 1);
    return folder + tail;
}

QString ResolveNoCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // current is the folder walked on disk. built is the answer; it starts empty for an absolute
    // path so that each component adds its own slash: "/OPT/T" over /opt/t builds "/opt" and then
    // "/opt/t".
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString built = absolute ? QStringLiteral("") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString exact = QDir(current).filePath(part);
        QString chosen;
        if (QFileInfo::exists(exact)) {
            chosen = part;
        } else {
            // The entries come sorted by name, so when several differ only in case, the first one
            // in that order wins.
            const QStringList entries = QDir(current).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = e;
                    break;
                }
            }
            // A component with no match at all ends the walk, and the path comes back as given.
            if (chosen.isEmpty()) return path;
        }
        current = QDir(current).filePath(chosen);
        built += (built.isEmpty() && !absolute) ? chosen : QStringLiteral("/") + chosen;
    }
    if (path.endsWith(u'/')) built += u'/';
    return built;
}

QStringList SubFolders(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return {};
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink() && e.canonicalFilePath().isEmpty()) continue; // broken link or loop
        names << e.fileName();
    }
    // Case-insensitive order first, with exact order to break ties: "b", "B", "a" sort as "a",
    // "B", "b".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::optional<QString> ReadFirstLine(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes;
    char buf[4096];
    while (bytes.size() < 65536) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n <= 0) break;
        const qsizetype nl = QByteArrayView(buf, n).indexOf('\n');
        const qsizetype cr = QByteArrayView(buf, n).indexOf('\r');
        qsizetype cut = -1;
        // The earlier of CR and LF ends the line, so "abc\r\ndef" gives "abc", and a lone CR also
        // counts as a break.
        if (nl >= 0 && cr >= 0)
            cut = std::min(nl, cr);
        else
            cut = nl >= 0 ? nl : cr;
        if (cut >= 0) {
            bytes.append(buf, cut);
            break;
        }
        bytes.append(buf, n);
    }
    // A whole 4 KiB chunk can push the total past 64 KiB, hence this cut.
    if (bytes.size() > 65536) bytes.truncate(65536);
    return QString::fromUtf8(bytes);
}

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // This first stat refuses anything that is not a regular file, or is oversized, before any
    // open. ENOENT is the only error reported as Missing.
    if (::stat(name.constData(), &st) != 0)
        return {{}, errno == ENOENT ? FileReadError::Missing : FileReadError::Unreadable};
    if (!S_ISREG(st.st_mode)) return {{}, FileReadError::NotRegular};
    if (st.st_size > maxBytes) return {{}, FileReadError::TooLarge};
    // Non-blocking, and checked again once open: the path may have been swapped for a FIFO since the stat.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {{}, errno == ENOENT ? FileReadError::Missing : FileReadError::Unreadable};
    FileRead result;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = FileReadError::NotRegular;
    } else if (st.st_size > maxBytes) {
        result.error = FileReadError::TooLarge;
    } else {
        result.bytes.resize(static_cast<qsizetype>(st.st_size));
        qsizetype got = 0;
        while (got < result.bytes.size()) {
            const ssize_t n = ::read(fd, result.bytes.data() + got, static_cast<size_t>(result.bytes.size() - got));
            // A read interrupted by a signal is retried. End of file or any other error ends the
            // loop.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        // A file that shrank meanwhile is read as far as it goes; one that cannot be read at all fails.
        if (got < result.bytes.size()) result.bytes.truncate(got);
        if (got == 0 && st.st_size > 0) result.error = FileReadError::Unreadable;
    }
    ::close(fd);
    if (result.error != FileReadError::None) result.bytes.clear();
    return result;
}

} // namespace tl
