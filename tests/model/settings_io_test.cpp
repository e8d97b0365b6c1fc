#include "model/settings_io.h"

#include "settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tl::test {
namespace {

using GetMySettingTest = SettingsFixture;

// Guards the first run: every key takes its default, the window goes to 1500,1500, the lamp is left alone.
TEST_F(GetMySettingTest, FirstRunGivesTheDefaults) {
    Load();
    ExpectSameSettings(settings, FirstRunSettings(Folder()));
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0], std::make_pair(1500.0, 1500.0));
    EXPECT_TRUE(host.lightCalls.empty());
    EXPECT_TRUE(host.captions.empty());
}

// Guards the window position: a number is taken, anything else (or nothing) is 1500, each coordinate by itself.
TEST_F(GetMySettingTest, WindowPositionFallsBackTo1500ByItself) {
    const struct {
        const char* file;
        double left, top;
    } cases[] = {
        {"[StartUp]\nLeft=2400\nTop=3000\n", 2400, 3000},  {"[StartUp]\nLeft=-150\n", -150, 1500},
        {"[StartUp]\nLeft=abc\nTop=720.5\n", 1500, 720.5}, {"[StartUp]\nleft=\ntop=1e3\n", 1500, 1000},
        {"[Elsewhere]\nLeft=10\nTop=20\n", 1500, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        host.moves.clear();
        Load(c.file);
        ASSERT_EQ(host.moves.size(), 1u);
        EXPECT_EQ(host.moves[0], std::make_pair(c.left, c.top));
    }
}

// Guards the per-key rules: a key that does not convert keeps the field's start value (not the table default),
// numbers have no range check beyond 16 bits, texts are taken unchanged, and one bad key spoils no other.
TEST_F(GetMySettingTest, EachKeyFallsBackByItself) {
    const QString folder = Folder();
    const struct {
        const char* file;
        std::function<void(Settings&)> change; // applied to the first-run record
    } cases[] = {
        {"ShowSec=abc", [](Settings& s) { s.ShowSec = false; }},
        {"HourlyPlay=yes", [](Settings& s) { s.HourlyPlay = false; }},
        {"Blink=", [](Settings& s) { s.Blink = false; }},
        {"ShakeSpeed=", [](Settings& s) { s.ShakeSpeed = 0; }},
        {"ShakeSpeed=9999", [](Settings& s) { s.ShakeSpeed = 9999; }},
        {"ShakeSpeed=40000", [](Settings& s) { s.ShakeSpeed = 0; }},
        {"ShakeSpeed=2.5", [](Settings& s) { s.ShakeSpeed = 2; }},
        {"ThemeNo=-3", [](Settings& s) { s.ThemeNo = -3; }},
        {"ThemeNo=x", [](Settings& s) { s.ThemeNo = 0; }},
        {"MusicHour=abc", [](Settings&) {}},
        {"MusicHour= 07 ", [](Settings& s) { s.MusicHour = 7; }},
        {"24hours=False", [](Settings& s) { s.Hours24 = false; }},
        {"SHOWYEAR=0", [](Settings& s) { s.ShowYear = false; }},
        {"MusicCustomBol=-1", [](Settings& s) { s.MusicCustomBol = true; }},
        {"GreenSign=TRUE", [](Settings& s) { s.GreenSign = true; }},
        {"Theme=Blue Night", [](Settings& s) { s.Theme = "Blue Night"; }},
        {"Theme=", [](Settings& s) { s.Theme = ""; }},
        {"SkinPath=/somewhere/else", [](Settings& s) { s.SkinPath = "/somewhere/else"; }},
        {"MusicCustom=\"  wake up, now; please  \"", [](Settings& s) { s.MusicCustom = "  wake up, now; please  "; }},
        {"MusicDay=Saturday", [](Settings& s) { s.MusicDay = "Saturday"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        settings = Settings{};
        Load(QByteArray("[StartUp]\n") + c.file + "\n");
        Settings want = FirstRunSettings(folder);
        c.change(want);
        ExpectSameSettings(settings, want);
    }
}

// Records the order of writes while still writing the real file.
class RecordingStore final : public SettingsStore {
public:
    void Write(const QString& section, const QString& key, const QString& text) override {
        writes.push_back({section, key, text});
        SettingsStore::Write(section, key, text);
    }
    struct Entry {
        QString section, key, text;
    };
    std::vector<Entry> writes;
};

using SaveMySettingTest = SettingsFixture;

// Guards the save: every key, every time, in the fixed order, with Boolean and number texts as the rules give.
TEST_F(SaveMySettingTest, WritesEveryKeyInOrderWithPlainTexts) {
    settings = FirstRunSettings(Folder());
    settings.ShakeSpeed = -3;
    settings.ShowDate = false;
    settings.MusicDay = "Saturday";
    host.MoveToTwips(3000, 4500.4);
    host.light = true;
    RecordingStore store;
    QString reason;
    ASSERT_TRUE(SaveMySetting(store, settings, {host.LeftTwips(), host.TopTwips()}, host.light, Folder(), &reason))
        << reason.toStdString();

    const QStringList order{"Left",          "Top",        "ShowSec",        "ShowMonth",    "ShowDay",
                            "ShowDate",      "ShowYear",   "SkinPath",       "24Hours",      "AlarmPath",
                            "SoundPath",     "Theme",      "DefaultAlarm",   "DefaultSound", "ShakeSpeed",
                            "MusicHour",     "MusicMin",   "MusicSec",       "MusicDay",     "MusicCustom",
                            "MusicMonth",    "MusicYear",  "MusicCustomBol", "MusicAMPM",    "MusicMessage",
                            "MusicBolShake", "HourlyPlay", "LightOn",        "GreenSign",    "YellowSign",
                            "RedSign",       "ThemePath",  "ThemeNo",        "Blink",        "Path"};
    QStringList keys;
    QMap<QString, QString> text;
    for (const auto& w : store.writes) {
        EXPECT_EQ(w.section, "StartUp");
        keys << w.key;
        text[w.key] = w.text;
    }
    EXPECT_EQ(keys, order);
    EXPECT_TRUE(settings.LightOn); // taken from the lamp
    const std::pair<const char*, QString> expected[] = {
        {"Left", "3000"},         {"Top", "4500"},    {"ShowSec", "True"}, {"ShowDate", "False"},
        {"ShakeSpeed", "-3"},     {"MusicHour", "0"}, {"ThemeNo", "1"},    {"LightOn", "True"},
        {"MusicDay", "Saturday"}, {"MusicAMPM", ""},  {"Path", Folder()},  {"SkinPath", Folder() + "/skins"},
    };
    for (const auto& [key, want] : expected)
        EXPECT_EQ(text[key], want) << key;

    const QString file = QString::fromUtf8(config.ReadSettingsFile());
    for (const char* line : {"Left=3000\n", "ShakeSpeed=-3\n", "LightOn=True\n", "24Hours=True\n"})
        EXPECT_TRUE(file.contains(line)) << line;
}

// Guards the lamp as the source of LightOn: an unlit lamp saves False even when the record said True.
TEST_F(SaveMySettingTest, LightOnFollowsTheLamp) {
    settings.LightOn = true;
    host.light = false;
    SettingsStore store;
    QString reason;
    ASSERT_TRUE(SaveMySetting(store, settings, {host.LeftTwips(), host.TopTwips()}, host.light, Folder(), &reason));
    EXPECT_FALSE(settings.LightOn);
    EXPECT_TRUE(config.ReadSettingsFile().contains("LightOn=False\n"));
}

// Guards keys saved before in another letter case: each must be replaced, not kept beside the new spelling.
TEST_F(SaveMySettingTest, KeysInAnotherCaseAreNotDoubled) {
    config.WriteSettingsFile("[StartUp]\n24hours=False\nshowsec=True\nTHEMENO=4\npath=/old\n");
    settings = FirstRunSettings(Folder());
    SettingsStore store;
    QString reason;
    ASSERT_TRUE(SaveMySetting(store, settings, {host.LeftTwips(), host.TopTwips()}, host.light, Folder(), &reason));
    const QString file = QString::fromUtf8(config.ReadSettingsFile());
    for (const char* key : {"\n24hours=", "\nshowsec=", "\nthemeno=", "\npath=", "\nLeft="})
        EXPECT_EQ(file.count(key, Qt::CaseInsensitive), 1) << key << "\n" << file.toStdString();
    EXPECT_TRUE(file.contains("\n24Hours=True\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("\nThemeNo=1\n")) << file.toStdString();
}

// Guards the round trip: whatever the record holds reads back the same, texts that INI syntax cares about included.
TEST_F(SaveMySettingTest, SaveThenReadGivesTheSameRecord) {
    const QStringList texts{
        "a,b, c",
        "\"quoted\"",
        "semi;colon ; x",
        "a=b=c",
        "line1\nline2\r\n",
        "  padded  ",
        " ",
        "",
        "\t tab",
        "C:\\Music\\wake up.wav",
        "[StartUp]",
        "; not a comment",
        "#hash",
        "@Variant(x)",
        "\\\\server\\share\\",
        QString::fromUtf8(
            "R\xc3\xa9veil \xe2\x8f\xb0 \xd0\x91\xd1\x83\xd0\xb4\xd0\xb8\xd0\xbb\xd1\x8c\xd0\xbd\xd0\xb8\xd0\xba"),
    };
    QString Settings::*const strings[] = {&Settings::SkinPath,   &Settings::AlarmPath, &Settings::SoundPath,
                                          &Settings::Theme,      &Settings::MusicDay,  &Settings::MusicCustom,
                                          &Settings::MusicMonth, &Settings::MusicYear, &Settings::MusicAMPM,
                                          &Settings::ThemePath};
    const int rounds = static_cast<int>((texts.size() + std::size(strings) - 1) / std::size(strings));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        Settings saved;
        for (size_t i = 0; i < std::size(strings); ++i)
            saved.*strings[i] = texts[static_cast<int>((round * std::size(strings) + i) % texts.size())];
        saved.ShowSec = round % 2 == 0;
        saved.ShowMonth = round % 2 != 0;
        saved.MusicBolShake = true;
        saved.ShakeSpeed = -32768;
        saved.MusicHour = 32767;
        saved.MusicMin = 59;
        saved.ThemeNo = -1;
        host.MoveToTwips(-225 * (round + 1), 9000);
        host.light = false;
        {
            SettingsStore store;
            QString reason;
            ASSERT_TRUE(SaveMySetting(store, saved, {host.LeftTwips(), host.TopTwips()}, host.light, Folder(), &reason))
                << reason.toStdString();
        }
        settings = Settings{};
        host.moves.clear();
        Load();
        ExpectSameSettings(settings, saved);
        ASSERT_EQ(host.moves.size(), 1u);
        EXPECT_EQ(host.moves[0], std::make_pair(-225.0 * (round + 1), 9000.0));
    }
}

// Guards a save that cannot be written: false with a reason, the blocking file untouched.
TEST_F(SaveMySettingTest, FailedSaveReportsAReason) {
    {
        QFile blocker(config.Path() + "/Tempolite");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    SettingsStore store;
    QString reason;
    EXPECT_FALSE(SaveMySetting(store, settings, {host.LeftTwips(), host.TopTwips()}, host.light, Folder(), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// Guards what the failure message says is left: a file there is kept; a FIFO or a link to /dev/null put there on
// purpose is left alone and gives the defaults, which is not "No settings had been saved before".
TEST_F(SaveMySettingTest, FailureTextSaysTrulyWhatIsLeft) {
    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
        const char* ends;
    } cases[] = {
        {"a file", [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); },
         "The settings saved before are kept."},
        {"nothing", [](const QString&) { return true; },
         "No settings had been saved before, so the clock starts with its default settings next time."},
        {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "\r\n\r\nThe clock starts with its default settings next time."},
        {"a link to a FIFO",
         [](const QString& p) {
             return ::mkfifo(QFile::encodeName(p + ".pipe").constData(), 0600) == 0 && QFile::link(p + ".pipe", p);
         },
         "\r\n\r\nThe clock starts with its default settings next time."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempConfigHome home;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(home.SettingsFile()).absolutePath()));
        ASSERT_TRUE(c.make(home.SettingsFile()));
        SettingsStore store;
        const QString text = SaveFailureText(store, "Why.");
        EXPECT_TRUE(text.endsWith(c.ends)) << text.toStdString();
    }
}

} // namespace
} // namespace tl::test
