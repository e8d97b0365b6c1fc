#pragma once
// Reading the settings at start-up and writing them at exit. Reading never fails as a whole: a key that is absent
// takes its default, a key whose text does not convert keeps the field's start value. Writing is all or nothing.

#include "core/settings.h"
#include "platform/clock.h"
#include "platform/settings_store.h"

#include <QString>

namespace tl {

// The main window as the settings see it: its position, the alarm lamp and the alarm status line.
class ISettingsHost {
public:
    virtual ~ISettingsHost() = default;
    virtual void MoveToTwips(double left, double top) = 0;
    virtual double LeftTwips() const = 0;
    virtual double TopTwips() const = 0;
    virtual void SetLightVisible(bool visible) = 0;
    virtual bool LightVisible() const = 0;
    virtual void SetStatusCaption(const QString& caption) = 0;
};

void GetMySetting(ISettingsHost& host, SettingsStore& store, Settings& settings, const IClock& clock,
                  const QString& programFolder);

// false with a reason when the store could not be written; the stored file then keeps its previous content.
bool SaveMySetting(ISettingsHost& host, SettingsStore& store, Settings& settings, const QString& programFolder,
                   QString* reason);

} // namespace tl
