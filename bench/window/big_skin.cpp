// Start-up with a hostile skin selected: builds a program folder whose selected skin is 40 copies of one GIF (make a
// huge one with `python3 -c "from PIL import Image; Image.new('P', (5000, 5000)).save('/tmp/huge.gif')"`), then
// times the real start-up (chooser, loader, main window) until the window is shown. Run it under /usr/bin/time -v
// for the peak memory.
// Usage: big_skin <build folder> <gif>
#include "clock_harness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <build folder> <gif>\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    QTemporaryDir program;
    const QString skins = program.path() + QStringLiteral("/Skins");
    // "Digital Age" is position 0 and the huge skin position 1, the one a first run applies.
    QDir().mkpath(skins + QStringLiteral("/Huge"));
    const QString from = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Skins/Digital Age");
    QDir().mkpath(skins + QStringLiteral("/Digital Age"));
    for (const QString& f : QDir(from).entryList(QDir::Files))
        QFile::copy(from + u'/' + f, skins + QStringLiteral("/Digital Age/") + f);
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly)) return 1;
    const QByteArray gif = source.readAll();
    for (const QString& f : QDir(from).entryList({QStringLiteral("*.gif")}, QDir::Files)) {
        if (f.contains(u'@')) continue;
        QFile out(skins + QStringLiteral("/Huge/") + f);
        if (!out.open(QIODevice::WriteOnly) || out.write(gif) != gif.size()) return 1;
    }
    QFile::copy(from + QStringLiteral("/info.txt"), skins + QStringLiteral("/Huge/info.txt"));
    std::printf("picture: %lld bytes, 40 copies\n", static_cast<long long>(gif.size()));

    QElapsedTimer timer;
    timer.start();
    tl::bench::ClockHarness harness(program.path());
    harness.Main();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("start-up with the huge skin selected: %.0f ms, ThemePath %s, %s\n", ms,
                qPrintable(harness.app().settings.ThemePath), harness.Ok() ? "no message" : "a message was shown");
    std::printf("peak resident: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
