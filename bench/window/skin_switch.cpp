// A skin change from the chooser to the repainted main window: selects the other of two skins in the chooser (which
// loads and applies it before returning) and runs events until the window has painted. Runs on whatever platform
// QT_QPA_PLATFORM names (off screen when unset); prints every time and the median.
// Usage: skin_switch <program folder> [changes]
#include "clock_harness.h"
#include "skins/frm_chose_skin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [changes]\n", argv[0]);
        return 2;
    }
    const int changes = argc >= 3 ? std::atoi(argv[2]) : 20;
    if (changes <= 0) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    tl::bench::ClockHarness harness(QString::fromLocal8Bit(argv[1]));
    tl::FrmChoseSkin& chooser = tl::FrmChoseSkin::Touch(harness.app());
    if (!harness.Ok() || !harness.WaitForPaintAfter(0) || chooser.List1().count() < 2) {
        std::fprintf(stderr, "the main window did not come up, or fewer than two skins in %s\n", argv[1]);
        return 1;
    }
    // Two changes first, unmeasured: each skin's files are then in the page cache, as after any earlier use.
    std::vector<double> ms;
    for (int i = -2; i < changes; ++i) {
        const int other = chooser.SelectedPosition() == 0 ? 1 : 0;
        const int before = harness.PaintCount();
        QElapsedTimer timer;
        timer.start();
        chooser.SetSelectedPosition(other);
        if (!harness.WaitForPaintAfter(before) || !harness.Ok()) {
            std::fprintf(stderr, "no repaint after selecting skin %d\n", other);
            return 1;
        }
        if (i >= 0) ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    for (double m : ms)
        std::printf("%.2f ", m);
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    std::printf("\nskin change: median %.2f ms, min %.2f, max %.2f over %zu changes\n", median, ms.front(), ms.back(),
                n);
    return 0;
}
