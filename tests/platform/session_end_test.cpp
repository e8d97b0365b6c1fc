#include "platform/session_end.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace tl {
namespace {

std::vector<int> RaiseAndCollect(SessionEnd& ending, int signalNumber) {
    std::vector<int> got;
    QObject::connect(&ending, &SessionEnd::Ending, &ending, [&got](int n) { got.push_back(n); });
    std::raise(signalNumber);
    const QDeadlineTimer guard(10000); // a hang guard only: the byte is already in the pipe
    while (got.empty() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return got;
}

// Guards the session's end killing the clock before it can save: each ending signal reaches the event loop once,
// and the process lives on.
TEST(SessionEndTest, EachEndingSignalArrivesOnTheEventLoop) {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        SessionEnd ending;
        ASSERT_TRUE(ending.Installed());
        EXPECT_EQ(RaiseAndCollect(ending, s), std::vector<int>{s}) << s;
    }
}

// Guards a clock stuck while ending (a save that waits on a message box) that no second signal could end: the first
// delivery gives the signal back its default, which ends the process.
TEST(SessionEndTest, ASecondSignalEndsAtOnce) {
    EXPECT_EXIT(
        {
            SessionEnd ending;
            RaiseAndCollect(ending, SIGTERM);
            std::raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// Guards signals left pointing at a pipe that is gone: after the object, the default comes back.
TEST(SessionEndTest, GoneObjectLeavesTheDefault) {
    { SessionEnd ending; }
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    SessionEnd again; // and a new one can be made
    EXPECT_TRUE(again.Installed());
}

} // namespace
} // namespace tl
