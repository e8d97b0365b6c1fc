// The floor program: FloorFace on screen, ticking every 100 ms from the system clock with a plain coarse timer, as
// a bare Qt window would. bench/window/idle_cpu.sh runs it beside the clock.
//
// With --paced it is the least a Qt clock with the clock's own pace can cost: woken only at each wall-clock second
// and half second (a precise single-shot timer re-armed from the wall clock), repainting the seconds that changed and
// blinking the colons, with X11 shared memory off as the clock has it. Whatever the clock costs beyond it is the
// clock's own; what it costs beyond xclock is the toolkit's.

#include "floor_face.h"

#include <QApplication>
#include <QTimer>

#include <cstring>

int main(int argc, char** argv) {
    const bool paced = argc > 1 && std::strcmp(argv[1], "--paced") == 0;
    if (paced && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    tl::bench::FloorFace face;
    face.Tick(QTime::currentTime());
    QTimer timer;
    if (paced) {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &face, [&face, &timer] {
            const QTime now = QTime::currentTime();
            face.Tick(now);
            face.SetColons(now.msec() < 500);
            timer.start(500 - now.msec() % 500 + 2); // 2 ms after the next half second
        });
        timer.start(0);
    } else {
        timer.setTimerType(Qt::CoarseTimer);
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, &face, [&face] { face.Tick(QTime::currentTime()); });
        timer.start();
    }
    face.show();
    return QApplication::exec();
}
