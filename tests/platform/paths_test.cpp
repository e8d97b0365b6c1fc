#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tl {
namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

// Guards the backslash literals of the clock against ending up as literal backslashes or doubled separators.
TEST(PathsTest, JoinPathTurnsBackslashLiteralsIntoPaths) {
    EXPECT_EQ(JoinPath("/opt/t", "\\wave\\1.WAV"), "/opt/t/wave/1.WAV");
    EXPECT_EQ(JoinPath("/opt/t", "\\skins"), "/opt/t/skins");
    EXPECT_EQ(JoinPath("/opt/t/", "\\alarm.wav"), "/opt/t/alarm.wav");
    EXPECT_EQ(JoinPath("/opt/my t", "\\Skins\\Digital Age\\0.gif"), "/opt/my t/Skins/Digital Age/0.gif");
}

// Guards case-blind lookup: each component may differ in case, and a miss anywhere gives back the path as asked.
TEST(PathsTest, ResolveNoCaseFindsAnyLetterCaseOrReturnsThePathAsGiven) {
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFile(root + "/Skins/Digital Age/OptionButton.gif", "GIF89a");
    const QString real = root + "/Skins/Digital Age/OptionButton.gif";

    EXPECT_EQ(ResolveNoCase(real), real);
    EXPECT_EQ(ResolveNoCase(root + "/skins/digital age/optionbutton.gif"), real);
    EXPECT_EQ(ResolveNoCase(root + "/SKINS/Digital Age/OPTIONBUTTON.GIF"), real);
    EXPECT_EQ(ResolveNoCase(root + "/skins"), root + "/Skins");
    EXPECT_EQ(ResolveNoCase(root + "/skins/"), root + "/Skins/");

    for (const QString& missing : {root + "/skins/digital age/nothing.gif", root + "/nowhere/OptionButton.gif",
                                   root + "/skins/digital/optionbutton.gif", QString()}) {
        SCOPED_TRACE(missing.toStdString());
        EXPECT_EQ(ResolveNoCase(missing), missing);
    }

    // Relative paths resolve against the working folder.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    EXPECT_EQ(ResolveNoCase("skins/DIGITAL AGE/optionbutton.gif"), "Skins/Digital Age/OptionButton.gif");
    QDir::setCurrent(cwd);
}

// Guards the skin list: one fixed order, no files, no broken or looping links, nothing for a missing folder.
TEST(PathsTest, SubFoldersAreSortedAndSkipFilesBrokenLinksAndLoops) {
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"b", "A", "a", "C", "Digital Age"})
        ASSERT_TRUE(QDir(root).mkdir(name));
    WriteFile(root + "/x.txt", "file");
    ASSERT_TRUE(QFile::link(root + "/b", root + "/linked"));    // a link to a folder counts
    ASSERT_TRUE(QFile::link(root + "/gone", root + "/broken")); // points nowhere
    ASSERT_TRUE(QFile::link(root + "/loop", root + "/loop"));   // points at itself
    ASSERT_TRUE(QFile::link(root + "/pong", root + "/ping"));   // two links pointing at each other
    ASSERT_TRUE(QFile::link(root + "/ping", root + "/pong"));

    const QStringList want{"A", "a", "b", "C", "Digital Age", "linked"};
    EXPECT_EQ(SubFolders(root), want);
    EXPECT_EQ(SubFolders(root + "/"), want);
    EXPECT_TRUE(SubFolders(root + "/missing").isEmpty());
    EXPECT_TRUE(SubFolders(root + "/x.txt").isEmpty());
    EXPECT_TRUE(SubFolders(root + "/loop").isEmpty());
}

// Guards the first-line reader: every kind of line break, long lines over read chunks, and non-files.
TEST(PathsTest, ReadFirstLineStopsAtTheFirstBreak) {
    QTemporaryDir dir;
    const QString root = dir.path();
    const QByteArray longLine(5000, 'x');
    const struct {
        const char* name;
        QByteArray content;
        QString want;
    } cases[] = {
        {"crlf", "Digital Age\r\nsecond", "Digital Age"},
        {"lf", "one\ntwo", "one"},
        {"cr", "one\rtwo", "one"},
        {"lfcr", "one\n\rtwo", "one"},
        {"none", "only line", "only line"},
        {"empty", "", ""},
        {"leading break", "\nafter", ""},
        {"utf8", "H\xc3\xa9t\xc3\xa9\nx", QString::fromUtf8("H\xc3\xa9t\xc3\xa9")},
        {"long", longLine + "\r\nrest", QString::fromLatin1(longLine)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root + "/" + c.name + ".txt";
        WriteFile(path, c.content);
        EXPECT_EQ(ReadFirstLine(path), c.want);
    }
    WriteFile(root + "/huge.txt", QByteArray(200000, 'y'));
    EXPECT_EQ(ReadFirstLine(root + "/huge.txt").value_or("").size(), 65536);
    EXPECT_EQ(ReadFirstLine(root + "/missing.txt"), std::nullopt);
    EXPECT_EQ(ReadFirstLine(root), std::nullopt);
}

} // namespace
} // namespace tl
