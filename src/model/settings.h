#pragma once
// The one process-wide record of every option and of the alarm, and the table of its keys in the settings store.

#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace tl {

struct Settings {
    bool ShowSec = false;
    bool ShowMonth = false;
    bool ShowDay = false;
    bool ShowDate = false;
    bool ShowYear = false;
    QString SkinPath;
    bool Hours24 = false; // key "24Hours"
    QString AlarmPath;
    QString SoundPath;
    QString Theme;
    bool DefaultAlarm = false;
    bool DefaultSound = false;
    std::int16_t ShakeSpeed = 0;
    std::int16_t MusicHour = 0;
    std::int16_t MusicMin = 0;
    std::int16_t MusicSec = 0;
    QString MusicDay;
    QString MusicCustom;
    QString MusicMonth;
    QString MusicYear;
    bool MusicCustomBol = false;
    QString MusicAMPM;
    bool MusicMessage = false;
    bool MusicBolShake = false;
    bool HourlyPlay = false;
    bool LightOn = false;
    bool GreenSign = false;
    bool YellowSign = false;
    bool RedSign = false;
    QString ThemePath;
    std::int16_t ThemeNo = 0;
    bool Blink = false;
};

// What a key holds when it is absent from the store.
struct NoDefault {}; // False, 0 or empty: the store is asked without a default
struct PathDefault { // program folder + a backslash literal
    const char* literal;
};
using KeyDefault = std::variant<NoDefault, bool, int, const char*, PathDefault>;
using KeyField = std::variant<bool Settings::*, std::int16_t Settings::*, QString Settings::*>;

struct SettingsKey {
    const char* name; // the key's text in the store
    KeyField field;
    KeyDefault whenMissing;
};

// Every persisted field, in the order in which the store is written.
const std::vector<SettingsKey>& SettingsKeys();

inline constexpr const char* kSettingsSection = "StartUp";

// The files the alarm and the hourly chime play. While the default is chosen, the program folder's own alarm.wav,
// wherever the program lives now: the stored path was written by an earlier run, perhaps from another prefix.
QString DefaultSoundFile(const QString& programFolder);
QString AlarmSoundFile(const Settings& s, const QString& programFolder);
QString ChimeSoundFile(const Settings& s, const QString& programFolder);

} // namespace tl
