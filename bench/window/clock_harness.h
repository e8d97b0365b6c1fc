#pragma once
// The real main window off a test's fakes, for the window's measurements: a fake clock, silent sound, a temporary
// XDG_CONFIG_HOME, and the program folder pointed at a build folder so that the real skins load. Construct it after
// the QApplication.

#include "app/main_window.h"
#include "face/app.h"
#include "support/paint_counter.h"

#include <QTemporaryDir>

#include <memory>

namespace tl::bench {

class ClockHarness {
public:
    // Loads the settings (defaults, from the empty config) and the selected skin, turns the window's own timers
    // off so that only the caller ticks it, and shows the window. Ok() is false when something was reported.
    explicit ClockHarness(const QString& programFolder);
    ~ClockHarness();

    bool Ok() const;
    App& app() { return *m_app; }
    FrmMain& Main();
    FakeClock& Clock() { return m_clock; }
    // The main window's paints since the harness showed it.
    int PaintCount() const { return m_painted ? m_painted->Count() : 0; }

    // Runs events until the main window has painted more than `count` times; false after two seconds without.
    bool WaitForPaintAfter(int count);

private:
    class Messages;
    class Process;

    QTemporaryDir m_config;
    FakeClock m_clock{2026, 3, 14, 12, 34, 50};
    SilentSound m_sound;
    NullNotifier m_notifier;
    QtEventPump m_pump;
    std::unique_ptr<Messages> m_messages;
    DesktopUrlOpener m_urls;
    QtFileChooser m_files;
    std::unique_ptr<Process> m_process;
    std::unique_ptr<SettingsStore> m_store; // made once XDG_CONFIG_HOME points at m_config
    std::unique_ptr<App> m_app;
    std::unique_ptr<test::PaintCounter> m_painted;
};

} // namespace tl::bench
