/*
 * Builds and runs the alarm set-up dialog. The constructor lays out four frames of lists, time
 * boxes and options at fixed positions and wires their signals and one event filter. Load then
 * fills the date lists from the clock's present moment and writes the present time into the boxes.
 * Fast Select and the other controls keep each other consistent: a fast entry writes the boxes and
 * date lists, while a typed key or a focused list sends Fast Select back to its blank entry. The
 * option clicks write the alert kind into Settings at once; OK checks the moment, then each time
 * box, and only then stores the rest.
 */
#include "alarm/frm_music.h"

#include "alarm/alarm_rules.h"
#include "platform/convert.h"
#include "platform/date_text.h"
#include "ui/dialog_kit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

namespace tl {

namespace {

// The pixel height of every list and box row; unlike the positions, it is not passed through
// TwipsToPixels.
constexpr int kRowHeight = 21;

// Left and top are in twips and get converted, but the width is already in pixels and the height
// is fixed at 15. A buddy makes the caption's & key move the focus to that control, and the
// constructor later names each list after its buddy caption.
QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(TwipsToPixels(left), TwipsToPixels(top), width, 15);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// Position and width are in twips. Entries are added in the order given, so a placeholder passed
// first becomes entry 0, which the date code reads as "the present one".
QComboBox* List(QWidget* parent, const char* name, int left, int top, int width, const QStringList& entries = {}) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false); // only its own entries
    c->addItems(entries);
    c->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), kRowHeight);
    return c;
}

// Every time box sits on the same row, 840 twips down, and holds at most two characters.
TimeBox* Box(QWidget* parent, const char* name, int left) {
    auto* t = new TimeBox(parent);
    t->setObjectName(QLatin1String(name));
    t->setMaxLength(2);
    t->setGeometry(TwipsToPixels(left), TwipsToPixels(840), TwipsToPixels(375), kRowHeight);
    return t;
}

// Each option sits 165 twips from the frame's left edge, with a width and height in pixels.
QRadioButton* Option(QWidget* parent, const char* name, const QString& text, int top) {
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(QLatin1String(name));
    o->setGeometry(TwipsToPixels(165), TwipsToPixels(top), 170, 17);
    return o;
}

// The list's own entries after entry 0: the names of a cycle of `count` (weekdays from 0, months from 1), starting
// after the present one and wrapping round.
void FillAfter(QComboBox* list, const char* (*name)(int), int first, int count, const QString& present) {
    // Example: weekdays with the present name found at i = 3 add the names for 4, 5, 6, 0, 1, 2,
    // so the present one appears only as entry 0. For months, first = 1 keeps the names at 1 to
    // 12. When no name matches the present text, nothing is added.
    for (int i = 0; i < count; ++i) {
        if (present != QLatin1String(name(first + i))) continue;
        for (int k = 1; k < count; ++k)
            list->addItem(QLatin1String(name(first + (i + k) % count)));
        return;
    }
}

} // namespace

void TimeBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // This runs after the base handler, so this selection is the last one made. With a
    // two-character limit, the first four characters are the whole text.
    setSelection(0, std::min<int>(4, static_cast<int>(text().size())));
}

void TimeBox::keyPressEvent(QKeyEvent* event) {
    // onKey runs before the base handler inserts the key, so KeyTyped sees the text as it was.
    // Keys with no text or a non-printable first character, such as arrows or Tab, do not reset
    // Fast Select.
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && onKey) onKey();
    QLineEdit::keyPressEvent(event);
}

FrmMusic& FrmMusic::Touch(App& app) {
    return app.registry.Touch<FrmMusic>([&] { return new FrmMusic(app); });
}

FrmMusic& FrmMusic::Open(App& app) {
    FrmMusic& dlg = Touch(app);
    // The dialog is placed only when it has an owner, the clock's widget given in the constructor.
    // Example: owner top 400, bottom 500, dialog height 300, screen bottom 700; 508 + 300 = 808 >
    // 700, so y becomes 400 − 8 − 300 = 92. With no screen it stays below.
    if (QWidget* owner = dlg.parentWidget()) {
        // Below the clock, kept whole on the clock's screen (a clock near the bottom puts it above instead).
        const QRect o = owner->frameGeometry();
        QPoint at(o.left(), o.bottom() + 8);
        if (const QScreen* screen = owner->screen();
            screen && at.y() + dlg.frameGeometry().height() > screen->availableGeometry().bottom())
            at.setY(o.top() - 8 - dlg.frameGeometry().height());
        MoveOnClockScreen(dlg, at, owner);
    }
    ShowInFront(dlg);
    return dlg;
}

void FrmMusic::OpenAndWait(App& app) {
    // QPointer becomes null if the dialog is destroyed during the loop, so the loop stops instead
    // of reading a deleted widget. WaitForMoreEvents blocks until events arrive rather than
    // spinning.
    QPointer<FrmMusic> dlg(&Open(app));
    // A loop of our own rather than a modal exec: the clock's timers and any other window keep running.
    while (dlg && !dlg->Unloading() && dlg->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

FrmMusic::FrmMusic(App& app) : Form(app.registry, app.mainFace().Widget(), Qt::Dialog), m_app(app) {
    setObjectName(QStringLiteral("frmMusic"));
    setWindowTitle(QStringLiteral("Form1"));
    // WindowModal blocks input only to the parent window, the clock's widget passed to Form.
    setWindowModality(Qt::WindowModal);
    setFixedSize(TwipsSize(6150, 2940));
    KeepOwnedBy(*this, [this] { return parentWidget(); });

    fraTime = new QGroupBox(QStringLiteral("&Time Adjust"), this);
    fraTime->setGeometry(Twips(120, 0, 2895, 1215));
    cboFastSelect = List(fraTime, "cboFastSelect", 1185, 210, 1590,
                         {QStringLiteral(" "), QStringLiteral("5 Min Later"), QStringLiteral("10 Min Later"),
                          QStringLiteral("15 Min Later"), QStringLiteral("20 Min Later"),
                          QStringLiteral("30 Min Later"), QStringLiteral("45 Min Later")});
    // This leaves no entry chosen before currentIndexChanged is connected, and FastSelectChanged
    // ignores −1 in any case.
    cboFastSelect->setCurrentIndex(-1);
    lblTime = Caption(fraTime, QStringLiteral("&Fast Select:"), 120, 240, 68, cboFastSelect);
    txtHour = Box(fraTime, "txtHour", 120);
    txtMin = Box(fraTime, "txtMin", 720);
    txtSec = Box(fraTime, "txtSec", 1320);
    cboAmPm = List(fraTime, "cboAmPm", 2040, 840, 735, {QStringLiteral("AM"), QStringLiteral("PM")});
    Caption(fraTime, QStringLiteral("&Hour"), 120, 600, 38, txtHour);
    Caption(fraTime, QStringLiteral("&Min"), 720, 600, 38, txtMin);
    Caption(fraTime, QStringLiteral("&Sec"), 1320, 600, 38, txtSec);
    Caption(fraTime, QStringLiteral("&AM/PM"), 2040, 600, 49, cboAmPm);
    Caption(fraTime, QStringLiteral(":"), 540, 870, 8);
    Caption(fraTime, QStringLiteral(":"), 1140, 870, 8);

    fraKind = new QGroupBox(QStringLiteral("Custom M&essage"), this);
    fraKind->setGeometry(Twips(120, 1320, 2895, 1545));
    optShake = Option(fraKind, "optShake", QStringLiteral("Sha&ke the clock"), 255);
    optWin = Option(fraKind, "optWin", QStringLiteral("Message &windows"), 525);
    optCus = Option(fraKind, "optCus", QStringLiteral("C&ustom message"), 810);
    // This matches the usable state set at the end of the constructor: custom text off and
    // importance on, the same state that optWin_Click gives.
    optWin->setChecked(true);
    txtCustom = new QLineEdit(fraKind);
    txtCustom->setObjectName(QStringLiteral("txtCustom"));
    txtCustom->setMaxLength(350);
    txtCustom->setGeometry(TwipsToPixels(240), TwipsToPixels(1125), TwipsToPixels(2535), kRowHeight);

    fraDate = new QGroupBox(QStringLiteral("Date A&djust"), this);
    fraDate->setGeometry(Twips(3120, 0, 2895, 1335));
    cboDay = List(fraDate, "cboDay", 840, 255, 1935, {QStringLiteral("<Today>")});
    cboMonth = List(fraDate, "cboMonth", 840, 600, 1935, {QStringLiteral("<This Month>")});
    cboYear = List(fraDate, "cboYear", 840, 960, 1935, {QStringLiteral("<This Year>")});
    Caption(fraDate, QStringLiteral("Da&y"), 120, 240, 40, cboDay);
    Caption(fraDate, QStringLiteral("Mont&h"), 120, 600, 40, cboMonth);
    Caption(fraDate, QStringLiteral("Yea&r"), 120, 960, 40, cboYear);

    fraImportance = new QGroupBox(QStringLiteral("&Importance Adjust"), this);
    fraImportance->setGeometry(Twips(3120, 1440, 2895, 975));
    cboImportance = List(fraImportance, "cboImportance", 120, 600, 2415,
                         {QStringLiteral("Low(Green)"), QStringLiteral("Medium(Yellow)"), QStringLiteral("High(Red)")});
    Caption(fraImportance, QStringLiteral("Importa&nce"), 120, 360, 80, cboImportance);
    // A list is read by the caption that stands for it, not by its entry ("<Today>"); the message box by its option.
    for (QLabel* label : findChildren<QLabel*>())
        if (auto* list = qobject_cast<QComboBox*>(label->buddy())) NameList(*list, NameFromCaption(label->text()));
    txtCustom->setAccessibleName(NameFromCaption(optCus->text()));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips(3945, 2520, 855, 375));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Twips(4905, 2520, 855, 375));

    // Tab order follows this array, not the order in which the widgets were made; each entry is
    // chained to the next.
    QWidget* tab[] = {cboFastSelect, txtHour, txtMin, txtSec,    cboAmPm,       cboDay, cboMonth, cboYear,
                      optShake,      optWin,  optCus, txtCustom, cboImportance, cmdOK,  cmdCancel};
    for (size_t i = 1; i < std::size(tab); ++i)
        setTabOrder(tab[i - 1], tab[i]);

    // Enter and Esc reach the dialog only when the control with the focus leaves them alone, so an open list takes
    // them for itself (choose, close) and the dialog never sees them. A focused button takes Enter itself.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(true);
    EnterPresses(*this, *cmdOK);
    EscapePresses(*this, *cmdCancel);

    connect(cboFastSelect, &QComboBox::currentIndexChanged, this, &FrmMusic::FastSelectChanged);
    // The lambda captures its own box, so KeyTyped knows which box to restore.
    for (TimeBox* box : {txtHour, txtMin, txtSec})
        box->onKey = [this, box] { KeyTyped(box); };
    // This fires on programmatic writes too, including Load's.
    connect(txtSec, &QLineEdit::textChanged, this, &FrmMusic::SecChanged);
    // Lists get the FocusIn handling in eventFilter; frames and options get the Shortcut handling,
    // because their titles carry & keys.
    for (QObject* o : std::initializer_list<QObject*>{cboAmPm, cboDay, cboMonth, cboYear, cboFastSelect, fraTime,
                                                      fraKind, fraDate, fraImportance, optShake, optWin, optCus})
        o->installEventFilter(this);
    connect(optShake, &QRadioButton::clicked, this, &FrmMusic::optShake_Click);
    connect(optWin, &QRadioButton::clicked, this, &FrmMusic::optWin_Click);
    connect(optCus, &QRadioButton::clicked, this, &FrmMusic::optCus_Click);
    connect(cmdOK, &QPushButton::clicked, this, &FrmMusic::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmMusic::cmdCancel_Click);

    // These calls give the usable state for the initially checked optWin.
    SetBoxUsable(*txtCustom, false);
    SetBoxUsable(*cboImportance, true);
}

void FrmMusic::Load() {
    // The lists are filled before entry 0 is chosen on each of them, so the chosen index refers to
    // the finished list.
    FillToday();
    FillMonth();
    FillYear();
    for (QComboBox* c : {cboYear, cboMonth, cboDay, cboAmPm, cboImportance})
        c->setCurrentIndex(0);
    const LocalMoment now = m_app.clock.Now();
    const QString time = FormatMoment(now, DatePattern::hhAMPM);
    // The hour is the first two characters of the AM/PM pattern, and PM is chosen when its fourth
    // character is "P".
    txtHour->setText(time.left(2));
    txtMin->setText(FormatNow(m_app.clock, DatePattern::nn));
    // The minute is written before the second, because setting the second runs SecChanged, which
    // reads the minute.
    txtSec->setText(FormatNow(m_app.clock, DatePattern::ss));
    cboAmPm->setCurrentIndex(time.mid(3, 1) == QLatin1String("P") ? 1 : 0);
    FitToText(*this); // the lists are filled now
}

void FrmMusic::FillToday() {
    FillAfter(cboDay, EnglishWeekdayName, 0, 7, FormatNow(m_app.clock, DatePattern::dddd));
}

void FrmMusic::FillMonth() {
    FillAfter(cboMonth, EnglishMonthName, 1, 12, FormatNow(m_app.clock, DatePattern::mmmm));
}

void FrmMusic::FillYear() {
    const auto year = TextToNumber(FormatNow(m_app.clock, DatePattern::yyyy));
    // If the year does not convert, the list keeps only its placeholder. Otherwise a year Y gives
    // Y+1 to Y+20, added as long long so the sum cannot overflow int.
    if (!year) return;
    for (int k = 1; k <= 20; ++k)
        cboYear->addItem(QString::number(static_cast<long long>(*year) + k));
}

bool FrmMusic::CheckIfBefore() const {
    // The entered time counts as today only when all three date lists are on their present entry.
    const bool today = cboDay->currentIndex() == 0 && cboMonth->currentIndex() == 0 && cboYear->currentIndex() == 0;
    if (EnteredTimeIsPast(txtHour->text(), txtMin->text(), txtSec->text(), cboAmPm->currentIndex() != 0, today,
                          m_app.clock.Now()))
        return true;
    // A weekday that the chosen month has no more of (or a month already gone) would keep the lamp lit for nothing.
    const ChosenDate date = Chosen();
    return !SomeDayFromTodayCarries(date.weekday, date.month, date.year, m_app.clock.Now());
}

void FrmMusic::FastSelectChanged(int entry) {
    // −1 means the list was cleared, so nothing is written.
    if (entry < 0) return;
    const LocalMoment now = m_app.clock.Now();
    const FastSelectResult r = FastSelect(entry, now);
    // Entry 0, the blank one, still writes the minute below. Only the other entries also set the
    // hour, AM/PM and the date lists.
    if (entry > 0) {
        // The whole moment the entry promises, from the present alone: nothing is carried on from what an earlier
        // entry (or the user) left in the boxes and lists, so the same entry always gives the same alarm.
        txtHour->setText(r.carry ? QString::number(r.hour) : FormatMoment(now, DatePattern::hhAMPM).left(2));
        cboAmPm->setCurrentIndex(r.pm ? 1 : 0);
        SelectDate(cboDay, r.weekday, FormatMoment(now, DatePattern::dddd));
        SelectDate(cboMonth, r.month, FormatMoment(now, DatePattern::mmmm));
        SelectDate(cboYear, r.year, FormatMoment(now, DatePattern::yyyy));
    }
    txtMin->setText(QString::number(r.minute));
}

void FrmMusic::SelectDate(QComboBox* list, const QString& name, const QString& present) {
    // Entry 0 stands for the present name; the others are found by their text, since the lists were filled when the
    // dialog opened and the day may have changed since.
    const int found = name == present ? 0 : list->findText(name, Qt::MatchExactly);
    // A name that is not found (−1) also falls back to entry 0.
    list->setCurrentIndex(std::max(found, 0));
}

FrmMusic::ChosenDate FrmMusic::Chosen() const {
    auto pick = [this](const QComboBox* list, DatePattern present) {
        // Entry 0 is read from the clock at the time of the call, not when the dialog opened.
        return list->currentIndex() == 0 ? FormatNow(m_app.clock, present) : list->currentText();
    };
    return {pick(cboDay, DatePattern::dddd), pick(cboMonth, DatePattern::mmmm), pick(cboYear, DatePattern::yyyy)};
}

void FrmMusic::KeyTyped(TimeBox* box) {
    // The list goes back to its blank entry; the box being typed in keeps its own text, so the key lands where the
    // user put it.
    const QString text = box->text();
    const int cursor = box->cursorPosition();
    const int selStart = box->selectionStart();
    const int selLength = static_cast<int>(box->selectedText().size());
    // If the list was on another entry, this emits currentIndexChanged, and FastSelectChanged(0)
    // rewrites txtMin. The check below therefore puts back the typed box's text, selection or
    // cursor whenever that rewrite touched it.
    cboFastSelect->setCurrentIndex(0);
    if (box->text() != text) {
        box->setText(text);
        if (selStart >= 0)
            box->setSelection(selStart, selLength);
        else
            box->setCursorPosition(cursor);
    }
}

void FrmMusic::SecChanged() {
    // A minute of "0" becomes "00"; a minute that is not a number stays as it is, through
    // value_or(false).
    if (TextEqualsNumber(txtMin->text(), 0).value_or(false)) txtMin->setText(QStringLiteral("00"));
}

bool FrmMusic::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // A frame's access key goes to the control that follows it, even when the focus is inside the frame already;
        // an option's access key chooses it at once.
        QWidget* target = nullptr;
        if (watched == fraTime) target = cboFastSelect;
        if (watched == fraDate) target = cboDay;
        if (watched == fraImportance) target = cboImportance;
        if (watched == fraKind)
            target = optShake->isChecked() ? optShake : (optCus->isChecked() ? optCus : static_cast<QWidget*>(optWin));
        if (target) {
            target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        if (auto* option = qobject_cast<QRadioButton*>(watched)) {
            option->setFocus(Qt::ShortcutFocusReason);
            // click() emits clicked, so the matching opt*_Click slot writes Settings just as a
            // mouse click would.
            option->click();
            return true;
        }
    }
    // Only lists reach this branch, because frames and options are not QComboBox.
    if (event->type() == QEvent::FocusIn && qobject_cast<QComboBox*>(watched)) {
        if (watched == cboFastSelect) {
            // Focusing Fast Select puts the date lists back on the present entry.
            for (QComboBox* c : {cboYear, cboMonth, cboDay})
                c->setCurrentIndex(0);
        } else {
            // Focusing AM/PM or a date list leaves the fast entry, which can run
            // FastSelectChanged(0) and rewrite the minute.
            cboFastSelect->setCurrentIndex(0);
        }
    }
    return Form::eventFilter(watched, event);
}

void FrmMusic::optShake_Click() {
    // These writes happen on the click, not on OK; cmdCancel_Click leaves them as they are.
    m_app.settings.MusicBolShake = true;
    m_app.settings.MusicCustomBol = false;
    SetBoxUsable(*txtCustom, false);
    SetBoxUsable(*cboImportance, false);
}

void FrmMusic::optWin_Click() {
    m_app.settings.MusicCustomBol = false;
    m_app.settings.MusicBolShake = false;
    SetBoxUsable(*txtCustom, false);
    SetBoxUsable(*cboImportance, true);
}

void FrmMusic::optCus_Click() {
    m_app.settings.MusicCustomBol = true;
    m_app.settings.MusicBolShake = false;
    SetBoxUsable(*txtCustom, true);
    SetBoxUsable(*cboImportance, true);
}

void FrmMusic::cmdOK_Click() {
    Settings& s = m_app.settings;
    // The moment is checked before any box is parsed, so a past moment reaches Settings in no
    // form.
    if (CheckIfBefore()) {
        m_app.messages.Show(QStringLiteral("Your selected time is past."), MsgIcon::Information,
                            QStringLiteral("Invalid Time"));
        return;
    }
    // Each time box is stored as soon as it converts; the first that does not ends OK with one message.
    struct Field {
        TimeBox* box;
        std::int16_t* target;
        int lo, hi;
        const char* message;
    };
    const Field fields[] = {
        {txtHour, &s.MusicHour, 1, 12, "Hour must be between 1 to 12"},
        {txtMin, &s.MusicMin, 0, 59, "Min must be between 0 to 59"},
        {txtSec, &s.MusicSec, 0, 59, "Sec must be between 0 to 59"},
    };
    for (const Field& f : fields) {
        // A text that does not convert gets the general message and leaves the focus where it is.
        const auto value = TextToInt16(f.box->text());
        if (!value) {
            m_app.messages.Show(QStringLiteral("Invalid Time!\r\nPlease Try Again."), MsgIcon::None);
            return;
        }
        *f.target = *value;
        // Example: hour "13" converts and is stored, fails 13 > 12, shows the hour message and
        // focuses the hour box. Minute and second are left as they were.
        if (*value < f.lo || *value > f.hi) {
            m_app.messages.Show(QLatin1String(f.message), MsgIcon::Information);
            f.box->setFocus();
            return;
        }
    }
    s.MusicAMPM = cboAmPm->currentIndex() == 0 ? QStringLiteral("AM") : QStringLiteral("PM");
    // The custom text is written only when the custom option is chosen; otherwise the earlier
    // stored text stays.
    if (optCus->isChecked()) s.MusicCustom = txtCustom->text();
    const ChosenDate date = Chosen();
    s.MusicDay = date.weekday;
    s.MusicMonth = date.month;
    s.MusicYear = date.year;
    const int importance = cboImportance->currentIndex();
    s.GreenSign = importance == 0;
    s.YellowSign = importance == 1;
    // Any index other than 0 or 1 counts as red, including −1 when nothing is chosen.
    s.RedSign = importance != 0 && importance != 1;
    s.MusicBolShake = optShake->isChecked();
    s.MusicCustomBol = optCus->isChecked();
    s.MusicMessage = optWin->isChecked();
    // The status text is built from the settings just written, so it must come after them.
    m_app.mainFace().SetStatusCaption(AlarmStatusText(s));
    Unload();
}

void FrmMusic::cmdCancel_Click() {
    // Nothing in Settings is written here.
    m_app.mainFace().SetLightVisible(false);
    Unload();
}

} // namespace tl
