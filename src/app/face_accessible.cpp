/*
 * Exposes the painted clock face to assistive technology through Qt's accessibility framework.
 * InstallFaceAccessibility registers a factory that builds a FaceAccessible window interface for
 * an FrmMain. Its constructor creates one FacePartAccessible per child (the time, the date, the
 * lamp, the status line and the six buttons), registers each with QAccessible, keeps their ids and
 * deletes them with itself. Each part reads its text, box and state from the face whenever it is
 * asked, through a QPointer, so a destroyed face leaves the parts invalid rather than dangling.
 * Announce sends name and focus events through the same interface, and only while an assistive
 * technology is active.
 */
#include "app/face_accessible.h"

#include "app/main_window.h"
#include "face/display_cells.h"
#include "face/lcd_composer.h"
#include "platform/date_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>

#include <array>

namespace tl {

namespace {

// Negative control numbers are skipped, and an empty list gives false.
bool AnyVisible(const FrmMain& face, const std::vector<int>& controls) {
    for (int c : controls)
        if (c >= 0 && face.IsControlVisible(c)) return true;
    return false;
}

// Every member of the cells that take their character from these texts.
std::vector<int> MembersOf(std::initializer_list<CellText> texts) {
    // Members are appended cell by cell in DisplayCells' order; when no cell uses the texts the
    // list is empty, so AnyVisible on it is false.
    std::vector<int> members;
    for (const CellDef& cell : DisplayCells())
        for (CellText t : texts)
            if (cell.text == t) members.insert(members.end(), cell.members.begin(), cell.members.end());
    return members;
}

std::vector<int> WeekdayMembers() {
    std::vector<int> members;
    // Uses d = 0 to 6 as WeekdayControl numbers the days; the date names the weekday when any one
    // of these controls shows.
    for (int d = 0; d < 7; ++d)
        members.push_back(WeekdayControl(d));
    return members;
}

QRect TwipsBox(const DigitCell& c) {
    // Each of left, top, width and height is divided by itself with integer division, so fractions
    // of a pixel are dropped.
    return {c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel, c.height / kTwipsPerPixel};
}

// Where the shown part of the time or the date lies on the face.
QRect TimeBox(const FrmMain& face) {
    // Seconds cells count only when one of their members shows, so with the seconds hidden the box
    // shrinks to hours and minutes.
    const bool seconds = AnyVisible(face, MembersOf({CellText::Second}));
    // A default QRect is null, and the union of a null rectangle with another is the other, so the
    // first matching cell starts the box.
    QRect box;
    for (const DigitCell& c : kDigitCells)
        if (c.text == CellText::Hour || c.text == CellText::Minute || (seconds && c.text == CellText::Second))
            box |= TwipsBox(c);
    // The AM and PM marks' boxes are always added, whether or not they show.
    return box | FrmMain::BoxOf(Ctl("imgAM")) | FrmMain::BoxOf(Ctl("imgPM"));
}

QRect DateBox() {
    // Starts from the first weekday control and adds the year, day and month cells whether they
    // show or not, unlike TimeBox.
    QRect box = FrmMain::BoxOf(WeekdayControl(0));
    for (const DigitCell& c : kDigitCells)
        if (c.text == CellText::Year || c.text == CellText::Day || c.text == CellText::Month) box |= TwipsBox(c);
    return box;
}

// What a button does, beyond its name.
QString ButtonDescription(const FrmMain& face, MainButton button) {
    switch (button) {
    case MainButton::Alarm:
        // Matches AlarmButton: a lit lamp only goes out, an unlit one lights and opens the set-up.
        return face.LightVisible() ? QStringLiteral("Turns the alarm off")
                                   : QStringLiteral("Turns the alarm on and opens its set-up");
    case MainButton::Options:
        return QStringLiteral("Opens the options");
    case MainButton::Exit:
        return QStringLiteral("Saves the settings and closes the clock");
    case MainButton::Month:
        return QStringLiteral("Opens the skin chooser");
    case MainButton::Date:
        return QStringLiteral("Speaks the time aloud");
    case MainButton::Year:
        return QStringLiteral("Opens the about box");
    }
    return {};
}

// One thing on the face. It has no object of its own: the face's interface makes, registers and deletes it.
class FacePartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // index is the position among the face's children: values below FirstButton are the fixed
    // parts, and FirstButton and above are buttons in TabOrder.
    FacePartAccessible(FrmMain* face, int index) : m_face(face), m_index(index) {}

    // The QPointer reads null once the FrmMain is destroyed, after which every query below returns
    // an empty value.
    bool isValid() const override { return m_face; }
    // With no QObject, Qt cannot reach this part from a widget; it is found only through the
    // face's child() and by its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_face ? m_face->windowHandle() : nullptr; }
    // Looked up on each call rather than stored, so it is whatever interface the factory made for
    // the face.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_face.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Name is the content as the face shows it now; Description is what kind of thing it is, or
    // for a button what pressing it does.
    QString text(QAccessible::Text t) const override {
        if (!m_face) return {};
        if (t == QAccessible::Name) {
            // Kind maps every button index to FirstButton, so one case serves all six buttons.
            switch (Kind()) {
            case FaceChild::Time:
                return FaceTimeText(*m_face);
            case FaceChild::Date:
                return FaceDateText(*m_face);
            case FaceChild::Lamp:
                return FaceLampText(*m_face);
            case FaceChild::Status:
                return m_face->StatusCaption();
            case FaceChild::FirstButton:
                return MainButtonName(Button());
            }
        }
        if (t == QAccessible::Description) {
            switch (Kind()) {
            case FaceChild::Time:
                return QStringLiteral("Time");
            case FaceChild::Date:
                return QStringLiteral("Date");
            case FaceChild::Lamp:
                return QStringLiteral("Alarm lamp");
            case FaceChild::Status:
                return QStringLiteral("Alarm status");
            case FaceChild::FirstButton:
                return ButtonDescription(*m_face, Button());
            }
        }
        return {};
    }
    // The texts come from the face, so writes are ignored.
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!m_face) return {};
        const QRect box = Box();
        // Box is in the face's own pixels and is mapped to screen coordinates by its top-left
        // corner: a box at (10, 20) on a window whose top-left lies at screen (300, 400) gives
        // (310, 420).
        return {m_face->mapToGlobal(box.topLeft()), box.size()};
    }

    QAccessible::Role role() const override { return IsButton() ? QAccessible::PushButton : QAccessible::StaticText; }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!m_face) {
            s.invalid = true;
            return s;
        }
        s.invisible = !Shown();
        if (IsButton()) {
            s.focusable = true;
            // Focused only while the window itself has the keyboard focus and its focused tab
            // index is this button's.
            s.focused = m_face->hasFocus() && m_face->FocusedButton() == ButtonIndex();
            // Pressed mirrors the pressed picture, which FrmMain shows while a mouse button or a
            // key holds the button down.
            s.pressed = m_face->IsControlVisible(FrmMain::PressedControl(Button()));
        } else {
            s.readOnly = true;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // Only buttons offer a press action; the other parts return null, so nothing is offered to
        // press them.
        if (t == QAccessible::ActionInterface && IsButton()) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString& action) const override {
        // The same keys FrmMain's keyPressEvent accepts, apart from the keypad's Enter.
        if (action == pressAction()) return {QStringLiteral("Space"), QStringLiteral("Return")};
        return {};
    }
    void doAction(const QString& action) override {
        // Queued: the alarm's set-up and the about box wait until closed, and the caller must not wait for them.
        if (action == pressAction() && m_face && Shown()) m_face->PressLater(Button());
    }

private:
    // For example, index 2 is the Lamp, and index 5 is a button.
    FaceChild Kind() const { return IsButton() ? FaceChild::FirstButton : static_cast<FaceChild>(m_index); }
    bool IsButton() const { return m_index >= static_cast<int>(FaceChild::FirstButton); }
    int ButtonIndex() const { return m_index - static_cast<int>(FaceChild::FirstButton); }
    // Index 5 gives ButtonIndex 1, so TabOrder()[1], the Options button.
    MainButton Button() const { return FrmMain::TabOrder()[static_cast<size_t>(ButtonIndex())]; }

    bool Shown() const {
        switch (Kind()) {
        case FaceChild::Time:
        case FaceChild::Date:
            // Empty before the first tick, when ShownMoment has no value, and when every field of
            // the date is hidden.
            return !text(QAccessible::Name).isEmpty();
        case FaceChild::Lamp:
            // Listed as shown in both states, since its text covers lit and unlit.
            return true;
        case FaceChild::Status:
            return m_face->IsControlVisible(Ctl("Label1"));
        case FaceChild::FirstButton:
            return m_face->IsControlVisible(FrmMain::ButtonControl(Button()));
        }
        return false;
    }

    // Only the time's box follows what is visible; the lamp, the status line and the buttons use
    // their controls' boxes as they are.
    QRect Box() const {
        switch (Kind()) {
        case FaceChild::Time:
            return TimeBox(*m_face);
        case FaceChild::Date:
            return DateBox();
        case FaceChild::Lamp:
            return FrmMain::BoxOf(Ctl("imgLight"));
        case FaceChild::Status:
            return FrmMain::BoxOf(Ctl("Label1"));
        case FaceChild::FirstButton:
            return FrmMain::BoxOf(FrmMain::ButtonControl(Button()));
        }
        return {};
    }

    QPointer<FrmMain> m_face;
    int m_index;
};

// The face: a window whose children are the things painted on it.
class FaceAccessible final : public QAccessibleWidget {
public:
    // Every part is made here, once per face interface; registering hands the part to QAccessible
    // and returns the id that child() looks up later.
    explicit FaceAccessible(FrmMain* face) : QAccessibleWidget(face, QAccessible::Window) {
        for (int i = 0; i < kFaceChildCount; ++i) {
            auto* part = new FacePartAccessible(face, i);
            m_parts[static_cast<size_t>(i)] = QAccessible::registerAccessibleInterface(part);
        }
    }
    ~FaceAccessible() override {
        // Deleting by id makes the parts live exactly as long as the face's interface.
        for (QAccessible::Id id : m_parts)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return kFaceChildCount; }
    QAccessibleInterface* child(int index) const override {
        // An index outside the ten children gives null, which Announce takes as nothing to send.
        if (index < 0 || index >= kFaceChildCount) return nullptr;
        return QAccessible::accessibleInterface(m_parts[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < kFaceChildCount; ++i)
            if (QAccessible::accessibleInterface(m_parts[static_cast<size_t>(i)]) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Top first: the buttons lie above the rest.
        for (int i = kFaceChildCount - 1; i >= 0; --i) {
            QAccessibleInterface* c = child(i);
            // Both rect() and the x, y that Qt passes are in screen coordinates, and hidden parts
            // are passed over.
            if (c && !c->state().invisible && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const auto* face = static_cast<const FrmMain*>(widget());
        // There is no focus child while the window lacks the focus or before any button has been
        // focused (a negative index).
        if (!face->hasFocus() || face->FocusedButton() < 0) return nullptr;
        // A focused button index of 2 gives child 6, the Month button.
        return child(static_cast<int>(FaceChild::FirstButton) + face->FocusedButton());
    }
    QString text(QAccessible::Text t) const override {
        // The window's title ("Main") says nothing to someone who cannot see the face.
        if (t == QAccessible::Name) return QStringLiteral("Tempolite");
        // The same keys that FrmMain's focusNextPrevChild and keyPressEvent handle.
        if (t == QAccessible::Description)
            return QStringLiteral("Tab moves between the buttons; Space or Enter presses one.");
        return QAccessibleWidget::text(t);
    }

private:
    std::array<QAccessible::Id, kFaceChildCount> m_parts{};
};

QAccessibleInterface* FaceFactory(const QString& className, QObject* object) {
    // Any other class gets null, so Qt tries its other factories; the qobject_cast also returns
    // null when the name and the object disagree.
    if (className != QLatin1String(FrmMain::staticMetaObject.className())) return nullptr;
    auto* face = qobject_cast<FrmMain*>(object);
    return face ? new FaceAccessible(face) : nullptr;
}

void Announce(FrmMain& face, int index, QAccessible::Event type) {
    // Without an assistive technology listening, nobody hears it: no interface is built for it.
    if (!QAccessible::isActive()) return;
    // Builds, or reuses, the face's interface from FaceFactory; child(index) then gives the
    // registered part.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&face);
    QAccessibleInterface* part = iface ? iface->child(index) : nullptr;
    if (!part) return;
    // The event is built on the interface itself, since the part has no QObject to name.
    QAccessibleEvent event(part, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void InstallFaceAccessibility() {
    // A function-local static is initialised only once, so the FrmMain constructor's call on every
    // new window installs the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(FaceFactory);
        return true;
    }();
    (void)installed;
}

QString MainButtonName(MainButton button) {
    switch (button) {
    case MainButton::Alarm:
        return QStringLiteral("Alarm");
    case MainButton::Options:
        return QStringLiteral("Options");
    case MainButton::Exit:
        return QStringLiteral("Exit");
    case MainButton::Month:
        // The Month, Date and Year buttons are named by what they do, as their descriptions say.
        return QStringLiteral("Choose skin");
    case MainButton::Date:
        return QStringLiteral("Speak the time");
    case MainButton::Year:
        return QStringLiteral("About");
    }
    return {};
}

QString FaceTimeText(const FrmMain& face) {
    const std::optional<LocalMoment> shown = face.ShownMoment();
    if (!shown) return {};
    const LocalMoment& m = *shown;
    const bool am = face.IsControlVisible(Ctl("imgAM"));
    const bool pm = face.IsControlVisible(Ctl("imgPM"));
    const bool twelve = am || pm;
    // In twelve-hour mode (h + 11) % 12 + 1 maps 0 to 12, 12 to 12 and 13 to 1; the hour is taken
    // as twelve-hour whenever either mark shows.
    const int hour = twelve ? (m.hour + 11) % 12 + 1 : m.hour;
    // Two digits with leading zeros: hour 9, minute 5 gives "09:05".
    QString text = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(m.minute, 2, 10, QLatin1Char('0'));
    if (AnyVisible(face, MembersOf({CellText::Second})))
        text += QStringLiteral(":%1").arg(m.second, 2, 10, QLatin1Char('0'));
    // If both marks show, PM is said.
    if (twelve) text += pm ? QStringLiteral(" PM") : QStringLiteral(" AM");
    return text;
}

QString FaceDateText(const FrmMain& face) {
    const std::optional<LocalMoment> shown = face.ShownMoment();
    if (!shown) return {};
    const LocalMoment& m = *shown;
    QStringList parts;
    // Fields come in the order weekday, day, month, year, each only when one of its cells shows;
    // with all hidden the result is empty.
    if (AnyVisible(face, WeekdayMembers())) parts << QString::fromLatin1(EnglishWeekdayName(m.dayOfWeek));
    if (AnyVisible(face, MembersOf({CellText::Day}))) parts << QString::number(m.day);
    if (AnyVisible(face, MembersOf({CellText::Month}))) parts << QString::fromLatin1(EnglishMonthName(m.month));
    if (AnyVisible(face, MembersOf({CellText::Year}))) parts << QString::number(m.year);
    return parts.join(QLatin1Char(' '));
}

QString FaceLampText(const FrmMain& face) {
    return face.LightVisible() ? QStringLiteral("Alarm on") : QStringLiteral("Alarm off");
}

void AnnounceFaceTextChange(FrmMain& face, FaceChild child) {
    // The child's enum value is its index among the face's children.
    Announce(face, static_cast<int>(child), QAccessible::NameChanged);
}

void AnnounceButtonFocus(FrmMain& face, int tabIndex) {
    // Tab index 0 becomes child 4, the first button.
    Announce(face, static_cast<int>(FaceChild::FirstButton) + tabIndex, QAccessible::Focus);
}

} // namespace tl
