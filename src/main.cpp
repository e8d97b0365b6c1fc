// Wiring only: the real services, the App, and start-up.
#include "app/startup.h"
#include "face/app.h"
#include "platform/paths.h"
#include "platform/sdl_sound.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(resources);
    // The clock repaints a few small boxes a second. Through X11 shared memory each repaint waits for the server's
    // completion event, which wakes the program twice more per repaint; sent plainly, such small areas cost
    // nothing extra and the idle clock wakes only for its ticks. A user's own choice in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tempolite"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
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
    tl::App app{{clock, *sound, pump, messages, urls, files, process, store, tl::ProgramFolder()},
                tl::Settings{},
                {},
                {},
                {},
                {}};
    tl::WireApp(app);
    QObject::connect(&app.registry, &tl::WindowRegistry::AllClosed, &qapp, [] { QCoreApplication::exit(0); });

    tl::StartUpStage1(app);
    return QApplication::exec();
}
