#include "platform/settings_store.h"

#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace tl {
namespace {

using test::TempConfigHome;

const QString kSection = QStringLiteral("StartUp");

// Guards first run: with no file every key is absent and reading must not create the file.
TEST(SettingsStoreTest, FirstRunReadsAbsentKeysAndCreatesNoFile) {
    TempConfigHome home;
    SettingsStore store;
    EXPECT_EQ(store.FilePath(), home.Path() + "/Tempolite/Tempolite.conf");
    EXPECT_EQ(store.Read(kSection, "Theme"), std::nullopt);
    EXPECT_EQ(store.Read(kSection, "Theme", "Digital"), "Digital");
    EXPECT_FALSE(QFileInfo::exists(store.FilePath()));
}

// Guards key lookup against letter case: a file written by hand or by an older version may spell keys differently.
TEST(SettingsStoreTest, KeysAreFoundInAnyLetterCase) {
    TempConfigHome home;
    home.WriteSettingsFile("[StartUp]\n24Hours=True\nTheme=Digital\nshowsec=False\nEmpty=\n");
    SettingsStore store;
    EXPECT_EQ(store.Read(kSection, "24hours"), "True");
    EXPECT_EQ(store.Read(kSection, "24HOURS"), "True");
    EXPECT_EQ(store.Read(kSection, "theme"), "Digital");
    EXPECT_EQ(store.Read(kSection, "ShowSec"), "False");
    EXPECT_EQ(store.Read(kSection, "Empty"), QString("")); // present but empty is not absent
    EXPECT_EQ(store.Read(kSection, "Missing"), std::nullopt);
}

QByteArray RandomBytes(unsigned seed, int size) {
    std::mt19937 rng(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Guards reading (and then saving over) files the clock did not write: none may crash or lose the section.
TEST(SettingsStoreTest, HostileFilesReadWithoutCrash) {
    const QByteArray nearlyMb((1 << 20) - 64, 'v'); // the file stays within the 1 MiB the store reads
    const struct {
        const char* name;
        QByteArray content;
        const char* key;
        std::optional<QString> want;
    } cases[] = {
        {"unquoted comma", "[StartUp]\nTheme=Digital,Age\n", "Theme", "Digital,Age"},
        {"comments", "; a comment\n[StartUp]\n; Theme=No\n# Theme=Neither\nTheme=Yes\n", "Theme", "Yes"},
        {"blanks around", "[StartUp]\n  Theme  =  Digital Age  \n", "Theme", "Digital Age"},
        {"quoted", "[StartUp]\nTheme=\"Digital Age\" ; why\n", "Theme", "Digital Age"},
        {"quote left open", "[StartUp]\nTheme=\"Digital\n", "Theme", "\"Digital"},
        {"escaped newline", "[StartUp]\nMusicCustom=\"one\\ntwo\"\n", "MusicCustom", "one\ntwo"},
        {"backslashes unquoted", "[StartUp]\nSkinPath=C:\\new\\skins\n", "SkinPath", "C:\\new\\skins"},
        {"crlf lines", "[StartUp]\r\nTheme=Digital\r\n", "Theme", "Digital"},
        {"cr lines", "[StartUp]\rTheme=Digital\r", "Theme", "Digital"},
        {"value near the size limit", "[StartUp]\nMusicCustom=" + nearlyMb + "\nTheme=After\n", "MusicCustom",
         QString::fromLatin1(nearlyMb)},
        {"no section", "Theme=Digital\n", "Theme", std::nullopt},
        {"other section", "[Elsewhere]\nTheme=Digital\n", "Theme", std::nullopt},
        {"section in other case", "[startup]\nTheme=Digital\n", "Theme", "Digital"},
        {"broken header", "[StartUp\nTheme=Digital\n", "Theme", std::nullopt},
        {"no equals", "[StartUp]\nTheme\nShowSec=True\n", "ShowSec", "True"},
        {"first of two", "[StartUp]\nTheme=First\nTheme=Second\n", "Theme", "First"},
        {"empty key", "[StartUp]\n=x\nTheme=Digital\n", "Theme", "Digital"},
        {"utf-8 signature", "\xEF\xBB\xBF[StartUp]\nTheme=Digital\n", "Theme", "Digital"},
        {"variant text", "[StartUp]\nTheme=@Variant(\\0\\0\\0\\x7f)\n", "Theme", "@Variant(\\0\\0\\0\\x7f)"},
        {"nul bytes", QByteArray("[StartUp]\nTheme=Dig\0ital\n", 25), "Theme", QString::fromUtf8("Dig\0ital", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigHome home;
        home.WriteSettingsFile(c.content);
        {
            SettingsStore store;
            const auto got = store.Read(kSection, c.key);
            if (c.want) {
                EXPECT_EQ(got, c.want);
            }
            store.Read(kSection, "ShowSec");
            store.Write(kSection, "Blink", "True");
            QString reason;
            EXPECT_TRUE(store.Commit(&reason)) << reason.toStdString();
        }
        SettingsStore again;
        EXPECT_EQ(again.Read(kSection, "Blink"), "True");
        if (c.want) {
            EXPECT_EQ(again.Read(kSection, c.key), c.want);
        }
    }
}

QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xff);
        out += bigEndian ? QByteArray{hi, lo} : QByteArray{lo, hi};
    }
    return out;
}

// Guards files that are not UTF-8 text (another program's, an editor's UTF-16, a legacy code page, binary): they give
// no keys, and a save must neither rewrite them line by line (every CR became LF, a UTF-8 section was appended)
// nor replace them: it fails with a reason and the file stays byte for byte.
TEST(SettingsStoreTest, FileThatIsNotUtf8TextIsNeitherReadNorWrittenOver) {
    const QString text = QStringLiteral("[StartUp]\r\nShowSec=False\r\nTheme=Digital\r\n");
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"utf-16 little-endian", Utf16(text, false)},
        {"utf-16 big-endian", Utf16(text, true)},
        {"latin-1 value", "[StartUp]\nShowSec=False\nMusicCustom=R\xe9veil\n"},
        {"cut sequence at the end", "[StartUp]\nShowSec=False\nMusicCustom=\xe2\x8f"},
        {"binary junk", RandomBytes(7, 4096)},
        {"junk then section", RandomBytes(8, 4096) + "\n[StartUp]\nShowSec=False\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigHome home;
        home.WriteSettingsFile(c.content);
        SettingsStore store;
        EXPECT_EQ(store.Read(kSection, "ShowSec"), std::nullopt);
        store.Write(kSection, "ShowSec", "True");
        QString reason;
        EXPECT_FALSE(store.Commit(&reason));
        EXPECT_TRUE(reason.contains("UTF-8")) << reason.toStdString();
        EXPECT_EQ(home.ReadSettingsFile(), c.content);
        EXPECT_EQ(QDir(QFileInfo(home.SettingsFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Tempolite.conf"});
    }
}

// Guards a save under a file-size limit (ulimit -f): the process must not be killed by SIGXFSZ before it can say
// so; the save fails with a reason and the old file stays whole. Run in a process of its own, as the limit is.
TEST(SettingsStoreTest, FileSizeLimitFailsTheSaveInsteadOfKillingTheProcess) {
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty()) GTEST_SKIP() << "prlimit (util-linux) is missing";
    TempConfigHome home;
    const QByteArray before = "[StartUp]\nTheme=Old\n";
    home.WriteSettingsFile(before);
    QProcess helper;
    helper.start(prlimit, {"--fsize=200", QStringLiteral(TL_COMMIT_HELPER), QString(4096, 'x')});
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << "killed by a signal";
    EXPECT_EQ(helper.exitCode(), 1);
    EXPECT_FALSE(helper.readAllStandardOutput().trimmed().isEmpty()); // the reason
    EXPECT_EQ(home.ReadSettingsFile(), before);
}

// Guards saving over a key spelled in another case: the old spelling must go, not be kept beside the new one.
TEST(SettingsStoreTest, WriteReplacesAKeyStoredInAnotherCase) {
    TempConfigHome home;
    home.WriteSettingsFile("[StartUp]\n24hours=False\nTHEME=Old\n");
    {
        SettingsStore store;
        store.Write(kSection, "24Hours", "True");
        store.Write(kSection, "Theme", "New");
        QString reason;
        ASSERT_TRUE(store.Commit(&reason)) << reason.toStdString();
    }
    const QString text = QString::fromUtf8(home.ReadSettingsFile());
    EXPECT_EQ(text.count("24hours=", Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_EQ(text.count("theme=", Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("24Hours=True")) << text.toStdString();
    SettingsStore again;
    EXPECT_EQ(again.Read(kSection, "24hours"), "True");
    EXPECT_EQ(again.Read(kSection, "theme"), "New");
}

// Guards values that INI syntax gives meaning to: each must read back exactly as written.
TEST(SettingsStoreTest, AnyTextRoundTripsExactly) {
    const QStringList values{
        "",
        "plain",
        "a,b",
        "a, b,c",
        "\"quoted\"",
        "\"",
        "semi;colon",
        "; leading semicolon",
        "#hash",
        "a=b",
        "[StartUp]",
        "line1\nline2",
        "cr\rlf\r\n",
        "tab\there",
        "  leading and trailing  ",
        " ",
        "back\\slash\\",
        "C:\\Program Files\\Tempolite\\alarm.wav",
        "@Variant(\\0\\0\\0\\x7f)",
        "@ByteArray(x)",
        "@@",
        QString::fromUtf8("H\xc3\xa9t\xc3\xa9 \xe2\x8f\xb0 \xf0\x9f\x94\x94"),
        QString(QChar(0x7f)) + QChar(0x01),
        QString(300, 'z'),
    };
    TempConfigHome home;
    {
        SettingsStore store;
        for (int i = 0; i < values.size(); ++i)
            store.Write(kSection, QString("Key%1").arg(i), values[i]);
        QString reason;
        ASSERT_TRUE(store.Commit(&reason)) << reason.toStdString();
    }
    SettingsStore again;
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_EQ(again.Read(kSection, QString("Key%1").arg(i)), values[i]);
    }
}

// Guards saving over a hand-edited file: comments, other sections and unknown lines must survive, new keys go into
// the existing section rather than a second copy of it.
TEST(SettingsStoreTest, SavingKeepsWhatItDoesNotOwn) {
    TempConfigHome home;
    home.WriteSettingsFile("; my clock\n[Other]\nKey=Value\n[StartUp]\nTheme=Old\n\n[Later]\nx=1\n");
    {
        SettingsStore store;
        store.Write(kSection, "Theme", "New");
        store.Write(kSection, "Blink", "True");
        QString reason;
        ASSERT_TRUE(store.Commit(&reason)) << reason.toStdString();
    }
    EXPECT_EQ(home.ReadSettingsFile(),
              "; my clock\n[Other]\nKey=Value\n[StartUp]\nTheme=New\nBlink=True\n\n[Later]\nx=1\n");
}

// Guards a commit that fails half way (a full disk): false with a reason, and the old file whole.
TEST(SettingsStoreTest, CommitOnAFullDiskKeepsThePreviousFile) {
    TempConfigHome home;
    const QByteArray before = "[StartUp]\nShowSec=False\n";
    home.WriteSettingsFile(before);
    SettingsStore store;
    store.Write(kSection, "MusicCustom", QString(4096, 'x'));
    // Files may not grow past 64 bytes while committing; root is not exempt from this limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    QString reason;
    const bool ok = store.Commit(&reason);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(home.ReadSettingsFile(), before);
    EXPECT_EQ(QDir(QFileInfo(home.SettingsFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Tempolite.conf"});                     // no temporary file left behind
    EXPECT_EQ(store.Read(kSection, "MusicCustom"), std::nullopt); // the failed write is dropped
}

// Guards the commit when the settings folder cannot exist: it must fail with a reason, touching nothing.
TEST(SettingsStoreTest, CommitFailsWhenTheFolderIsAFile) {
    TempConfigHome home;
    const QString blocker = home.Path() + "/Tempolite";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a folder");
    }
    SettingsStore store;
    EXPECT_EQ(store.Read(kSection, "Theme"), std::nullopt);
    store.Write(kSection, "Theme", "New");
    QString reason;
    EXPECT_FALSE(store.Commit(&reason));
    EXPECT_FALSE(reason.isEmpty());
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "not a folder");
}

// Guards the commit when the file's place is taken by a folder: it must fail with a reason, not crash.
TEST(SettingsStoreTest, CommitFailsWhenTheFileIsAFolder) {
    TempConfigHome home;
    ASSERT_TRUE(QDir().mkpath(home.SettingsFile()));
    SettingsStore store;
    EXPECT_EQ(store.Read(kSection, "Theme"), std::nullopt);
    store.Write(kSection, "Theme", "New");
    QString reason;
    EXPECT_FALSE(store.Commit(&reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(QFileInfo(home.SettingsFile()).isDir());
}

// Guards that writes of a failed commit are dropped, so a later commit cannot carry half of an old save.
TEST(SettingsStoreTest, FailedCommitDropsItsWrites) {
    TempConfigHome home;
    const QString blocker = home.Path() + "/Tempolite";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SettingsStore store;
    store.Write(kSection, "Theme", "Lost");
    QString reason;
    ASSERT_FALSE(store.Commit(&reason));
    ASSERT_TRUE(QFile::remove(blocker));
    store.Write(kSection, "Blink", "True");
    ASSERT_TRUE(store.Commit(&reason)) << reason.toStdString();
    SettingsStore again;
    EXPECT_EQ(again.Read(kSection, "Blink"), "True");
    EXPECT_EQ(again.Read(kSection, "Theme"), std::nullopt);
}

// Guards atomic replacement: when the folder refuses a new file the old file must survive whole, even though the
// file itself is writable (writing it in place would have succeeded and broken atomicity).
TEST(SettingsStoreTest, FailedCommitKeepsThePreviousFile) {
    QStringList command;
    if (geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "running as root and setpriv is missing: cannot drop permissions";
        command << setpriv << "--reuid=65534"
                << "--regid=65534"
                << "--clear-groups";
    }
    command << QStringLiteral(TL_COMMIT_HELPER);

    TempConfigHome home;
    const QByteArray before = "[StartUp]\nTheme=Old\nShowSec=True\n";
    const QString folder = QFileInfo(home.SettingsFile()).absolutePath();
    using P = QFileDevice;
    const auto all = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup |
                     P::ReadOther | P::WriteOther | P::ExeOther;
    const auto noWrite = all & ~P::Permissions(P::WriteOwner | P::WriteGroup | P::WriteOther);
    const auto noExec = all & ~P::Permissions(P::ExeOwner | P::ExeGroup | P::ExeOther);
    auto writeBefore = [&] {
        home.WriteSettingsFile(before);
        ASSERT_TRUE(QFile::setPermissions(home.SettingsFile(), noExec)); // the file itself stays writable
    };
    auto runHelper = [&](const QString& theme, QByteArray* out) {
        QProcess helper;
        helper.start(command.first(), command.mid(1) << theme);
        EXPECT_TRUE(helper.waitForFinished(30000));
        *out = helper.readAllStandardOutput().trimmed() + helper.readAllStandardError();
        return helper.exitCode();
    };
    writeBefore();
    ASSERT_TRUE(QFile::setPermissions(home.Path(), noWrite)); // let the other user reach the folder
    ASSERT_TRUE(QFile::setPermissions(folder, all));

    // The helper works where it may write, so its failure below is the folder's doing.
    QByteArray out;
    ASSERT_EQ(runHelper("Writable", &out), 0) << out.toStdString();
    ASSERT_TRUE(home.ReadSettingsFile().contains("Theme=Writable"));

    writeBefore();
    ASSERT_TRUE(QFile::setPermissions(folder, noWrite));
    const int status = runHelper("New", &out);
    QFile::setPermissions(folder, all);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(out.isEmpty()); // the reason
    EXPECT_EQ(home.ReadSettingsFile(), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Tempolite.conf"}); // no leftovers
}

// What a path is, without following a link: enough to see that nothing replaced or changed it.
struct Node {
    bool exists = false;
    mode_t type = 0;
    ino_t inode = 0;
    dev_t rdev = 0;
    off_t size = 0;
    bool operator==(const Node&) const = default;
};

void PrintTo(const Node& n, std::ostream* os) {
    *os << (n.exists ? "" : "missing ") << "type " << std::oct << n.type << std::dec << " inode " << n.inode << " rdev "
        << n.rdev << " size " << n.size;
}

Node NodeAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, static_cast<mode_t>(st.st_mode & S_IFMT), st.st_ino, st.st_rdev,
            S_ISDIR(st.st_mode) ? 0 : st.st_size};
}

// A listening-less UNIX socket node at the path; it outlives the descriptor, which is closed at once.
bool MakeSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    if (name.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

bool MakeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A private device node with /dev/null's numbers, so no test ever acts on the machine's own.
bool MakeDevice(const QString& path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool Link(const QString& to, const QString& at) {
    return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Guards the save's rename against what the settings path points at: a link to a device (a link to /dev/null is how
// people stop a program saving; as root the machine's /dev/null was replaced by a 606-byte file), a FIFO, a socket
// or a folder, whether at the path or where a link leads, was silently replaced by a regular file. A link may lead
// only to a regular file or to a new name in a folder the user owns; the save then writes there and keeps the link.
TEST(SettingsStoreTest, SaveReplacesOnlyARegularFileOrANewOneInAFolderOfOurs) {
    const bool root = ::geteuid() == 0;
    enum class Want { Refused, SavedThere };
    const struct {
        const char* name;
        // Makes the settings path (and what it points at, under `elsewhere`); returns the file the save should
        // write, or an empty string when it must refuse. false: this machine cannot make the case.
        std::function<bool(const QString& path, const QString& elsewhere, QString* savedAt)> make;
        Want want;
        const char* reasonHas;
        bool privileged = false; // mknod and chown: as root only, and not in every container
    } cases[] = {
        {"link to a device",
         [](const QString& p, const QString& e, QString*) { return MakeDevice(e + "/null") && Link(e + "/null", p); },
         Want::Refused, "a device", true},
        {"device at the path", [](const QString& p, const QString&, QString*) { return MakeDevice(p); }, Want::Refused,
         "a device", true},
        {"link to a FIFO",
         [](const QString& p, const QString& e, QString*) { return MakeFifo(e + "/pipe") && Link(e + "/pipe", p); },
         Want::Refused, "FIFO"},
        {"FIFO at the path", [](const QString& p, const QString&, QString*) { return MakeFifo(p); }, Want::Refused,
         "FIFO"},
        {"link to a socket",
         [](const QString& p, const QString& e, QString*) { return MakeSocket(e + "/sock") && Link(e + "/sock", p); },
         Want::Refused, "a socket"},
        {"socket at the path", [](const QString& p, const QString&, QString*) { return MakeSocket(p); }, Want::Refused,
         "a socket"},
        {"link to a folder",
         [](const QString& p, const QString& e, QString*) { return QDir().mkdir(e + "/dir") && Link(e + "/dir", p); },
         Want::Refused, "a folder"},
        {"link to a link to a FIFO",
         [](const QString& p, const QString& e, QString*) {
             return MakeFifo(e + "/pipe") && Link("pipe", e + "/hop") && Link(e + "/hop", p);
         },
         Want::Refused, "FIFO"},
        {"link to a new name in a folder of another user",
         [root](const QString& p, const QString& e, QString*) {
             return root && QDir().mkdir(e + "/theirs") &&
                    ::chown(QFile::encodeName(e + "/theirs").constData(), 65534, 65534) == 0 &&
                    Link(e + "/theirs/Tempolite.conf", p);
         },
         Want::Refused, "another user", true},
        {"link into a folder that does not exist",
         [](const QString& p, const QString& e, QString*) { return Link(e + "/gone/Tempolite.conf", p); },
         Want::Refused, "does not exist"},
        {"link to a new name in a folder of ours",
         [](const QString& p, const QString& e, QString* at) {
             *at = e + "/clock.ini";
             return Link(*at, p);
         },
         Want::SavedThere, ""},
        {"link to a regular file",
         [](const QString& p, const QString& e, QString* at) {
             *at = e + "/clock.ini";
             QFile f(*at);
             return f.open(QIODevice::WriteOnly) && f.write("[StartUp]\nShowSec=True\n") > 0 && Link(*at, p);
         },
         Want::SavedThere, ""},
        {"link whose .. passes a linked folder", // the kernel's "..", not a lexical one
         [](const QString& p, const QString& e, QString* at) {
             *at = e + "/clock.ini";
             QFile f(*at);
             return f.open(QIODevice::WriteOnly) && f.write("[StartUp]\nShowSec=True\n") > 0 &&
                    QDir().mkdir(e + "/deeper") && Link(e + "/deeper", QFileInfo(p).absolutePath() + "/sub") &&
                    Link("sub/../clock.ini", p);
         },
         Want::SavedThere, ""},
        {"relative link through a link to a regular file",
         [](const QString& p, const QString& e, QString* at) {
             *at = e + "/clock.ini";
             QFile f(*at);
             return f.open(QIODevice::WriteOnly) && f.write("[StartUp]\nShowSec=True\n") > 0 &&
                    Link("clock.ini", e + "/hop") && Link(e + "/hop", p);
         },
         Want::SavedThere, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigHome home;
        QTemporaryDir elsewhere;
        const QString path = home.SettingsFile();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QString savedAt;
        if (!c.make(path, elsewhere.path(), &savedAt)) {
            if (c.privileged) {
                std::fprintf(stderr, "skipped \"%s\": this user cannot make it\n", c.name);
            } else {
                ADD_FAILURE() << "cannot make the case";
            }
            continue;
        }
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList entriesBefore = Entries(folder), elsewhereBefore = Entries(elsewhere.path());
        QStringList nodes{path};
        for (const QString& name : elsewhereBefore)
            nodes << elsewhere.path() + u'/' + name;
        std::vector<Node> before;
        for (const QString& n : nodes)
            before.push_back(NodeAt(n));

        SettingsStore store;
        store.Write(kSection, "Theme", "New");
        QString reason;
        const bool saved = store.Commit(&reason);
        if (c.want == Want::Refused) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(reason.contains(c.reasonHas)) << reason.toStdString();
            EXPECT_TRUE(reason.contains("left as it is")) << reason.toStdString();
            for (qsizetype i = 0; i < nodes.size(); ++i)
                EXPECT_EQ(NodeAt(nodes[i]), before[static_cast<size_t>(i)]) << nodes[i].toStdString();
            EXPECT_EQ(Entries(folder), entriesBefore);
            EXPECT_EQ(Entries(elsewhere.path()), elsewhereBefore);
        } else {
            ASSERT_TRUE(saved) << reason.toStdString();
            EXPECT_EQ(NodeAt(path).type, S_IFLNK); // the link stays, the file it leads to is written
            EXPECT_EQ(NodeAt(savedAt).type, S_IFREG);
            EXPECT_EQ(Entries(folder), entriesBefore);
            SettingsStore again;
            EXPECT_EQ(again.Read(kSection, "Theme"), "New");
            QFile f(savedAt);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            EXPECT_TRUE(text.contains("Theme=New")) << text.toStdString();
            EXPECT_EQ(text.contains("ShowSec=True"), elsewhereBefore.contains("clock.ini")) << text.toStdString();
        }
    }
}

// Guards reading the settings through a FIFO: opening one blocks until a writer comes, so the clock never started.
// A FIFO that holds text must give no keys and keep its bytes (nothing reads from it), as must a device.
TEST(SettingsStoreTest, ReadingNeverOpensAFifoOrADevice) {
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "through a link" : "at the path");
        TempConfigHome home;
        QTemporaryDir elsewhere;
        const QString path = home.SettingsFile();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString fifo = viaLink ? elsewhere.path() + "/pipe" : path;
        ASSERT_TRUE(MakeFifo(fifo));
        if (viaLink) {
            ASSERT_TRUE(Link(fifo, path));
        }
        // Held open for writing (which does not block with O_RDWR), so a reader would not block but take the text.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        const QByteArray text = "[StartUp]\nTheme=FromThePipe\n";
        ASSERT_EQ(::write(writer, text.constData(), static_cast<size_t>(text.size())), text.size());
        {
            SettingsStore store;
            EXPECT_EQ(store.Read(kSection, "Theme"), std::nullopt);
        }
        char buffer[64] = {};
        EXPECT_EQ(::read(writer, buffer, sizeof buffer), text.size()); // still in the pipe
        ::close(writer);
    }
    if (::geteuid() == 0) {
        TempConfigHome home;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(MakeDevice(elsewhere.path() + "/null"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(home.SettingsFile()).absolutePath()));
        ASSERT_TRUE(Link(elsewhere.path() + "/null", home.SettingsFile()));
        SettingsStore store;
        EXPECT_EQ(store.Read(kSection, "Theme"), std::nullopt);
    }
}

void SetAge(const QString& path, std::time_t secondsAgo) {
    const timespec when{std::time(nullptr) - secondsAgo, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

// Guards the temporaries that saves killed between writing and renaming leave beside the file (13 after 30 kills,
// never removed): the next save removes ours that are over a minute old, and nothing else: not a save in progress
// (fresh), not a person's copy, not another name, folder, link or another user's file.
TEST(SettingsStoreTest, SaveRemovesOnlyOurOwnStaleTemporaries) {
    const bool root = ::geteuid() == 0;
    enum class Kind { File, Folder, SymLink, OtherUsers };
    using enum Kind;
    const struct {
        const char* name;
        std::time_t age;
        Kind kind;
        bool removed;
    } cases[] = {
        {"Tempolite.conf.AbCdEf", 2 * 3600, File, true},
        {"Tempolite.conf.QWERTY", 10 * 60, File, true},
        {"Tempolite.conf.xYzzyq", 24 * 3600 * 30, File, true},
        {"Tempolite.conf.MnqzaX", 5, File, false},        // a save in progress
        {"Tempolite.conf.FuTure", -3600, File, false},    // the clock went back
        {"Tempolite.conf.backup", 2 * 3600, File, false}, // lower case only: a person's name
        {"Tempolite.conf.bak", 2 * 3600, File, false},
        {"Tempolite.conf.AbCdEfG", 2 * 3600, File, false},
        {"Tempolite.conf.AbC1Ef", 2 * 3600, File, false},
        {"Tempolite.conf.AbCdE", 2 * 3600, File, false},
        {"tempolite.conf.AbCdEf", 2 * 3600, File, false},
        {"Other.conf.AbCdEf", 2 * 3600, File, false},
        {"Tempolite.confXAbCdEf", 2 * 3600, File, false},
        {"Tempolite.conf.DiRabc", 2 * 3600, Folder, false},
        {"Tempolite.conf.LiNkab", 2 * 3600, SymLink, false},
        {"Tempolite.conf.ThEirs", 2 * 3600, OtherUsers, false},
    };
    TempConfigHome home;
    home.WriteSettingsFile("[StartUp]\nTheme=Old\n");
    const QString folder = QFileInfo(home.SettingsFile()).absolutePath();
    const QString outside = home.Path() + "/outside";
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const auto& c : cases) {
        const QString path = folder + u'/' + c.name;
        if (c.kind == Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else if (c.kind == SymLink) {
            ASSERT_TRUE(Link(outside, path));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[StartUp]\nTheme=Stale\n");
        }
        if (c.kind == OtherUsers && root) {
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        SetAge(path, c.age);
    }
    SetAge(outside, 2 * 3600);
    SettingsStore store;
    store.Write(kSection, "Theme", "New");
    QString reason;
    ASSERT_TRUE(store.Commit(&reason)) << reason.toStdString();
    for (const auto& c : cases) {
        if (c.kind == OtherUsers && !root) continue; // every file is ours then
        EXPECT_EQ(NodeAt(folder + u'/' + c.name).exists, !c.removed) << c.name;
    }
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(home.ReadSettingsFile().contains("Theme=New"));
}

// Guards a settings file far larger than settings (20 MB of 400,000 lines cost 193 MB for the whole run and was
// written back whole): above 1 MiB it gives no keys and a save fails with a reason, leaving it byte for byte; a
// save never writes more than 1 MiB, which the next start would refuse.
TEST(SettingsStoreTest, FileAboveOneMebibyteIsRefusedAndNeverWritten) {
    constexpr int kMiB = 1 << 20;
    QByteArray twentyMb = "[StartUp]\nTheme=Digital Age\nShowSec=True\n";
    for (int i = 0; twentyMb.size() < 20 * 1000 * 1000; ++i)
        twentyMb += "Extra" + QByteArray::number(i).rightJustified(6, '0') + '=' + QByteArray(40, 'v') + '\n';
    auto padded = [](const QByteArray& head, qsizetype size) {
        QByteArray out = head + "Pad=";
        out += QByteArray(size - out.size() - 1, 'p');
        return out + '\n';
    };
    const QByteArray head = "[StartUp]\nTheme=Old\n";
    const struct {
        const char* name;
        QByteArray content;
        QString value; // written to Theme
        std::optional<QString> themeRead;
        const char* reasonHas; // empty when the save succeeds
    } cases[] = {
        {"20 MB of 400,000 lines", twentyMb, "New", std::nullopt, "larger than 1 MiB"},
        {"one byte over 1 MiB", padded(head, kMiB + 1), "New", std::nullopt, "larger than 1 MiB"},
        {"exactly 1 MiB, saved no larger", padded(head, kMiB), "Ne", "Old", ""},
        {"exactly 1 MiB, a save would grow it", padded(head, kMiB), "Longer", "Old", "more than 1 MiB"},
        {"a value of 1 MiB", head, QString(kMiB, 'x'), "Old", "more than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigHome home;
        home.WriteSettingsFile(c.content);
        SettingsStore store;
        EXPECT_EQ(store.Read(kSection, "Theme"), c.themeRead);
        store.Write(kSection, "Theme", c.value);
        QString reason;
        const bool saved = store.Commit(&reason);
        const QByteArray after = home.ReadSettingsFile();
        if (*c.reasonHas) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(reason.contains(c.reasonHas)) << reason.toStdString();
            EXPECT_TRUE(after == c.content) << "the file changed";
        } else {
            EXPECT_TRUE(saved) << reason.toStdString();
            EXPECT_LE(after.size(), c.content.size());
            SettingsStore again;
            EXPECT_EQ(again.Read(kSection, "Theme"), c.value);
        }
        EXPECT_EQ(Entries(QFileInfo(home.SettingsFile()).absolutePath()), QStringList{"Tempolite.conf"});
    }
}

} // namespace
} // namespace tl
