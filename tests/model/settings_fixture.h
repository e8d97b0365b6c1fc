#pragma once
// What the settings tests share: a temporary config home and program folder, a fake window, a fixed clock, and
// the first-run record the rules promise.

#include "alarm/alarm_check.h"
#include "model/settings.h"
#include "model/settings_io.h"
#include "platform/clock.h"
#include "support/fake_main_face.h"
#include "support/test_app.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <variant>

namespace tl::test {

// Every field of the record as a first run (no file) leaves it, written out by hand rather than from the key table.
inline Settings FirstRunSettings(const QString& programFolder) {
    Settings s;
    s.ShowSec = s.ShowMonth = s.ShowDay = s.ShowDate = s.ShowYear = true;
    s.Hours24 = s.DefaultAlarm = s.DefaultSound = s.HourlyPlay = s.Blink = true;
    s.ShakeSpeed = 5;
    s.ThemeNo = 1;
    s.Theme = "Digital";
    s.AlarmPath = programFolder + "/alarm.wav";
    s.SoundPath = programFolder + "/alarm.wav";
    s.SkinPath = programFolder + "/skins";
    return s;
}

// Compares every persisted field, naming the key of each that differs.
inline void ExpectSameSettings(const Settings& got, const Settings& want) {
    for (const SettingsKey& key : SettingsKeys()) {
        std::visit([&](auto member) { EXPECT_EQ(got.*member, want.*member) << "key " << key.name; }, key.field);
    }
}

class SettingsFixture : public testing::Test {
protected:
    QString Folder() const { return m_programDir.path(); }
    void Load(const QByteArray& file) {
        config.WriteSettingsFile(file);
        Load();
    }
    void Load() {
        SettingsStore store;
        // As start-up does: the window to the stored place, then the saved alarm onto the lamp.
        const WindowPlace place = GetMySetting(store, settings, Folder());
        host.MoveToTwips(place.left, place.top);
        RestoreAlarm(settings, clock, host);
    }

    TempConfigHome config;
    FakeMainFace host;
    Settings settings;
    FakeClock clock{2026, 12, 9, 9, 5, 3}; // a Wednesday morning

private:
    QTemporaryDir m_programDir;
};

} // namespace tl::test
