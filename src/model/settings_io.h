#pragma once
// Reading the settings at start-up and writing them at exit. Reading never fails as a whole: a key that is absent
// takes its default, a key whose text does not convert keeps the field's start value. Writing is all or nothing.

#include "model/settings.h"
#include "platform/settings_store.h"

#include <QString>

namespace tl {

// The main window's top-left corner in twips, as stored under "Left" and "Top".
struct WindowPlace {
    double left = 1500;
    double top = 1500;
};

// Reads every key into the record and returns the stored window place. Placing the window and restoring the alarm
// lamp from LightOn belong to start-up.
WindowPlace GetMySetting(SettingsStore& store, Settings& settings, const QString& programFolder);

// Writes the place, every key (LightOn from the lamp as it is now) and the program folder. false with a reason when
// the store could not be written; the stored file then keeps its previous content.
bool SaveMySetting(SettingsStore& store, Settings& settings, WindowPlace place, bool lightOn,
                   const QString& programFolder, QString* reason);

// What the user is told when the save at exit failed: the file, the reason, and what is left: the file saved before
// (a failed save never touches it), or on a first run nothing, so the next start has the default settings.
QString SaveFailureText(const SettingsStore& store, const QString& reason);

} // namespace tl
