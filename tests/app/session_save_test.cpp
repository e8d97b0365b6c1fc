// The end of the session saves as the exit button does: a real signal through the real handler, the real settings
// file in a temporary XDG_CONFIG_HOME.
#include "app/main_actions.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/session_end.h"
#include "support/test_app.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

namespace tl {
namespace {

// A clock wired to end with the session, as main() wires it.
struct SessionClock {
    SessionClock() {
        WireApp(t.app());
        main = &FrmMain::Touch(t.app());
        EndWithTheSession(t.app(), ending);
        QObject::connect(&ending, &SessionEnd::Ending, &ending, [this] { ++endings; });
    }
    // Raises the signal and runs the event loop until the clock has handled it (a hang guard only bounds it).
    void Raise(int signalNumber) {
        const int before = endings;
        std::raise(signalNumber);
        const QDeadlineTimer guard(10000);
        while (endings == before && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_GT(endings, before);
    }
    test::TestApp t;
    SessionEnd ending;
    FrmMain* main = nullptr;
    int endings = 0;
};

// Guards a logout (SIGTERM, or SIGHUP from a closed terminal) losing a moved clock and a lit lamp: the clock saves
// as at its exit button, then ends.
TEST(SessionSaveTest, EndingSignalSavesThePlaceAndEnds) {
    for (int s : {SIGTERM, SIGHUP}) {
        SessionClock clock;
        clock.main->MoveToTwips(3000, 4500);
        clock.main->SetLightVisible(true);
        clock.Raise(s);
        EXPECT_EQ(clock.t.app().registry.Count(), 0) << s;
        const QString file = QString::fromUtf8(clock.t.config.ReadSettingsFile());
        for (const char* line : {"Left=3000", "Top=4500", "LightOn=True"})
            EXPECT_TRUE(file.contains(QString::fromLatin1(line))) << s << " " << line;
    }
}

// Guards a double save (the session manager's request and the signal both come) and a save after the close box,
// which ends without saving: only the first ending counts.
TEST(SessionSaveTest, OnlyTheFirstEndingCounts) {
    struct Case {
        const char* name;
        bool closeBoxFirst;
    } cases[] = {{"signal, then the session manager", false}, {"close box, then the signal", true}};
    for (const Case& c : cases) {
        SessionClock clock;
        clock.main->MoveToTwips(1500, 1500);
        if (c.closeBoxFirst) clock.main->close();
        clock.Raise(SIGTERM);
        EXPECT_EQ(QFileInfo::exists(clock.t.config.SettingsFile()), !c.closeBoxFirst) << c.name;
        // What a later request would overwrite, were it to save again.
        clock.t.config.WriteSettingsFile("[StartUp]\nLeft=7\n");
        SessionEnding(clock.t.app());
        EXPECT_EQ(clock.t.config.ReadSettingsFile(), QByteArray("[StartUp]\nLeft=7\n")) << c.name;
    }
}

} // namespace
} // namespace tl
