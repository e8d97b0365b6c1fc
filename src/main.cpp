// Wiring only: the command line, the display check, one clock per session, the real services, the App, the end of
// the session, and start-up.
#include "app/command_line.h"
#include "app/main_actions.h"
#include "app/startup.h"
#include "face/app.h"
#include "platform/dbus_notifier.h"
#include "platform/display_check.h"
#include "platform/paths.h"
#include "platform/sdl_sound.h"
#include "platform/session_bus.h"
#include "platform/session_end.h"
#include "platform/single_instance.h"
#include "tl_version.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char** argv) {
    // Before anything can touch D-Bus: a bus the session names, or none (never one autolaunched for us).
    tl::ChooseSessionBus();
    Q_INIT_RESOURCE(resources);
    QCoreApplication::setApplicationName(QStringLiteral("Tempolite"));
    QCoreApplication::setApplicationVersion(QLatin1String(tl::kVersion));

    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The command line is answered before the display is looked at, so that a mistake in it is named with or
    // without a desktop.
    const tl::CommandLine commandLine = tl::ParseCommandLine(args);
    if (commandLine.action != tl::CommandLine::Action::Run) {
        std::fputs(qPrintable(commandLine.text),
                   commandLine.action == tl::CommandLine::Action::Print ? stdout : stderr);
        if (commandLine.action == tl::CommandLine::Action::Fail) std::fputc('\n', stderr);
        return commandLine.status;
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
    // The Wayland app id names the desktop's menu entry and icon. On X11 the window's class is the application
    // name ("Tempolite"), which the entry's StartupWMClass names.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tempolite.Tempolite"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // A second start brings the running clock forward, handing it this start's activation token, and ends before
    // it reads or writes any setting.
    tl::SingleInstance instance(tl::SingleInstance::SocketNameFor(QGuiApplication::platformName()));
    if (!instance.BecomeTheOne(tl::SingleInstance::StartupToken())) return 0;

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
    QObject::connect(&instance, &tl::SingleInstance::ComeForward, &qapp,
                     [&app](const QByteArray& token) { tl::BringForward(app, token); });
    // Logging out ends the clock as its exit button does, settings saved; the window's close box still does not.
    tl::SessionEnd sessionEnd;
    tl::EndWithTheSession(app, sessionEnd);

    tl::StartUpStage1(app);
    return QApplication::exec();
}
