#pragma once
// The platform services one running clock uses, chosen once by the wiring (real ones) or by a test (fakes).

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/notifier.h"
#include "platform/process.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/url_opener.h"

#include <QString>

namespace tl {

struct Services {
    IClock& clock;
    ISound& sound;
    IEventPump& pump;
    IMessageBox& messages;
    IUrlOpener& urls;
    IFileChooser& files;
    IProcess& process;
    SettingsStore& store;
    INotifier& notifier;
    QString programFolder;
};

} // namespace tl
