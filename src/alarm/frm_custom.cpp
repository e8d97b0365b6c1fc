#include "alarm/frm_custom.h"

#include "alarm/alarm_rules.h"
#include "alarm/frm_music.h"
#include "ui/dialog_kit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

// The sign pictures live in the library's resources, which a static link would drop unasked.
static void InitAlarmResources() {
    Q_INIT_RESOURCE(alarm);
}

namespace tl {

namespace {

QLabel* Sign(QWidget* parent, const char* name, const QString& resource) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(QPixmap(resource));
    l->setScaledContents(true);
    l->setGeometry(Twips(165, 240, 585, 585));
    l->hide();
    return l;
}

} // namespace

FrmCustom& FrmCustom::Touch(App& app) {
    return app.registry.Touch<FrmCustom>([&] { return new FrmCustom(app); });
}

FrmCustom::FrmCustom(App& app) : Form(app.registry, nullptr, Qt::Dialog), m_app(app) {
    InitAlarmResources();
    setObjectName(QStringLiteral("frmCustom"));
    setWindowTitle(QStringLiteral("Custom Message"));
    setFixedSize(TwipsSize(6405, 1875));
    // Over the clock; while a dialog holds the clock (the set-up dialog, the about box), over that dialog, which
    // keeps the alert outside its modality: the alarm must be answerable whatever is open.
    KeepOwnedBy(*this, [this]() -> QWidget* {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) return modal;
        return m_app.mainFace ? m_app.mainFace().Widget() : nullptr;
    });

    imgRed = Sign(this, "imgRed", QStringLiteral(":/alarm/signs/red.png"));
    imgYellow = Sign(this, "imgYellow", QStringLiteral(":/alarm/signs/yellow.png"));
    imgGreen = Sign(this, "imgGreen", QStringLiteral(":/alarm/signs/green.png"));

    lblCustom = new QLabel(QStringLiteral("Automatic Alert..."), this);
    lblCustom->setObjectName(QStringLiteral("lblCustom"));
    lblCustom->setGeometry(Twips(1065, 120, 5190, 1095));
    // A message is the user's text, never markup: "<img src=...>" must not make the label read files.
    lblCustom->setTextFormat(Qt::PlainText);
    lblCustom->setWordWrap(true);
    lblCustom->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdSnooz = new QPushButton(QStringLiteral("&Snooze"), this);
    cmdSnooz->setObjectName(QStringLiteral("cmdSnooz"));
    cmdSnooz->setGeometry(Twips(4200, 1440, 975, 375));
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(Twips(5280, 1440, 975, 375));
    for (QPushButton* b : {cmdSnooz, cmdOk}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(cmdSnooz, cmdOk);

    mnuSnooz = new QMenu(QStringLiteral("&Snooz"), this);
    mnuSnooz->setObjectName(QStringLiteral("mnuSnooz"));
    const std::pair<QAction**, std::pair<const char*, int>> entries[] = {
        {&mnuSnooz1, {"&1 Min", 1}},    {&mnuSnooz2, {"&2 Min", 2}},    {&mnuSnooz5, {"&5Min", 5}},
        {&mnuSnooz10, {"1&0 Min", 10}}, {&mnuSnooz15, {"15 &Min", 15}},
    };
    for (const auto& [slot, entry] : entries) {
        const int minutes = entry.second;
        *slot = mnuSnooz->addAction(QString::fromLatin1(entry.first));
        connect(*slot, &QAction::triggered, this, [this, minutes] { Snooze(minutes); });
    }

    connect(cmdOk, &QPushButton::clicked, this, &FrmCustom::cmdOk_Click);
    connect(cmdSnooz, &QPushButton::clicked, this, &FrmCustom::cmdSnooz_Click);
}

void FrmCustom::Load() {
    const Settings& s = m_app.settings;
    if (s.MusicCustomBol) lblCustom->setText(s.MusicCustom);
    auto only = [this](QLabel* shown) {
        for (QLabel* l : {imgRed, imgYellow, imgGreen})
            l->setVisible(l == shown);
    };
    if (s.GreenSign) only(imgGreen);
    if (s.YellowSign) only(imgYellow);
    if (s.RedSign) only(imgRed);
    FitToText(*this); // the message is known now
}

void FrmCustom::ShowAlert() {
    if (!isVisible()) {
        // Beside the set-up dialog when it is open: that dialog blocks only the clock, not this window.
        if (FrmMusic* music = m_app.registry.Find<FrmMusic>(); music && music->isVisible()) {
            const QRect d = music->frameGeometry();
            QPoint at(d.left(), d.bottom() + 8);
            if (const QScreen* screen = music->screen()) {
                // Above the dialog when there is no room below it.
                const QRect room = screen->availableGeometry();
                if (at.y() + frameGeometry().height() > room.bottom()) at.setY(d.top() - 8 - frameGeometry().height());
            }
            MoveOnClockScreen(*this, at, music->parentWidget());
        }
        show();
        cmdSnooz->setFocus();
    }
    ShowInFront(*this);
    // Where the window manager keeps focus elsewhere, the taskbar still shows that the alarm wants the user.
    QApplication::alert(this);
}

void FrmCustom::showEvent(QShowEvent* event) {
    m_painted = false;
    Form::showEvent(event);
}

void FrmCustom::hideEvent(QHideEvent* event) {
    m_painted = false;
    Form::hideEvent(event);
}

void FrmCustom::paintEvent(QPaintEvent* event) {
    // Qt paints a window only once the window system has exposed it: a paint means the alert is on screen.
    m_painted = true;
    Form::paintEvent(event);
}

void FrmCustom::closeEvent(QCloseEvent* event) {
    m_app.notifier.Close();
    Form::closeEvent(event);
}

void FrmCustom::cmdOk_Click() {
    IMainFace& face = m_app.mainFace();
    face.SetLightVisible(false);
    face.SetStatusCaption(kAlarmNotSet);
    m_app.notifier.Close();
    m_app.sound.Stop(); // a long alarm sound plays on after its synchronous play returned
    if (FrmMusic* music = m_app.registry.Find<FrmMusic>()) music->Unload();
    Unload();
}

void FrmCustom::cmdSnooz_Click() {
    // Under the button: its lower left corner.
    mnuSnooz->popup(mapToGlobal(Twips(4200, 1815, 0, 0).topLeft()));
}

void FrmCustom::Snooze(int minutes) {
    SnoozeAlarm(m_app.settings, minutes, m_app.clock.Now());
    IMainFace& face = m_app.mainFace();
    face.SetStatusCaption(AlarmSnoozeStatusText(m_app.settings));
    face.SetLightVisible(true);
    m_app.notifier.Close();
    m_app.sound.Stop();
    hide();
}

} // namespace tl
