#pragma once
// What every window of the clock shares: the one Settings record, the platform services, the window registry, and
// the hooks through which features reach the main window and the splash window without including them.

#include "face/main_face.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/window_registry.h"

#include <functional>

namespace tl {

struct App : Services {
    Settings settings;
    WindowRegistry registry;
    // Set by the wiring: the main window as the skin loader dresses it (asking for it creates it), the main window
    // as the other features see it, and closing the splash window (nothing when it is already closed).
    std::function<ISkinTarget&()> skinTarget;
    std::function<IMainFace&()> mainFace;
    std::function<void()> closeSplash;
};

} // namespace tl
