// The floor program: FloorFace on screen, ticking every 100 ms from the system clock with a plain coarse timer, as
// a bare Qt window would. bench/window/idle_cpu.sh runs it beside the clock.
#include "floor_face.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tl::bench::FloorFace face;
    face.Tick(QTime::currentTime());
    QTimer timer;
    timer.setTimerType(Qt::CoarseTimer);
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, &face, [&face] { face.Tick(QTime::currentTime()); });
    timer.start();
    face.show();
    return QApplication::exec();
}
