// A saved alarm at start-up: read from the real settings file, then restored onto the lamp and the status line.
#include "alarm/alarm_rules.h"
#include "model/settings_fixture.h" // tests/model: the real settings file read into a fake main window

namespace tl::test {
namespace {

using RestoreAlarmTest = SettingsFixture;

void WriteAlarm(TempConfigHome& config, const char* lightOn, int hour, const char* ampm, const char* day) {
    config.WriteSettingsFile(QString("[StartUp]\nLightOn=%1\nMusicHour=%2\nMusicMin=0\nMusicSec=0\nMusicAMPM=%3\n"
                                     "MusicDay=%4\nMusicMonth=December\nMusicYear=2026\n")
                                 .arg(lightOn)
                                 .arg(hour)
                                 .arg(ampm, day)
                                 .toUtf8());
}

// Guards the restored alarm: a lit lamp stays lit with its status line only while the alarm is still to come.
TEST_F(RestoreAlarmTest, SavedAlarmLightsTheLampOnlyWhenStillToCome) {
    WriteAlarm(config, "True", 10, "AM", "Wednesday"); // later this morning
    Load();
    EXPECT_EQ(host.lightCalls, std::vector<bool>{true});
    EXPECT_EQ(host.captions, std::vector<QString>{"alarm set to: 10:0:0 AM   2026/December    Wednesday"});
    EXPECT_EQ(host.captions.front(), AlarmStatusText(settings));
}

// Guards a saved alarm that has gone by: the lamp goes out and the status line is left alone.
TEST_F(RestoreAlarmTest, SavedAlarmThatHasPassedPutsTheLampOut) {
    host.light = true;
    WriteAlarm(config, "True", 8, "AM", "Wednesday");
    Load();
    EXPECT_EQ(host.lightCalls, std::vector<bool>{false});
    EXPECT_TRUE(host.captions.empty());
}

// Guards an alarm set for another day: never "passed", so the lamp stays lit even though its hour has gone.
TEST_F(RestoreAlarmTest, SavedAlarmOnAnotherDayStaysLit) {
    WriteAlarm(config, "True", 8, "AM", "Thursday");
    Load();
    EXPECT_EQ(host.lightCalls, std::vector<bool>{true});
    EXPECT_EQ(host.captions.size(), 1u);
}

// Guards LightOn false or absent: neither the lamp nor the status line is touched.
TEST_F(RestoreAlarmTest, LampUntouchedWithoutLightOn) {
    for (const char* lightOn : {"False", "junk"}) {
        SCOPED_TRACE(lightOn);
        WriteAlarm(config, lightOn, 10, "AM", "Wednesday");
        Load();
        EXPECT_TRUE(host.lightCalls.empty());
        EXPECT_TRUE(host.captions.empty());
    }
}

} // namespace
} // namespace tl::test
