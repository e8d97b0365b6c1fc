// One tick of the main window's 100 ms timer next to one tick of the floor window, for callgrind. Each mode sets a
// window up off screen, then runs RunClockTicks or RunFloorTicks: the only code that callgrind counts when run with
// --toggle-collect='*Run*Ticks*'. A tick is the timer's work plus the repaint it causes, so each one ends with the
// events it posted processed. Ticks move the time on by 100 ms, so one in ten changes a second, as on the desk.
// Usage: tick_cost clock <program folder> [ticks]
//        tick_cost floor [ticks]
#include "clock_harness.h"
#include "floor_face.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tl::bench {

[[gnu::noinline]] void RunClockTicks(FrmMain& main, FakeClock& clock, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        clock.AdvanceMs(100);
        main.Timer1().Fire();
        QCoreApplication::processEvents();
    }
}

[[gnu::noinline]] void RunFloorTicks(FloorFace& face, QTime start, int ticks) {
    for (int i = 1; i <= ticks; ++i) {
        face.Tick(start.addMSecs(100 * i));
        QCoreApplication::processEvents();
    }
}

namespace {

void Report(const char* what, int ticks, int paints, qint64 ns) {
    std::printf("%s: %d ticks, %d paints, %.1f us a tick (wall time, not comparable under valgrind)\n", what, ticks,
                paints, static_cast<double>(ns) / ticks / 1000.0);
}

int RunClock(const QString& folder, int ticks) {
    ClockHarness harness(folder);
    FrmMain& main = harness.Main();
    if (!harness.Ok() || !harness.WaitForPaintAfter(0)) {
        std::fprintf(stderr, "the main window did not come up with its skin from %s\n", qPrintable(folder));
        return 1;
    }
    const int before = harness.PaintCount();
    QElapsedTimer timer;
    timer.start();
    RunClockTicks(main, harness.Clock(), ticks);
    Report("clock", ticks, harness.PaintCount() - before, timer.nsecsElapsed());
    return 0;
}

int RunFloor(int ticks) {
    FloorFace face;
    const QTime start(12, 34, 50);
    face.Tick(start);
    face.show();
    QElapsedTimer waited;
    waited.start();
    while (face.PaintCount() == 0 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (face.PaintCount() == 0) {
        std::fprintf(stderr, "the floor window never painted\n");
        return 1;
    }
    const int before = face.PaintCount();
    QElapsedTimer timer;
    timer.start();
    RunFloorTicks(face, start, ticks);
    Report("floor", ticks, face.PaintCount() - before, timer.nsecsElapsed());
    return 0;
}

} // namespace

} // namespace tl::bench

int main(int argc, char** argv) {
    const bool clock = argc >= 3 && std::strcmp(argv[1], "clock") == 0;
    const bool floor = argc >= 2 && std::strcmp(argv[1], "floor") == 0;
    if (!clock && !floor) {
        std::fprintf(stderr, "usage: %s clock <program folder> [ticks] | %s floor [ticks]\n", argv[0], argv[0]);
        return 2;
    }
    const char* ticksArg = clock ? (argc >= 4 ? argv[3] : nullptr) : (argc >= 3 ? argv[2] : nullptr);
    const int ticks = ticksArg ? std::atoi(ticksArg) : 600;
    if (ticks <= 0) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return clock ? tl::bench::RunClock(QString::fromLocal8Bit(argv[2]), ticks) : tl::bench::RunFloor(ticks);
}
