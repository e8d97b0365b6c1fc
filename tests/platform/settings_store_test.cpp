#include "platform/settings_store.h"

#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>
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
    const QByteArray mb(1 << 20, 'v');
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
        {"megabyte value", "[StartUp]\nMusicCustom=" + mb + "\nTheme=After\n", "MusicCustom", QString::fromLatin1(mb)},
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

} // namespace
} // namespace tl
