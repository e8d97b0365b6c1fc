/*
 * Turns termination signals into Qt signals through a self-pipe. The handler writes one byte, the
 * signal number, to the pipe; the notifier wakes Drain on the event loop, and Drain emits Ending
 * once for each byte.
 */
#include "platform/session_end.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tl {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The pipe's ends; the write end is all the handler touches.
int g_pipe[2] = {-1, -1};

void OnSignal(int number) {
    // write may change errno, and the interrupted code must find it unchanged.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a wake-up: dropping this byte loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    // While a pipe is already open, a second object installs nothing and reports Installed() as
    // false.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::Drain);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

SessionEnd::~SessionEnd() {
    if (!m_notifier) return;
    for (int s : kSignals)
        ::signal(s, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    // Marking the pipe closed lets a later object install the handlers again.
    g_pipe[0] = g_pipe[1] = -1;
}

void SessionEnd::Drain() {
    char bytes[16];
    ssize_t n;
    // The pipe is non-blocking, so this reads until it is empty and does not wait.
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            Q_EMIT Ending(static_cast<unsigned char>(bytes[i]));
}

} // namespace tl
