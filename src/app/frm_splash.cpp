/*
 * Builds the frameless, always-on-top splash window: a blue background, the splash and icon
 * pictures from the resources, and white labels for the version, web address and email, centred on
 * the primary screen's free area. Its timer's tick hands control to StartUpStage2; here the timer
 * is only set up.
 */
#include "app/frm_splash.h"

#include "app/startup.h"
#include "tl_version.h"
#include "ui/dialog_kit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

// The pictures stored with the windows live in the library's resources, which a static link would drop unasked.
static void InitResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands before namespace
    // tl.
    Q_INIT_RESOURCE(resources);
}

namespace tl {

namespace {

QLabel* WhiteLabel(QWidget* parent, const QString& text, QRect box) {
    // The parent widget owns the label; only the text colour changes, so the window's blue shows
    // behind it.
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    l->setGeometry(box);
    return l;
}

} // namespace

FrmSplash& FrmSplash::Touch(App& app) {
    return app.registry.Touch<FrmSplash>([&] { return new FrmSplash(app); });
}

FrmSplash::FrmSplash(App& app)
    : Form(app.registry, nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_app(app) {
    // Must run before the pixmaps below load from ":/".
    InitResources();
    setWindowTitle(QStringLiteral("Tempolite"));
    setFixedSize(TwipsSize(6210, 2820));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTitleBlue);
    setPalette(pal);
    // Without this the palette's Window colour would not be painted behind the children.
    setAutoFillBackground(true);

    m_imgMain = new QLabel(this);
    m_imgMain->setPixmap(QPixmap(QStringLiteral(":/splash.gif")));
    m_imgMain->setGeometry(40, 24, 145 * 2, 47 * 2);
    m_imgMain->setScaledContents(true);
    m_image1 = new QLabel(this);
    m_image1->setPixmap(QPixmap(QStringLiteral(":/icon.png")));
    // Placed from width(), which setFixedSize has already fixed.
    m_image1->setGeometry(width() - 80, 32, 48, 48);
    m_image1->setScaledContents(true);
    m_lblVersion = WhiteLabel(this, QStringLiteral("Version ") + QLatin1String(kVersion), QRect(40, 124, 200, 18));
    m_lblWebsite = WhiteLabel(this, kHomePage, QRect(40, 144, 330, 18));
    m_lblEmail = WhiteLabel(this, kEmail, QRect(40, 162, 330, 18));

    // With no primary screen the window keeps its default position.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    m_timer1.SetInterval(1);
    m_timer1.OnTick([this] { StartUpStage2(m_app, *this); }); // enabled by start-up once the splash is painted
}

} // namespace tl
