#pragma once
// The signals that end a session's programs (SIGTERM from the session manager or systemd at logout, SIGHUP when the
// terminal goes, SIGINT for Ctrl+C) turned into a Qt signal on the event loop, so that the clock can end the way its
// exit button does. The handler only writes a byte to a pipe; all else runs later on the clock's thread. Each
// handler is reset by its first delivery, so a second such signal while the clock is ending ends it at once.
// One object at a time; when the pipe cannot be made the signals keep their default (the clock just ends).

#include <QObject>

class QSocketNotifier;

namespace tl {

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    // Gives the signals back their default handling.
    ~SessionEnd() override;
    bool Installed() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // One of the signals arrived (its number).
    void Ending(int signalNumber);

private:
    void Drain();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tl
