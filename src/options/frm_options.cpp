/*
 * Builds the Options dialog by hand at fixed positions, connects its controls, and moves values
 * between the controls and the shared Settings record. Load fills the controls from Settings.
 * cmdOK_Click writes them back, applies the blink choice to the face and unloads, while Cancel
 * only unloads. m_loading, set for the length of Load, keeps the date boxes from redrawing the
 * face once per box. OptionsDateSwitches lets the display take its date switches from this dialog
 * while it exists and from Settings otherwise.
 */
#include "options/frm_options.h"

#include "face/app.h"
#include "platform/paths.h"
#include "ui/dialog_kit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace tl {

namespace {

const QString kWaveFilter = QStringLiteral("Wave Files (*.wav)|*.wav");

// Creates a captioned widget with the given parent, object name and geometry. The parent owns it
// through Qt's parent-child tree, so no delete is needed.
template <class W> W* Make(QWidget* parent, const char* name, const QString& caption, QRect box) {
    auto* w = new W(caption, parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(box);
    return w;
}

} // namespace

FrmOptions::FrmOptions(App& app)
    : Form(app.registry, nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_app(app) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // The form, the frames and OK/Cancel are placed through the twip helpers. The controls inside
    // a frame take their QRect as given, relative to the frame.
    setFixedSize(TwipsSize(6720, 3915));

    m_fraStyle = Make<QGroupBox>(this, "fraStyle", QStringLiteral("Sty&le"), Twips(120, 0, 2595, 2010));
    m_chkHourly = Make<QCheckBox>(m_fraStyle, "chkHourly", QStringLiteral("&Hourly Sound"), {12, 24, 150, 20});
    m_optAMPM = Make<QRadioButton>(m_fraStyle, "optAMPM", QStringLiteral("&AM/PM"), {12, 60, 150, 20});
    m_opt24 = Make<QRadioButton>(m_fraStyle, "opt24", QStringLiteral("&24 Hours"), {12, 84, 150, 20});

    m_fraLCD = Make<QGroupBox>(this, "fraLCD", QStringLiteral("LCD Options"), Twips(2820, 0, 3825, 2010));
    m_label1 = Make<QLabel>(m_fraLCD, "Label1", QStringLiteral("Shake S&peed"), {10, 22, 112, 16});
    m_slider1 = new QSlider(Qt::Horizontal, m_fraLCD);
    m_slider1->setObjectName(QStringLiteral("Slider1"));
    m_slider1->setGeometry(6, 40, 118, 30);
    // Load clamps a stored speed into this range, and OK stores the value back as int16, which
    // 0..10 always fits.
    m_slider1->setRange(0, 10);
    m_slider1->setSingleStep(1);
    m_slider1->setPageStep(5);
    m_slider1->setTickPosition(QSlider::TicksBelow);
    m_slider1->setTickInterval(1);
    // The label's &p mnemonic then moves focus to the slider.
    m_label1->setBuddy(m_slider1);
    m_chkBlink = Make<QCheckBox>(m_fraLCD, "chkBlink", QStringLiteral("&Blink Dots"), {10, 80, 112, 20});
    m_chkYear = Make<QCheckBox>(m_fraLCD, "chkYear", QStringLiteral("Show &Year"), {130, 18, 120, 20});
    m_chkDay = Make<QCheckBox>(m_fraLCD, "chkDay", QStringLiteral("Show D&ay"), {130, 40, 120, 20});
    m_chkDate = Make<QCheckBox>(m_fraLCD, "ChkDate", QStringLiteral("Show &Date"), {130, 62, 120, 20});
    m_chkMonth = Make<QCheckBox>(m_fraLCD, "chkMonth", QStringLiteral("Show &Month"), {130, 84, 120, 20});
    m_chkSec = Make<QCheckBox>(m_fraLCD, "chkSec", QStringLiteral("Show Sec&ond"), {130, 106, 120, 20});

    m_fraAlarm = Make<QGroupBox>(this, "fraAlarm", QStringLiteral("Alarm &Sound"), Twips(120, 2130, 3030, 1245));
    m_optADefault = Make<QRadioButton>(m_fraAlarm, "optADefault", QStringLiteral("De&fault"), {10, 20, 86, 20});
    m_optACustom = Make<QRadioButton>(m_fraAlarm, "optACustom", QStringLiteral("&Custom"), {100, 20, 90, 20});
    m_txtFileA = Make<QLineEdit>(m_fraAlarm, "txtFileA", QString(), {10, 50, 150, 22});
    m_cmdShowA = Make<QPushButton>(m_fraAlarm, "cmdShowA", QStringLiteral("..."), {164, 50, 28, 22});

    m_fraHourly = Make<QGroupBox>(this, "fraHourly", QStringLiteral("Hourly S&ound"), Twips(3240, 2115, 3390, 1275));
    m_optHDefault = Make<QRadioButton>(m_fraHourly, "optHDefault", QStringLiteral("D&efault"), {10, 20, 86, 20});
    m_optHCustom = Make<QRadioButton>(m_fraHourly, "optHCustom", QStringLiteral("C&ustom"), {100, 20, 90, 20});
    m_txtFileH = Make<QLineEdit>(m_fraHourly, "txtFileH", QString(), {10, 51, 176, 22});
    m_cmdShowH = Make<QPushButton>(m_fraHourly, "cmdShowH", QStringLiteral("..."), {190, 51, 28, 22});

    m_cmdOK = Make<QPushButton>(this, "cmdOK", QStringLiteral("OK"), Twips(4080, 3495, 1095, 375));
    m_cmdCancel = Make<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"), Twips(5280, 3495, 1095, 375));
    // No default button: Enter presses only a focused button.
    for (QPushButton* b : {m_cmdShowA, m_cmdShowH, m_cmdOK, m_cmdCancel})
        b->setAutoDefault(false);
    EscapePresses(*this, *m_cmdCancel);

    // The tab order runs through the frames as they are laid out, then OK and Cancel.
    const QList<QWidget*> order = {m_chkHourly,   m_optAMPM,    m_opt24,    m_slider1,  m_chkBlink,
                                   m_chkYear,     m_chkDay,     m_chkDate,  m_chkMonth, m_chkSec,
                                   m_optADefault, m_optACustom, m_txtFileA, m_cmdShowA, m_optHDefault,
                                   m_optHCustom,  m_txtFileH,   m_cmdShowH, m_cmdOK,    m_cmdCancel};
    // Chained in pairs, each widget followed by the next in the list, so a new control must be
    // inserted into the list at its place in the layout.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The option buttons of a frame exclude each other (they share a parent); selecting one sets its group's state.
    connect(m_optACustom, &QRadioButton::toggled, this,
            [this](bool custom) { SetGroupCustom(*m_txtFileA, *m_cmdShowA, custom); });
    // When a Default button is checked, its Custom partner unchecks and emits false, so the group
    // is disabled through this handler as well.
    connect(m_optHCustom, &QRadioButton::toggled, this,
            [this](bool custom) { SetGroupCustom(*m_txtFileH, *m_cmdShowH, custom); });
    connect(m_cmdShowA, &QPushButton::clicked, this, &FrmOptions::cmdShowA_Click);
    connect(m_cmdShowH, &QPushButton::clicked, this, &FrmOptions::cmdShowH_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &FrmOptions::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &FrmOptions::cmdCancel_Click);
    // Only these four boxes redraw the face at once; every other control takes effect at OK.
    for (QCheckBox* box : {m_chkYear, m_chkDay, m_chkDate, m_chkMonth})
        connect(box, &QCheckBox::toggled, this, &FrmOptions::DateBoxChanged);

    // What a listener hears for the controls whose text does not say it.
    m_cmdShowA->setAccessibleName(QStringLiteral("Choose the alarm sound file"));
    m_cmdShowH->setAccessibleName(QStringLiteral("Choose the hourly sound file"));
    m_txtFileA->setAccessibleName(QStringLiteral("Alarm sound file"));
    m_txtFileH->setAccessibleName(QStringLiteral("Hourly sound file"));

    FitToText(*this);
    // The owner is given as a callable that yields null while app.mainFace is empty, so the dialog
    // does not need the main face to exist when it is built.
    KeepOwnedBy(*this, [&app]() -> QWidget* { return app.mainFace ? app.mainFace().Widget() : nullptr; });
}

FrmOptions& FrmOptions::Touch(App& app) {
    return app.registry.Touch<FrmOptions>([&app] { return new FrmOptions(app); });
}

void FrmOptions::ShowModeless(App& app) {
    ShowInFront(Touch(app));
}

void FrmOptions::Load() {
    m_loading = true; // the display reads the boxes itself once the load is done
    CentreOnClockScreen();
    const Settings& s = m_app.settings;
    // Both groups are first put at Default with their boxes disabled, so every load starts from
    // one state. The branches below then switch a group to Custom where Settings says so.
    m_optADefault->setChecked(true);
    m_optHDefault->setChecked(true);
    SetGroupCustom(*m_txtFileA, *m_cmdShowA, false);
    SetGroupCustom(*m_txtFileH, *m_cmdShowH, false);
    // The slider cannot show a stored speed outside its range: it shows the nearest end.
    m_slider1->setValue(std::clamp<int>(s.ShakeSpeed, m_slider1->minimum(), m_slider1->maximum()));
    // Only a Custom choice puts the stored path in the box. With Default the box keeps whatever
    // text it had, which OK does not store.
    if (s.DefaultAlarm) {
        m_optADefault->setChecked(true);
        SetGroupCustom(*m_txtFileA, *m_cmdShowA, false);
    } else {
        m_optACustom->setChecked(true);
        SetGroupCustom(*m_txtFileA, *m_cmdShowA, true);
        m_txtFileA->setText(s.AlarmPath);
    }
    if (s.DefaultSound) {
        m_optHDefault->setChecked(true);
        SetGroupCustom(*m_txtFileH, *m_cmdShowH, false);
    } else {
        m_optHCustom->setChecked(true);
        SetGroupCustom(*m_txtFileH, *m_cmdShowH, true);
        m_txtFileH->setText(s.SoundPath);
    }
    m_chkHourly->setChecked(s.HourlyPlay);
    // Hours24 false selects AM/PM. The two buttons share m_fraStyle as parent, so checking one
    // clears the other.
    if (s.Hours24)
        m_opt24->setChecked(true);
    else
        m_optAMPM->setChecked(true);
    m_chkSec->setChecked(s.ShowSec);
    m_chkMonth->setChecked(s.ShowMonth);
    m_chkDate->setChecked(s.ShowDate);
    m_chkDay->setChecked(s.ShowDay);
    m_chkYear->setChecked(s.ShowYear);
    m_chkBlink->setChecked(s.Blink);
    // Cleared only after every box is set, so DateBoxChanged stays silent for the whole load.
    m_loading = false;
}

void FrmOptions::CentreOnClockScreen() {
    tl::CentreOnClockScreen(*this, m_app.mainFace ? m_app.mainFace().Widget() : nullptr);
}

DateSwitches FrmOptions::CurrentDateSwitches() const {
    // Passed by position in the order year, day, date, month.
    return {m_chkYear->isChecked(), m_chkDay->isChecked(), m_chkDate->isChecked(), m_chkMonth->isChecked()};
}

void FrmOptions::SetGroupCustom(QLineEdit& text, QPushButton& choose, bool custom) {
    SetBoxUsable(text, custom);
    choose.setEnabled(custom);
}

QString FrmOptions::DefaultSoundFile() const {
    return tl::DefaultSoundFile(m_app.programFolder);
}

void FrmOptions::DateBoxChanged() {
    // A live switch: the display shows the change now rather than at its next tick.
    if (m_loading) return;
    m_app.mainFace().RefreshNow();
}

void FrmOptions::ChooseFile(QLineEdit& text) {
    IFileChooser& chooser = m_app.files;
    chooser.SetFilter(kWaveFilter);
    chooser.ShowOpen(this);
    const QString name = chooser.FileName();
    // Only the lower-case extension passes; a cancelled chooser gives an empty name, which is refused too.
    if (!name.endsWith(QLatin1String("wav"), Qt::CaseSensitive))
        m_app.messages.Show(QStringLiteral("Not a wave file"), MsgIcon::Information, QStringLiteral("Invalid file"));
    else
        text.setText(name);
    // Cleared so that a later FileName() does not return this pick.
    chooser.SetFileName(QString());
}

void FrmOptions::cmdShowA_Click() {
    ChooseFile(*m_txtFileA);
}

void FrmOptions::cmdShowH_Click() {
    ChooseFile(*m_txtFileH);
}

void FrmOptions::cmdOK_Click() {
    Settings& s = m_app.settings;
    s.ShowSec = m_chkSec->isChecked();
    // With Default checked, the stored path becomes the current program folder's alarm.wav rather
    // than the box text. With Custom, the box text is stored as typed, even when empty.
    s.AlarmPath = m_optADefault->isChecked() ? DefaultSoundFile() : m_txtFileA->text();
    s.SoundPath = m_optHDefault->isChecked() ? DefaultSoundFile() : m_txtFileH->text();
    s.Hours24 = m_opt24->isChecked();
    s.ShowMonth = m_chkMonth->isChecked();
    s.ShowDay = m_chkDay->isChecked();
    s.HourlyPlay = m_chkHourly->isChecked();
    s.ShowDate = m_chkDate->isChecked();
    s.ShowYear = m_chkYear->isChecked();
    s.DefaultAlarm = m_optADefault->isChecked();
    s.DefaultSound = m_optHDefault->isChecked();
    // The blink choice reaches the running face at once: the timer is switched on or off, and when
    // blinking is off the separator dots are shown so they do not stay in whatever state the last
    // blink left them.
    IBlinkTimer& blink = m_app.mainFace();
    s.Blink = m_chkBlink->isChecked();
    blink.SetBlinkTimerEnabled(s.Blink);
    if (!s.Blink) blink.ShowSeparatorDots();
    s.ShakeSpeed = static_cast<std::int16_t>(m_slider1->value());
    // After the unload, OptionsDateSwitches reads Settings again, which now holds the box states
    // just previewed.
    Unload();
}

void FrmOptions::cmdCancel_Click() {
    // Nothing is written back, so once the dialog is gone the date switches come from Settings
    // again and the preview is undone.
    Unload();
}

DateSwitches OptionsDateSwitches::CurrentDateSwitches() const {
    // While the dialog exists its boxes are the switches (a live preview until OK or Cancel). Without it they are
    // what its load would put in the boxes, the settings: no hidden dialog is kept alive just to be read.
    if (!m_dialog || m_dialog->Unloading()) m_dialog = m_app.registry.Find<FrmOptions>();
    // A dialog in the middle of unloading is looked up afresh, so after OK or Cancel the switches
    // come from Settings even while the object still exists.
    if (m_dialog) return m_dialog->CurrentDateSwitches();
    return SettingsDateSwitches(m_app.settings).CurrentDateSwitches();
}

} // namespace tl
