#pragma once
// A whole App over fakes: a fake clock, recording message boxes, process end and URL opening, a stand-in file chooser,
// a temporary XDG_CONFIG_HOME for the real settings file, and a temporary program folder.

#include "face/app.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace tl::test {

struct ShownMessage {
    QString text;
    MsgIcon icon;
    QString title;
};

class RecordingMessages final : public IMessageBox {
public:
    void Show(const QString& text, MsgIcon icon, const QString& title = {}) override;
    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> onShow; // runs while the "box" is open
};

class RecordingProcess final : public IProcess {
public:
    void EndNow(int s) override {
        ended = true;
        status = s;
    }
    bool ended = false;
    int status = -1;
};

class RecordingUrlOpener final : public IUrlOpener {
public:
    bool Open(const QString& target, QString* reason, int* number) override;
    std::vector<QString> opened;
    bool fail = false;
};

class CountingPump final : public IEventPump {
public:
    void DoEvents() override;
    // Counts as one DoEvents; with windowEvents, then runs Qt's window events without timers until `done`
    // (offscreen windows paint from them).
    void DoEventsUntil(const std::function<bool()>& done, int maxMs) override;
    // Never waits: runs onHold, when set, instead.
    void Hold(int ms) override {
        if (onHold) onHold(ms);
    }
    std::function<void(int ms)> onHold;
    bool windowEvents = false;
    int count = 0;
    int untilCount = 0;
    std::function<void()> onDoEvents;
};

// A file chooser that answers each show with the next queued name; a show with nothing queued is a cancel.
class StandInFileChooser final : public IFileChooser {
public:
    void ShowOpen(QWidget*) override {
        shows.push_back({m_filter, m_fileName});
        m_fileName = answers.empty() ? QString() : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
    }
    struct Show {
        QString filter;
        QString fileNameBefore;
    };
    std::vector<QString> answers;
    std::vector<Show> shows;
};

// Keeps every notification shown and how many were withdrawn.
class RecordingNotifier final : public INotifier {
public:
    void Notify(const AlarmNotice& notice) override { shown.push_back(notice); }
    void Close() override { ++closed; }
    std::vector<AlarmNotice> shown;
    int closed = 0;
};

// Sends plays to whatever sound the test chooses; silent by default.
class SwitchableSound final : public ISound {
public:
    void Play(const QString& file, unsigned flags) override {
        if (target) target->Play(file, flags);
    }
    void Stop() override {
        if (target) target->Stop();
    }
    ISound* target = nullptr;
};

// Points XDG_CONFIG_HOME at a fresh folder for its lifetime.
class TempConfigHome {
public:
    TempConfigHome();
    ~TempConfigHome();
    QString Path() const { return m_dir.path(); }
    QString SettingsFile() const; // where the clock's settings file lives
    void WriteSettingsFile(const QByteArray& content) const;
    QByteArray ReadSettingsFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld = false;
};

class TestApp {
public:
    TestApp();
    ~TestApp();
    App& app() { return *m_app; }
    Settings& settings() { return m_app->settings; }
    QString ProgramFolder() const { return m_programDir.path(); }

    TempConfigHome config;
    FakeClock clock{2026, 12, 9, 9, 5, 3};
    SwitchableSound sound;
    CountingPump pump;
    RecordingMessages messages;
    RecordingUrlOpener urls;
    StandInFileChooser files;
    RecordingProcess process;
    RecordingNotifier notifier;

private:
    QTemporaryDir m_programDir;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<App> m_app;
};

} // namespace tl::test
