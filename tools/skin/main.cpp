// tempolite-skin: a skin author's tool built from the clock's own loader, display composer and face painter.
//   tempolite-skin check DIR      every file that keeps the skin from loading, in the loader's order
//   tempolite-skin render DIR [--time 'YYYY-MM-DD hh:mm:ss'] [--12h] [--no-seconds] [--scale 2] -o face.png
#include "face/face_painter.h"
#include "face/lcd_composer.h"
#include "face/main_controls.h"
#include "face/main_face.h"
#include "model/settings.h"
#include "platform/clock.h"
#include "skins/skin_loader.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char* const kUsage =
    "usage: tempolite-skin check DIR\n"
    "       tempolite-skin render DIR [--time 'YYYY-MM-DD hh:mm:ss'] [--12h] [--no-seconds] [--scale N] -o FILE.png\n";

// Prints the reason when given, then the usage text, and returns 2 for misuse, apart from the 1
// used when a skin or output fails.
int Usage(const char* why) {
    if (why) std::fprintf(stderr, "tempolite-skin: %s\n", why);
    std::fputs(kUsage, stderr);
    return 2;
}

// Problems go to stdout, one per line; the result is 1 when the path is not a folder or any
// problem is found, else 0.
int Check(const QString& dir) {
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "tempolite-skin: %s is not a folder\n", qPrintable(dir));
        return 1;
    }
    const auto problems = tl::CheckSkin(dir);
    for (const tl::SkinProblem& p : problems)
        std::printf("%s: %s\n", qPrintable(p.file), qPrintable(p.problem));
    if (!problems.empty()) {
        std::printf("%s would not load (%zu problems)\n", qPrintable(dir), problems.size());
        return 1;
    }
    std::printf("%s loads\n", qPrintable(dir));
    return 0;
}

// The display's visibility as the main window keeps it: every control as created, then the composer's changes.
class VisibilityRecord final : public tl::IDisplayTarget {
public:
    // Starts from each control's startVisible, with bit i standing for MainControls()[i].
    VisibilityRecord() {
        const auto& controls = tl::MainControls();
        for (size_t i = 0; i < controls.size(); ++i)
            visible.set(i, controls[i].startVisible);
    }
    void ApplyVisibility(const tl::Visibility& mask, const tl::Visibility& value) override {
        // Only bits set in mask change. For example, visible 1010, mask 0110 and value 0101 give
        // 1000 | 0100 = 1100.
        visible = (visible & ~mask) | (value & mask);
    }
    tl::Visibility visible;
};

int Render(const QString& dir, const QStringList& options) {
    QString out;
    QString time;
    bool hours12 = false;
    bool noSeconds = false;
    double scale = 1.0;
    // Flags stand alone, while -o, --time and --scale take the next argument; one of them given
    // last with no value falls through to "unknown option".
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& o = options[i];
        if (o == u"--12h") {
            hours12 = true;
        } else if (o == u"--no-seconds") {
            noSeconds = true;
        } else if ((o == u"-o" || o == u"--time" || o == u"--scale") && i + 1 < options.size()) {
            const QString& v = options[++i];
            if (o == u"-o") out = v;
            if (o == u"--time") time = v;
            if (o == u"--scale") {
                bool ok = false;
                scale = v.toDouble(&ok);
                if (!ok || scale < 1 || scale > 4) return Usage("--scale takes a number from 1 to 4");
            }
        } else {
            return Usage(qPrintable(QStringLiteral("unknown option %1").arg(o)));
        }
    }
    if (out.isEmpty()) return Usage("render needs -o FILE.png");

    // Without --time the real clock is used; with it, a fake clock fixed at that moment makes
    // repeated renders match.
    std::unique_ptr<tl::IClock> clock = std::make_unique<tl::SystemClock>();
    if (!time.isEmpty()) {
        // The text must match the format exactly, so a time without seconds is invalid and
        // rejected.
        const QDateTime t = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!t.isValid()) return Usage("--time takes 'YYYY-MM-DD hh:mm:ss'");
        clock = std::make_unique<tl::FakeClock>(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                                t.time().minute(), t.time().second());
    }

    tl::FacePainter face;
    face.SetPixelRatio(scale);
    // Both checks run, so a skin whose pictures load but which CheckSkin faults still fails with
    // its problems listed.
    const auto problems = tl::CheckSkin(dir);
    if (!tl::LoadSkinPictures(dir, face) || !problems.empty()) {
        for (const tl::SkinProblem& p : problems)
            std::fprintf(stderr, "%s: %s\n", qPrintable(p.file), qPrintable(p.problem));
        std::fprintf(stderr, "tempolite-skin: %s does not load\n", qPrintable(dir));
        return 1;
    }
    const auto colour = tl::ReadSkinColour(dir);
    if (!colour) return 1; // CheckSkin has listed what is wrong with info.txt
    face.SetStatusColor(*colour);

    tl::Settings settings;
    settings.Hours24 = !hours12;
    settings.ShowSec = !noSeconds;
    // Every date part is switched on, so only the clock and seconds depend on the options.
    settings.ShowYear = settings.ShowDay = settings.ShowDate = settings.ShowMonth = true;
    tl::SettingsDateSwitches switches(settings);
    VisibilityRecord display;
    // SetTime's visibility changes land in display through ApplyVisibility, leaving
    // display.visible as the window would keep it.
    tl::SetTime(*clock, settings, switches, display);

    // The window size in pixels is derived from the main form's twip dimensions.
    const QSize window(tl::kMainWidthTwips / tl::kTwipsPerPixel, tl::kMainHeightTwips / tl::kTwipsPerPixel);
    const QImage img =
        face.Render(window, display.visible, tl::kAlarmNotSet, tl::StatusLabelFont(QApplication::font()));
    if (!img.save(out, "PNG")) {
        std::fprintf(stderr, "tempolite-skin: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s: %d x %d\n", qPrintable(out), img.width(), img.height());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Off screen unless the caller chose a platform: the tool never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // Both a command and a DIR are needed before anything else is read.
    if (args.size() < 2) return Usage(nullptr);
    const QString command = args.takeFirst();
    const QString dir = args.takeFirst();
    // check refuses extra arguments, while render passes the rest to Render as options.
    if (command == u"check") return args.isEmpty() ? Check(dir) : Usage("check takes only DIR");
    if (command == u"render") return Render(dir, args);
    return Usage(qPrintable(QStringLiteral("unknown command %1").arg(command)));
}
