#pragma once
// What every window of the clock shares: the one Settings record, the platform services and the window registry.

#include "core/settings.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/url_opener.h"
#include "platform/window_registry.h"
#include "skins/skin_target.h"

#include <QString>
#include <functional>

namespace tl {

struct App {
    Settings settings;
    IClock& clock;
    ISound& sound;
    IEventPump& pump;
    IMessageBox& messages;
    IUrlOpener& urls;
    IProcess& process;
    SettingsStore& store;
    QString programFolder;
    WindowRegistry registry;
    // Set by the wiring: the main window as the skin loader dresses it (asking for it creates it), and closing the
    // splash window (nothing when it is already closed).
    std::function<ISkinTarget&()> skinTarget;
    std::function<void()> closeSplash;
};

} // namespace tl
