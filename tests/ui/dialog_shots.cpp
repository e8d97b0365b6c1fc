// dialog_shots <folder> <points> <suffix>: grabs each dialog (set-up, alert, options, about, skin chooser) on the
// offscreen platform at <points> of DejaVu Sans and writes <folder>/<dialog>_<suffix>.png. Run it with
// QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=192 for the fonts of a 200 % desktop. Not a test: it makes the pictures of
// docs/screenshots/dialogs/.
#include "alarm/frm_custom.h"
#include "alarm/frm_music.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "options/frm_options.h"
#include "skins/frm_chose_skin.h"
#include "support/test_app.h"
#include "ui/dialog_kit.h"
#include "ui/frm_about.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: dialog_shots <folder> <points> <suffix>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(QString::fromLocal8Bit(argv[2]).toInt());
    QApplication::setFont(font);
    const QString suffix = QString::fromLocal8Bit(argv[3]);

    tl::test::TestApp t;
    // The shipped skins, so the chooser lists them.
    QFile::link(QStringLiteral(TL_BUILD_DIR "/Skins"), t.ProgramFolder() + QStringLiteral("/Skins"));
    tl::App& app = t.app();
    tl::WireApp(app);
    tl::FrmMain::Touch(app).show();
    t.clock.Set(2026, 12, 9, 9, 5, 3);

    auto save = [&](QWidget& w, const char* name) {
        const QString file = folder + u'/' + QLatin1String(name) + u'_' + suffix + QStringLiteral(".png");
        if (!w.grab().save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        static_cast<tl::Form&>(w).Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    save(tl::FrmMusic::Open(app), "setup");
    app.settings.MusicCustomBol = true;
    app.settings.MusicCustom = QStringLiteral("Take the bread out of the oven, switch the oven off, and call Margaret "
                                              "about the train tickets for Saturday morning.");
    app.settings.YellowSign = true;
    tl::FrmCustom& alert = tl::FrmCustom::Touch(app);
    alert.ShowAlert();
    save(alert, "alert");
    tl::FrmOptions::ShowModeless(app);
    save(tl::FrmOptions::Touch(app), "options");
    tl::FrmAbout& about = tl::FrmAbout::Touch(app.registry);
    tl::ShowInFront(about);
    save(about, "about");
    tl::FrmChoseSkin& chooser = tl::FrmChoseSkin::Touch(app);
    tl::ShowInFront(chooser);
    save(chooser, "skin_chooser");
    return 0;
}
