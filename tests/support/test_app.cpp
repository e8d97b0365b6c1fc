/*
 * Provides the behaviour of the test fakes and builds a whole App on them. The recorders append
 * each call to a public vector and then run an optional hook. TempConfigHome swaps XDG_CONFIG_HOME
 * for a temporary folder and restores the old value on destruction. TestApp builds the App on its
 * member fakes and the settings store, and on teardown closes its windows before destroying it.
 */
#include "support/test_app.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace tl::test {

void RecordingMessages::Show(const QString& text, MsgIcon icon, const QString& title) {
    shown.push_back({text, icon, title});
    // The hook receives a reference into `shown`, which is valid only until the next push.
    if (onShow) onShow(shown.back());
}

bool RecordingUrlOpener::Open(const QString& target, QString* reason, int* number) {
    opened.push_back(target);
    if (fail) {
        if (reason) *reason = QStringLiteral("No program could be started to open it");
        // The out-parameters are filled only when non-null.
        if (number) *number = 2;
        return false;
    }
    return true;
}

void CountingPump::DoEvents() {
    ++count;
    if (onDoEvents) onDoEvents();
}

void CountingPump::DoEventsUntil(const std::function<bool()>& done, int maxMs) {
    (void)maxMs;
    // Bumps both counters, since the DoEvents call below also increments `count`; `maxMs` is
    // ignored and at most 10 rounds run.
    ++untilCount;
    DoEvents();
    // Window events and painting, but no timer: a real timer of the clock must not fire inside a test's tick.
    for (int round = 0; windowEvents && round < 10 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

TempConfigHome::TempConfigHome() {
    // Whether the variable was set is kept apart from its value, so the destructor can unset it
    // rather than leave it empty.
    m_hadOld = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
}

TempConfigHome::~TempConfigHome() {
    if (m_hadOld)
        qputenv("XDG_CONFIG_HOME", m_old);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempConfigHome::SettingsFile() const {
    return SettingsFilePath(QStringLiteral("Tempolite"));
}

void TempConfigHome::WriteSettingsFile(const QByteArray& content) const {
    const QString path = SettingsFile();
    // Parent folders are created first; a failed open writes nothing and reports nothing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
}

QByteArray TempConfigHome::ReadSettingsFile() const {
    QFile f(SettingsFile());
    // A missing or unreadable file yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TestApp::TestApp() {
    // The store is created before the App, which is given a reference to it.
    m_store = std::make_unique<SettingsStore>();
    m_app.reset(new App{{clock, sound, pump, messages, urls, files, process, *m_store, notifier, m_programDir.path()},
                        Settings{},
                        {},
                        {},
                        {},
                        {}});
}

TestApp::~TestApp() {
    // Windows are closed and their deferred deletes flushed while the App and the fakes still
    // exist.
    m_app->registry.CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
}

} // namespace tl::test
