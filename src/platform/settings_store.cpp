#include "platform/settings_store.h"

#include "platform/convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace tl {

namespace {

struct Line {
    enum class Kind { Other, Section, Entry };
    Kind kind = Kind::Other;
    QByteArray raw; // as read (without its line break); rewritten only for entries that are written
    QString name;   // section name, or the entry's key
    QString value;  // the entry's decoded value
};

int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// A quoted value runs to its closing quote; anything after it is ignored. Without a closing quote the text is not
// a quoted value after all and is taken literally.
QString DecodeValue(QStringView text) {
    const QStringView t = TrimBlanks(text);
    if (t.isEmpty() || t[0] != u'"') return t.toString();
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'"') return out;
        if (c != u'\\' || i + 1 >= t.size()) {
            out += c;
            continue;
        }
        const QChar e = t[++i];
        switch (e.unicode()) {
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        case u'\\':
            out += u'\\';
            break;
        case u'"':
            out += u'"';
            break;
        case u'x':
            if (i + 2 < t.size() && HexDigit(t[i + 1]) >= 0 && HexDigit(t[i + 2]) >= 0) {
                out += QChar(HexDigit(t[i + 1]) * 16 + HexDigit(t[i + 2]));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            out += u'\\';
            out += e;
        }
    }
    return t.toString();
}

bool NeedsQuotes(const QString& v) {
    if (v.isEmpty()) return false;
    if (IsBlank(v.front()) || IsBlank(v.back()) || v.front() == u'"') return true;
    for (QChar c : v)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

QString EncodeValue(const QString& v) {
    if (!NeedsQuotes(v)) return v;
    QString out = QStringLiteral("\"");
    for (QChar c : v) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

Line ParseLine(const QByteArray& raw, bool first) {
    Line line;
    line.raw = raw;
    // An editor's UTF-8 signature before the first section header is no part of it.
    const QString text = QString::fromUtf8(first && raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw);
    const QStringView t = TrimBlanks(text);
    if (t.isEmpty() || t[0] == u';' || t[0] == u'#') return line;
    if (t[0] == u'[') {
        const qsizetype close = t.indexOf(u']');
        if (close < 0) return line;
        line.kind = Line::Kind::Section;
        line.name = TrimBlanks(t.mid(1, close - 1)).toString();
        return line;
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0) return line;
    const QStringView key = TrimBlanks(t.left(eq));
    if (key.isEmpty()) return line;
    line.kind = Line::Kind::Entry;
    line.name = key.toString();
    line.value = DecodeValue(t.mid(eq + 1));
    return line;
}

Line EntryLine(const QString& key, const QString& value) {
    Line line;
    line.kind = Line::Kind::Entry;
    line.name = key;
    line.value = value;
    line.raw = (key + u'=' + EncodeValue(value)).toUtf8();
    return line;
}

Line SectionLine(const QString& name) {
    Line line;
    line.kind = Line::Kind::Section;
    line.name = name;
    line.raw = (u'[' + name + u']').toUtf8();
    return line;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The clock's own settings take a few hundred bytes; a file far beyond that is not ours to parse (a 20 MB file of
// 400,000 lines cost 190 MB for the whole run) and is refused like a file that is not text.
constexpr qint64 kMaxFileBytes = 1 << 20;

// What the file looked like when it was read, to see whether it has changed since. Only a regular file exists here:
// a FIFO, device, socket or folder at the path (or where a link there points) is never opened.
struct Stamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return {};
    return {true, static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + static_cast<qint64>(st.st_mtim.tv_nsec)};
}

Stamp StampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return StampOf(st);
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not an ordinary file");
}

// Where a save may put the file: the path itself, or where its symbolic links lead, but only to a regular file, or
// to a name not taken yet in a folder the user owns. Anything else (a device such as /dev/null, a FIFO, a socket, a
// folder) would be replaced by a regular file by the rename that ends a save; the user put it there on purpose.
// The folder part of an absolute path, as the kernel will resolve it: no lexical clean-up of "..", which a link
// among the folders would make wrong.
QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool SaveTarget(const QString& path, QString* target, QString* why) {
    const QString leftAlone = QStringLiteral(", so nothing was saved and it is left as it is.");
    QString current = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        const QString shown =
            hop == 0 ? Native(path) : QStringLiteral("%1 points at %2, which").arg(Native(path), Native(current));
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0) {
            const int error = errno;
            if (error != ENOENT) {
                *why = QStringLiteral("%1 cannot be examined: %2")
                           .arg(Native(current), QString::fromLocal8Bit(std::strerror(error)));
                return false;
            }
            if (hop > 0) {
                const QString folder = FolderOf(current);
                struct stat fs {};
                if (::stat(QFile::encodeName(folder).constData(), &fs) != 0 || !S_ISDIR(fs.st_mode)) {
                    *why = QStringLiteral("%1 points at %2, in a folder that does not exist%3")
                               .arg(Native(path), Native(current), leftAlone);
                    return false;
                }
                if (fs.st_uid != ::geteuid()) {
                    *why = QStringLiteral("%1 points at %2, in the folder %3 that belongs to another user%4")
                               .arg(Native(path), Native(current), Native(folder), leftAlone);
                    return false;
                }
            }
            *target = current;
            return true;
        }
        if (S_ISREG(st.st_mode)) {
            *target = current;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            *why = QStringLiteral("%1 is %2, not a file%3").arg(shown, KindOf(st.st_mode), leftAlone);
            return false;
        }
        QByteArray buffer(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), buffer.data(), static_cast<size_t>(buffer.size()));
        if (n < 0 || n >= buffer.size()) {
            *why = QStringLiteral("The link %1 cannot be read%2").arg(Native(current), leftAlone);
            return false;
        }
        const QString to = QFile::decodeName(buffer.left(n));
        current = to.startsWith(u'/') ? to : FolderOf(current) + u'/' + to;
    }
    *why = QStringLiteral("%1 is a chain of too many symbolic links%2").arg(Native(path), leftAlone);
    return false;
}

// A save killed between writing its temporary file and renaming it leaves "<name>.XXXXXX" beside the file, six
// random ASCII letters. Ours, regular and older than a minute, such a file is no save in progress: one clock saves
// at a time and a save takes milliseconds. Six lower-case letters are spared: "Tempolite.conf.backup" is more likely
// a person's copy than one of ours (1 in 64 of ours is left for good).
void RemoveStaleTemporaries(const QString& target) {
    const QFileInfo info(target);
    const QRegularExpression ours(
        QStringLiteral("^%1\\.(?=[a-z]*[A-Z])[A-Za-z]{6}$").arg(QRegularExpression::escape(info.fileName())));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!ours.match(QFile::decodeName(entry->d_name)).hasMatch()) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime <= 60) continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Strict: a stray byte, a cut, overlong or surrogate sequence, or a UTF-16 byte-order mark is an error. An initial
// UTF-8 signature is an ordinary character here, so a file that starts with one is text like any other.
bool IsUtf8(const QByteArray& data) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(data);
    return !decoder.hasError();
}

// A write past the file-size limit (ulimit -f) would end the process with SIGXFSZ before a save could report
// anything; ignored, the write fails with EFBIG and the save reports it as for a full disk. Done once, and only
// where nobody chose a disposition of their own.
void LetOversizeWritesFail() {
#ifdef SIGXFSZ
    static const bool done = [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
#endif
}

} // namespace

struct SettingsStore::Document {
    std::vector<Line> lines;
    Stamp stamp;
    bool loaded = false;
    bool dirty = false;
    // Why a save must leave the file as it is, empty when it may be replaced. A file that is not UTF-8 text (UTF-16,
    // a legacy code page, binary) or is far too large for settings gives no keys and is never written over: rewriting
    // it line by line would mangle it, and replacing it would lose what the user keeps there.
    QString keepAsItIs;

    void Load(const QString& path) {
        lines.clear();
        dirty = false;
        loaded = true;
        keepAsItIs.clear();
        stamp = {};
        // Only a regular file is opened (opening a device can act on it), and without blocking, so that a FIFO put
        // there between the look and the open cannot hold the start either.
        const QByteArray name = QFile::encodeName(path);
        struct stat before {};
        if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return;
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return;
        }
        stamp = StampOf(st);
        QFile f;
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return;
        }
        const auto tooLarge = [&] {
            keepAsItIs = QStringLiteral("The file there is larger than 1 MiB, far more than the clock's settings "
                                        "take, so it was not read and is left as it is. Move it away, or shorten "
                                        "it, for the clock to save its settings there.");
        };
        if (st.st_size > kMaxFileBytes) return tooLarge();
        const QByteArray data = f.read(kMaxFileBytes + 1); // it may have grown since
        if (data.size() > kMaxFileBytes) return tooLarge();
        if (!IsUtf8(data)) {
            keepAsItIs = QStringLiteral("The file there is not UTF-8 text, so it was not read and is left as it is. "
                                        "Save it as UTF-8 text, or move it away, for the clock to save its settings "
                                        "there.");
            return;
        }
        qsizetype start = 0;
        while (start < data.size()) {
            qsizetype end = start;
            while (end < data.size() && data[end] != '\n' && data[end] != '\r')
                ++end;
            lines.push_back(ParseLine(data.mid(start, end - start), start == 0));
            if (end + 1 < data.size() && data[end] == '\r' && data[end + 1] == '\n') ++end;
            start = end + 1;
        }
    }

    // Calls fn with the index of every entry for the key, in any block of the section, in file order.
    template <class Fn> void ForEachEntry(const QString& section, const QString& key, Fn&& fn) {
        bool inSection = section.isEmpty(); // keys before any section header belong to the unnamed one
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (l.kind == Line::Kind::Section)
                inSection = Same(l.name, section);
            else if (inSection && l.kind == Line::Kind::Entry && Same(l.name, key))
                fn(i);
        }
    }

    std::optional<QString> Find(const QString& section, const QString& key) {
        std::optional<QString> found;
        ForEachEntry(section, key, [&](size_t i) {
            if (!found) found = lines[i].value;
        });
        return found;
    }

    void Set(const QString& section, const QString& key, const QString& text) {
        std::vector<size_t> matches;
        ForEachEntry(section, key, [&](size_t i) { matches.push_back(i); });
        dirty = true;
        if (!matches.empty()) {
            lines[matches.front()] = EntryLine(key, text);
            for (auto it = matches.rbegin(); it + 1 != matches.rend(); ++it)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*it));
            return;
        }
        // After the last entry of the section's first block, or a new section at the end.
        std::optional<size_t> insertAt;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind != Line::Kind::Section || !Same(lines[i].name, section)) continue;
            insertAt = i + 1;
            for (size_t j = i + 1; j < lines.size() && lines[j].kind != Line::Kind::Section; ++j)
                if (lines[j].kind == Line::Kind::Entry) insertAt = j + 1;
            break;
        }
        if (!insertAt) {
            if (!lines.empty() && !lines.back().raw.trimmed().isEmpty()) lines.push_back(Line{});
            lines.push_back(SectionLine(section));
            insertAt = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), EntryLine(key, text));
    }

    QByteArray Serialize() const {
        QByteArray out;
        for (const Line& l : lines) {
            out += l.raw;
            out += '\n';
        }
        return out;
    }
};

QString SettingsFilePath(const QString& application) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + u'/' + application + u'/' + application + QStringLiteral(".conf");
}

SettingsStore::SettingsStore(QString application)
    : m_application(std::move(application)), m_path(SettingsFilePath(m_application)),
      m_doc(std::make_unique<Document>()), m_saved(std::make_unique<Document>()) {}

SettingsStore::~SettingsStore() = default;

SettingsStore::Document& SettingsStore::Current() {
    // Without writes of our own, follow the file as it is now.
    if (!m_doc->loaded || (!m_doc->dirty && StampOf(m_path) != m_doc->stamp)) {
        m_doc->Load(m_path);
        *m_saved = *m_doc;
    }
    return *m_doc;
}

std::optional<QString> SettingsStore::Read(const QString& section, const QString& key) {
    return Current().Find(section, key);
}

QString SettingsStore::Read(const QString& section, const QString& key, const QString& whenMissing) {
    return Read(section, key).value_or(whenMissing);
}

void SettingsStore::Write(const QString& section, const QString& key, const QString& text) {
    Current().Set(section, key, text);
}

bool SettingsStore::Commit(QString* reason) {
    Document& doc = Current();
    if (!doc.dirty) return true;
    auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        *m_doc = *m_saved; // drop the writes, so a later commit cannot carry half of them
        return false;
    };
    if (!doc.keepAsItIs.isEmpty()) return fail(doc.keepAsItIs);
    LetOversizeWritesFail();
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("The folder %1 cannot be created.").arg(Native(folder)));
    QString target, why;
    if (!SaveTarget(m_path, &target, &why)) return fail(why);

    const QByteArray data = doc.Serialize();
    // Never more than the next start would read back.
    if (data.size() > kMaxFileBytes)
        return fail(QStringLiteral("The settings would take more than 1 MiB, more than the clock reads back, so "
                                   "nothing was saved."));
    RemoveStaleTemporaries(target);
    QSaveFile file(target);
    file.setDirectWriteFallback(false); // replace whole or not at all
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("The file cannot be written: %1").arg(file.errorString()));
    // QSaveFile::commit ignores a buffer flush that fails on close (a full disk), so flush and check first.
    if (file.write(data) != data.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return fail(QStringLiteral("The file cannot be written: %1").arg(error));
    }
    if (!file.commit()) return fail(QStringLiteral("The file cannot be written: %1").arg(file.errorString()));

    doc.dirty = false;
    doc.stamp = StampOf(m_path);
    *m_saved = doc;
    return true;
}

} // namespace tl
