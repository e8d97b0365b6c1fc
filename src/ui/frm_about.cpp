/*
 * Builds the about box and shows it on demand. The constructor lays every control out in twips on
 * a fixed-size blue window with white text, loads the pictures from the library's resources, fills
 * the notice with the web address and wires the single picture button to close the window, with
 * Enter and Escape pressing it. FitToText runs only after all controls exist, and centring follows
 * so it uses the final size. Touch hands out the one instance kept by the WindowRegistry, and
 * ShowModal adopts an owner, sets the modality, shows the box and waits in a local event loop
 * until the box is destroyed.
 */
#include "ui/frm_about.h"

#include "tl_version.h"
#include "ui/dialog_kit.h"

#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// The pictures stored with the windows live in the library's resources, which a static link would drop unasked.
static void InitAboutResources() {
    Q_INIT_RESOURCE(resources);
}

namespace tl {

namespace {

// The label takes the pixmap's own size at `at`, so the picture decides the box; a resource that
// fails to load gives a null pixmap and a label of zero size.
QLabel* Picture(QWidget* parent, const char* name, const QString& resource, QPoint at) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    const QPixmap pm(resource);
    l->setPixmap(pm);
    l->setGeometry(QRect(at, pm.size()));
    return l;
}

// The translucent background lets the window's blue show through, and the text takes the white
// WindowText of the window's palette.
QLabel* Text(QWidget* parent, const char* name, const QString& text, QRect box) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(box);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// Both corners share one y, and QRect's bottom-right corner is inclusive, so the frame is exactly
// one pixel tall; the auto-filled Window role paints it in `colour`.
QFrame* Line(QWidget* parent, QColor colour, int topTwips) {
    auto* f = new QFrame(parent);
    f->setGeometry(QRect(QPoint(TwipsToPixels(90), TwipsToPixels(topTwips)),
                         QPoint(TwipsToPixels(5654), TwipsToPixels(topTwips))));
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, colour);
    f->setPalette(pal);
    return f;
}

// %1 is filled with the web address by arg() in the constructor.
const QString kNotice = QStringLiteral(
    "Upgrades and new skins:\n%1\n"
    "\n"
    "Tempolite comes as it is, without warranty of any kind. You may use it freely and give away unchanged "
    "copies free of charge.");

} // namespace

FrmAbout::FrmAbout(WindowRegistry& registry)
    : Form(registry, nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // Runs before the first QPixmap or QIcon below reads a ":/" path, which would otherwise find
    // nothing.
    InitAboutResources();
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString());
    // TwipsSize divides as integers, so the size in pixels drops any fraction of a pixel.
    setFixedSize(TwipsSize(5730, 4065));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTitleBlue);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    // Without auto-fill the Window colour set above would not be painted.
    setAutoFillBackground(true);

    // A zero-sized Twips box is used only for its converted top-left corner; the picture gives the
    // size.
    m_image1 = Picture(this, "Image1", QStringLiteral(":/about.gif"), Twips(600, 240, 0, 0).topLeft());
    m_image2 = Picture(this, "Image2", QStringLiteral(":/about_icon.gif"), Twips(120, 290, 0, 0).topLeft());
    m_lblVersion =
        Text(this, "lblVersion", QStringLiteral("Version ") + QLatin1String(kVersion), Twips(4080, 1440, 1455, 255));
    m_lblEmail = Text(this, "lblEmail", QStringLiteral("E-mail: ") + kAboutEmail, Twips(120, 1800, 5055, 255));
    m_lblWebsite = Text(this, "lblWebsite", QStringLiteral("Web: ") + kAboutWebsite, Twips(120, 2040, 5175, 255));
    // An etched separator: a grey line over a white one a pixel below.
    m_lineGrey = Line(this, QColor(128, 128, 128), 2325);
    m_lineWhite = Line(this, Qt::white, 2340);

    m_txtProtext = new QPlainTextEdit(kNotice.arg(kAboutWebsite), this);
    m_txtProtext->setObjectName(QStringLiteral("txtProtext"));
    m_txtProtext->setGeometry(Twips(120, 2520, 4575, 1455));
    m_txtProtext->setReadOnly(true);
    // Without this the text box would inherit the blue and white palette set on the window.
    m_txtProtext->setPalette(QGuiApplication::palette()); // the text box keeps the system's colours

    m_cmdOK = new QPushButton(this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(Twips(4845, 3360, 660, 585));
    m_cmdOK->setIcon(QIcon(QStringLiteral(":/about_ok.gif")));
    m_cmdOK->setIconSize(QSize(32, 32));
    // The button takes the system palette for the same reason as the text box.
    m_cmdOK->setPalette(QGuiApplication::palette());
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QWidget::close);
    // The one button is both the default and the cancel button.
    EnterPresses(*this, *m_cmdOK);
    EscapePresses(*this, *m_cmdOK);

    setTabOrder(m_txtProtext, m_cmdOK);
    m_cmdOK->setFocus();
    // The caption stays empty; listeners hear what the box is, and the picture button and the notice are named.
    setAccessibleName(QStringLiteral("About Tempolite"));
    m_cmdOK->setAccessibleName(QStringLiteral("OK"));
    m_txtProtext->setAccessibleName(QStringLiteral("Notice"));
    // FitToText can grow controls and the window past the fixed size set above when the font needs
    // more room.
    FitToText(*this);
    // With no clock yet, the box centres on the primary screen.
    CentreOn(nullptr);
    // The lambda reads parentWidget() on every show, so an owner set later by ShowModal is picked
    // up.
    KeepOwnedBy(*this, [this] { return parentWidget(); });
}

void FrmAbout::CentreOn(const QWidget* clock) {
    CentreOnClockScreen(*this, clock);
}

FrmAbout& FrmAbout::Touch(WindowRegistry& registry) {
    // The factory runs only when the registry holds no FrmAbout yet.
    return registry.Touch<FrmAbout>([&registry] { return new FrmAbout(registry); });
}

void FrmAbout::ShowModal(WindowRegistry& registry, QWidget* owner) {
    // QPointer turns null if the box is deleted, so the checks below never touch a destroyed box.
    QPointer<FrmAbout> box = &Touch(registry);
    if (owner && box->parentWidget() != owner) {
        // Passing the box's own flags keeps it a Dialog window; setParent with a parent alone
        // would reset its window type and embed it in the owner.
        box->setParent(owner, box->windowFlags());
        box->CentreOn(owner); // on the clock's screen
    }
    // WindowModal blocks only the owner's window, while ApplicationModal blocks every window.
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    ShowInFront(*box);
    // The box unloads itself when closed; wait for that, letting every event run meanwhile.
    QEventLoop loop;
    connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    // destroyed is connected before the check, so exec() returns once the box is deleted; the loop
    // is skipped when the box is already gone or reports Unloading().
    if (box && !box->Unloading()) loop.exec();
}

} // namespace tl
