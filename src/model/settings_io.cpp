/*
 * Converts between the Settings record and the text store, all under one section. Loading reads
 * the window place first. It then walks SettingsKeys, asks the store for each key (with the key's
 * default text when it has one) and converts the answer into the field. Saving sets LightOn, then
 * writes the place, every key in table order and the program folder. Only then does it commit
 * once, so the store's file changes only through that commit. SaveFailureText words the message
 * from what now sits at the file's path.
 */
#include "model/settings_io.h"

#include "platform/convert.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

const QString kSection = QString::fromLatin1(kSettingsSection);

template <class... F> struct Overload : F... { using F::operator()...; };
template <class... F> Overload(F...) -> Overload<F...>;

// NoDefault gives nullopt, so the caller asks the store with an empty default. A PathDefault is
// joined to the folder passed at each load, so it follows the program's present location.
std::optional<QString> DefaultText(const KeyDefault& d, const QString& programFolder) {
    return std::visit(Overload{
                          [](NoDefault) -> std::optional<QString> { return std::nullopt; },
                          [](bool b) -> std::optional<QString> { return BoolToText(b); },
                          [](int i) -> std::optional<QString> { return IntToText(i); },
                          [](const char* s) -> std::optional<QString> { return QString::fromLatin1(s); },
                          [&](PathDefault p) -> std::optional<QString> {
                              return JoinPath(programFolder, QString::fromLatin1(p.literal));
                          },
                      },
                      d);
}

// Text that does not convert leaves a bool or int16 field at whatever it held before. A string
// field takes the text as it is, even when empty.
void Assign(Settings& settings, const KeyField& field, const QString& text) {
    std::visit(Overload{
                   [&](bool Settings::*m) {
                       if (const auto v = TextToBool(text)) settings.*m = *v;
                   },
                   [&](std::int16_t Settings::*m) {
                       if (const auto v = TextToInt16(text)) settings.*m = *v;
                   },
                   [&](QString Settings::*m) { settings.*m = text; },
               },
               field);
}

QString Text(const Settings& settings, const KeyField& field) {
    return std::visit(Overload{
                          [&](bool Settings::*m) { return BoolToText(settings.*m); },
                          [&](std::int16_t Settings::*m) { return IntToText(settings.*m); },
                          [&](QString Settings::*m) { return settings.*m; },
                      },
                      field);
}

// A missing key and unconvertible text both give 1500 twips, matching WindowPlace's defaults.
double Position(SettingsStore& store, const QString& key) {
    const auto v = TextToSingle(store.Read(kSection, key, QStringLiteral("1500")));
    return v ? static_cast<double>(*v) : 1500.0;
}

// Window positions are stored as whole twips.
QString WholeText(double twips) {
    if (!std::isfinite(twips)) return IntToText(0);
    // Rounds half to even, so 1500.5 gives 1500 and 1501.5 gives 1502. The clamp to ±1e12 keeps
    // the cast to long long in range.
    return IntToText(static_cast<long long>(std::clamp(RoundHalfEven(twips), -1e12, 1e12)));
}

} // namespace

WindowPlace GetMySetting(SettingsStore& store, Settings& settings, const QString& programFolder) {
    const WindowPlace place{Position(store, QStringLiteral("Left")), Position(store, QStringLiteral("Top"))};
    for (const SettingsKey& key : SettingsKeys()) {
        const QString name = QString::fromLatin1(key.name);
        const auto whenMissing = DefaultText(key.whenMissing, programFolder);
        const QString text = whenMissing ? store.Read(kSection, name, *whenMissing) : store.Read(kSection, name, {});
        Assign(settings, key.field, text);
    }
    return place;
}

bool SaveMySetting(SettingsStore& store, Settings& settings, WindowPlace place, bool lightOn,
                   const QString& programFolder, QString* reason) {
    // The lamp's present state goes into the record before the loop, so the written LightOn is
    // this one and not the value loaded at start-up.
    settings.LightOn = lightOn;
    store.Write(kSection, QStringLiteral("Left"), WholeText(place.left));
    store.Write(kSection, QStringLiteral("Top"), WholeText(place.top));
    for (const SettingsKey& key : SettingsKeys())
        store.Write(kSection, QString::fromLatin1(key.name), Text(settings, key.field));
    store.Write(kSection, QStringLiteral("Path"), programFolder);
    return store.Commit(reason);
}

QString SaveFailureText(const SettingsStore& store, const QString& reason) {
    // A link to /dev/null, a FIFO or a socket there is left alone and gives no settings, but it is not a first run.
    const QFileInfo there(store.FilePath());
    // A regular file means the earlier save survives. Anything else at the path, including a
    // dangling link, means no readable settings next time. Nothing there means nothing was ever
    // saved.
    const QString left = there.isFile() ? QStringLiteral("The settings saved before are kept.")
                         : there.exists() || there.isSymLink()
                             ? QStringLiteral("The clock starts with its default settings next time.")
                             : QStringLiteral("No settings had been saved before, so the clock starts with its "
                                              "default settings next time.");
    return QStringLiteral("Your settings could not be saved to %1.\r\n\r\n%2\r\n\r\n%3")
        .arg(store.FilePath(), reason, left);
}

} // namespace tl
