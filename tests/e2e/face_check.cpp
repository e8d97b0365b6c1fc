// Compares a screenshot of the running clock with the face that the same code renders off screen for the same
// moment and skin. Seconds and the blinking separators are left out: the real clock has ticked on meanwhile.
// Usage: e2e_face_check <program folder> <screenshot.png> <year> <month> <day> <hour> <minute> <second> [noyear]
// (noyear: the face expected with the year switched off)
#include "app/main_window.h"
#include "app/startup.h"
#include "model/settings_io.h"
#include "platform/paths.h"
#include "skins/frm_chose_skin.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Prints any message to standard error instead of showing it, so a stray dialog is reported
// without stopping the comparison.
class NoMessages final : public tl::IMessageBox {
public:
    void Show(const QString& text, tl::MsgIcon, const QString&) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
};

// Only records a request to end instead of ending, so the face is still rendered and compared.
class NoEnd final : public tl::IProcess {
public:
    void EndNow(int) override { ended = true; }
    bool ended = false;
};

} // namespace

int main(int argc, char** argv) {
    // Nine arguments, or ten when the tenth is exactly noyear; any other count exits with code 2.
    const bool noYear = argc == 10 && std::strcmp(argv[9], "noyear") == 0;
    if (argc != 9 && !noYear) {
        std::fprintf(stderr, "usage: %s <program folder> <shot.png> <y> <m> <d> <h> <min> <s> [noyear]\n", argv[0]);
        return 2;
    }
    // Set before QApplication is built, which picks its platform plugin from this variable; the
    // next gives the settings an empty temporary home.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", qPrintable(config.path()), 1);
    QApplication qapp(argc, argv);
    // Fixes the moment from arguments 3 to 8, as year, month, day, hour, minute, second.
    tl::FakeClock clock(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                        std::atoi(argv[7]), std::atoi(argv[8]));
    tl::SilentSound sound;
    tl::QtEventPump pump;
    NoMessages messages;
    tl::DesktopUrlOpener urls;
    tl::QtFileChooser files;
    NoEnd process;
    tl::SettingsStore store;
    tl::NullNotifier notifier;
    tl::App app{{clock, sound, pump, messages, urls, files, process, store, notifier,
                 QDir::cleanPath(QString::fromLocal8Bit(argv[1]))},
                tl::Settings{},
                {},
                {},
                {},
                {}};
    tl::WireApp(app);
    tl::FrmMain& main = tl::FrmMain::Touch(app);
    const tl::WindowPlace place = tl::GetMySetting(store, app.settings, app.programFolder);
    main.MoveToTwips(place.left, place.top);
    // Applied after GetMySetting, which would otherwise replace it with the stored value, and
    // before the skin and time are set.
    if (noYear) app.settings.ShowYear = false;
    tl::SetThemeElse(app);
    main.SetTime();
    const QImage expected = main.RenderFace(1.0).convertToFormat(QImage::Format_RGB32);

    const QImage shot = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    // A size mismatch exits with 1 before any pixel is read, since pixel reads past the smaller
    // image would be invalid.
    if (shot.size() != expected.size()) {
        std::fprintf(stderr, "screenshot is %dx%d, the face %dx%d\n", shot.width(), shot.height(), expected.width(),
                     expected.height());
        return 1;
    }
    // The seconds digits and both separators are left out of the comparison.
    QRegion skip;
    for (const char* name : {"imgDS1_0", "imgDS2_0", "imgDDot", "imgDDot2"})
        skip += tl::FrmMain::BoxOf(tl::Ctl(name));
    long differing = 0, compared = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (skip.contains(QPoint(x, y))) continue;
            ++compared;
            const QRgb a = shot.pixel(x, y), b = expected.pixel(x, y);
            // Summed channel distance: a pixel off by 10, 10 and 5 gives 25, above 24, so it
            // counts as differing.
            const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            if (d > 24) ++differing;
        }
    }
    std::printf("%ld of %ld pixels differ\n", differing, compared);
    // Integer form of differing/compared ≤ 0.1%: with 100000 pixels compared, up to 100 may
    // differ.
    return differing * 1000 <= compared ? 0 : 1; // at most 0.1%
}
