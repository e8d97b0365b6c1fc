/*
 * Builds the real main window around fakes and records what the app reports instead of acting on
 * it: Messages counts and prints each message box, and Process only notes that the app asked to
 * end. The constructor wires the App, places and skins the window, stops its timers, sets the time
 * once and then shows it. Ok() reads both recorders, and the destructor closes the windows before
 * the App goes.
 */
#include "clock_harness.h"

#include "app/startup.h"
#include "model/settings_io.h"
#include "skins/frm_chose_skin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace tl::bench {

class ClockHarness::Messages final : public IMessageBox {
public:
    void Show(const QString& text, MsgIcon, const QString&) override {
        ++shown;
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
    int shown = 0;
};

class ClockHarness::Process final : public IProcess {
public:
    void EndNow(int) override { ended = true; }
    bool ended = false;
};

ClockHarness::ClockHarness(const QString& programFolder)
    : m_messages(std::make_unique<Messages>()), m_process(std::make_unique<Process>()) {
    // Must come before the SettingsStore is made, so that every settings read and write lands in
    // the temporary folder rather than the user's own config.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    m_store = std::make_unique<SettingsStore>();
    m_app.reset(new App{{m_clock, m_sound, m_pump, *m_messages, m_urls, m_files, *m_process, *m_store, m_notifier,
                         QDir::cleanPath(programFolder)},
                        Settings{},
                        {},
                        {},
                        {},
                        {}});
    WireApp(*m_app);
    FrmMain& main = FrmMain::Touch(*m_app);
    // The saved place comes from the freshly emptied config, so it is the store's default
    // position.
    const WindowPlace place = GetMySetting(*m_store, m_app->settings, m_app->programFolder);
    main.MoveToTwips(place.left, place.top);
    SetThemeElse(*m_app);
    main.Timer1().SetEnabled(false);
    main.Timer2().SetEnabled(false);
    main.SetTime();
    // The counter exists before show(), so the window's first paint is counted and
    // WaitForPaintAfter(0) can wait for it.
    m_painted = std::make_unique<test::PaintCounter>(main);
    main.show();
}

ClockHarness::~ClockHarness() {
    m_app->registry.CloseAll();
    // Any deletions that CloseAll left queued run now, while the App the windows were built on
    // still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
}

bool ClockHarness::Ok() const {
    return m_messages->shown == 0 && !m_process->ended;
}

FrmMain& ClockHarness::Main() {
    return FrmMain::Touch(*m_app);
}

bool ClockHarness::WaitForPaintAfter(int count) {
    QElapsedTimer waited;
    waited.start();
    // Each round processes events for at most 5 ms, so the two-second limit is checked often.
    while (PaintCount() <= count) {
        if (waited.elapsed() > 2000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace tl::bench
