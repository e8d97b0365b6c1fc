// Wiring only: the command line, the display check, one clock per session, the real services, the App, and start-up.
#include "app/startup.h"
#include "face/app.h"
#include "platform/dbus_notifier.h"
#include "platform/display_check.h"
#include "platform/paths.h"
#include "platform/sdl_sound.h"
#include "platform/session_bus.h"
#include "platform/single_instance.h"
#include "tl_version.h"
#include "ui/dialog_kit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstdio>

namespace {

// --help and --version are answered before any window system is touched, so both work without a display.
void ParseCommandLine(QCommandLineParser& parser, const QStringList& args) {
    parser.setApplicationDescription(QStringLiteral("A desktop LCD clock with skins, an alarm and an hourly chime."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.parse(args); // unknown options may be Qt's own (-platform, -display): judged once Qt has taken them
}

} // namespace

int main(int argc, char** argv) {
    // Before anything can touch D-Bus: a bus the session names, or none (never one autolaunched for us).
    tl::ChooseSessionBus();
    Q_INIT_RESOURCE(resources);
    QCoreApplication::setApplicationName(QStringLiteral("Tempolite"));
    QCoreApplication::setApplicationVersion(QLatin1String(tl::kVersion));

    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    {
        QCommandLineParser early;
        ParseCommandLine(early, args);
        if (early.isSet(QStringLiteral("help"))) {
            std::fputs(
                qPrintable(early.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("tempolite"))),
                stdout);
            return 0;
        }
        if (early.isSet(QStringLiteral("version"))) {
            std::printf("Tempolite %s\n", tl::kVersion);
            return 0;
        }
    }
    tl::DisplayChoice display = tl::CheckDisplay(args);
    if (!display.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(display.problem));
        return 1;
    }
    if (!display.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", display.platform.toLocal8Bit());

    // The clock repaints a few small boxes a second. Through X11 shared memory each repaint waits for the server's
    // completion event, which wakes the program twice more per repaint; sent plainly, such small areas cost
    // nothing extra and the idle clock wakes only for its ticks. A user's own choice in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication qapp(argc, argv);
    display.connection.reset(); // Qt has its own connection now
    // The Wayland app id and the X11 class name the desktop's menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tempolite.Tempolite"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    {
        QCommandLineParser parser;
        ParseCommandLine(parser, qapp.arguments());
        if (!parser.unknownOptionNames().isEmpty() || !parser.positionalArguments().isEmpty()) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(parser.errorText().isEmpty() ? QStringLiteral("Tempolite takes no file names.")
                                                                 : parser.errorText()));
            return 1;
        }
    }

    // A second start brings the running clock forward and ends before it reads or writes any setting.
    tl::SingleInstance instance(tl::SingleInstance::SocketNameFor(QGuiApplication::platformName()));
    if (!instance.BecomeTheOne()) return 0;

    // Hidden windows (the skin chooser kept for the loader) must not keep the process alive, and the splash
    // closing before the main window shows must not end it: the window registry decides.
    QApplication::setQuitOnLastWindowClosed(false);

    tl::SystemClock clock;
    std::unique_ptr<tl::ISound> sound = tl::MakeSystemSound();
    tl::QtEventPump pump;
    tl::QtMessageBox messages;
    tl::DesktopUrlOpener urls;
    tl::QtFileChooser files;
    tl::RealProcess process;
    tl::SettingsStore store;
    tl::DbusNotifier notifier;
    tl::App app{{clock, *sound, pump, messages, urls, files, process, store, notifier, tl::ProgramFolder()},
                tl::Settings{},
                {},
                {},
                {},
                {}};
    tl::WireApp(app);
    QObject::connect(&app.registry, &tl::WindowRegistry::AllClosed, &qapp, [] { QCoreApplication::exit(0); });
    QObject::connect(&instance, &tl::SingleInstance::ComeForward, &qapp, [&app] {
        QWidget* face = app.mainFace().Widget();
        if (!face->isVisible()) return; // still starting: it comes up in front anyway
        face->setWindowState(face->windowState() & ~Qt::WindowMinimized);
        tl::ShowInFront(*face);
    });

    tl::StartUpStage1(app);
    return QApplication::exec();
}
