/*
 * Holds the table that ties each store key to a Settings field and to its default when the key is
 * absent, and the helpers that pick the file the alarm and the hourly chime play. The table is
 * built once and shared by loading and saving, so its order is the order in which keys are
 * written.
 */
#include "model/settings.h"

#include "platform/paths.h"

namespace tl {

const std::vector<SettingsKey>& SettingsKeys() {
    using S = Settings;
    // Built on the first call and never changed afterwards. An entry here makes its field persist
    // in both directions. The entry's text is the stored key, which is not always the field's
    // name: "24Hours" fills Hours24.
    static const std::vector<SettingsKey> keys = {
        {"ShowSec", &S::ShowSec, true},
        {"ShowMonth", &S::ShowMonth, true},
        {"ShowDay", &S::ShowDay, true},
        {"ShowDate", &S::ShowDate, true},
        {"ShowYear", &S::ShowYear, true},
        {"SkinPath", &S::SkinPath, PathDefault{"\\skins"}},
        {"24Hours", &S::Hours24, true},
        {"AlarmPath", &S::AlarmPath, PathDefault{"\\alarm.wav"}},
        {"SoundPath", &S::SoundPath, PathDefault{"\\alarm.wav"}},
        {"Theme", &S::Theme, "Digital"},
        {"DefaultAlarm", &S::DefaultAlarm, true},
        {"DefaultSound", &S::DefaultSound, true},
        {"ShakeSpeed", &S::ShakeSpeed, 5},
        {"MusicHour", &S::MusicHour, NoDefault{}},
        {"MusicMin", &S::MusicMin, NoDefault{}},
        {"MusicSec", &S::MusicSec, NoDefault{}},
        {"MusicDay", &S::MusicDay, NoDefault{}},
        {"MusicCustom", &S::MusicCustom, NoDefault{}},
        {"MusicMonth", &S::MusicMonth, NoDefault{}},
        {"MusicYear", &S::MusicYear, NoDefault{}},
        {"MusicCustomBol", &S::MusicCustomBol, NoDefault{}},
        {"MusicAMPM", &S::MusicAMPM, NoDefault{}},
        {"MusicMessage", &S::MusicMessage, NoDefault{}},
        {"MusicBolShake", &S::MusicBolShake, NoDefault{}},
        {"HourlyPlay", &S::HourlyPlay, true},
        {"LightOn", &S::LightOn, NoDefault{}},
        {"GreenSign", &S::GreenSign, NoDefault{}},
        {"YellowSign", &S::YellowSign, NoDefault{}},
        {"RedSign", &S::RedSign, NoDefault{}},
        {"ThemePath", &S::ThemePath, NoDefault{}},
        {"ThemeNo", &S::ThemeNo, 1},
        {"Blink", &S::Blink, true},
    };
    return keys;
}

QString DefaultSoundFile(const QString& programFolder) {
    return JoinPath(programFolder, QStringLiteral("\\alarm.wav"));
}

QString AlarmSoundFile(const Settings& s, const QString& programFolder) {
    // With DefaultAlarm true, AlarmPath is ignored entirely and the result is the current program
    // folder joined with "\\alarm.wav"; the hourly chime below follows the same rule with
    // DefaultSound and SoundPath.
    return s.DefaultAlarm ? DefaultSoundFile(programFolder) : s.AlarmPath;
}

QString ChimeSoundFile(const Settings& s, const QString& programFolder) {
    return s.DefaultSound ? DefaultSoundFile(programFolder) : s.SoundPath;
}

} // namespace tl
