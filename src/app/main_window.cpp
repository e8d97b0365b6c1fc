#include "app/main_window.h"

#include "alarm/alarm_rules.h"
#include "app/face_accessible.h"
#include "app/main_actions.h"
#include "platform/convert.h"
#include "skins/skin_loader.h"
#include "sound/talking_clock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace tl {

namespace {

// The six picture buttons: normal picture, pressed picture above it, and what a release reports.
struct Button {
    int normal;
    int pressed;
    MainButton button;
};

const std::vector<Button>& Buttons() {
    static const std::vector<Button> buttons = [] {
        const std::pair<const char*, MainButton> table[] = {
            {"imgAlarmBut", MainButton::Alarm}, {"imgOptBut", MainButton::Options}, {"imgExitBut", MainButton::Exit},
            {"imgMontBut", MainButton::Month},  {"imgDateBut", MainButton::Date},   {"imgYearBut", MainButton::Year},
        };
        std::vector<Button> b;
        for (const auto& [name, button] : table)
            b.push_back({Ctl(name), Ctl(std::string(name) + "P"), button});
        return b;
    }();
    return buttons;
}

const Button* ButtonOf(int control) {
    for (const Button& b : Buttons())
        if (b.normal == control || b.pressed == control) return &b;
    return nullptr;
}

const Button& ButtonOf(MainButton button) {
    for (const Button& b : Buttons())
        if (b.button == button) return b;
    return Buttons().front(); // every MainButton has a row
}

bool IsPressKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

const int kLabel1 = Ctl("Label1");
const int kLight = Ctl("imgLight");
const int kDot = Ctl("imgDDot");
const int kDot2 = Ctl("imgDDot2");

} // namespace

FrmMain& FrmMain::Touch(App& app) {
    return app.registry.Touch<FrmMain>([&] {
        auto* main = new FrmMain(app);
        main->OnButton([&app, main](MainButton button) { RunMainButton(app, *main, button); });
        return main;
    });
}

FrmMain::FrmMain(App& app)
    : Form(app.registry, nullptr, Qt::Window | Qt::FramelessWindowHint), m_app(app),
      m_placement(PlatformWindowPlacement()), m_dateSwitches(app), m_caption(kAlarmNotSet) {
    setWindowTitle(QStringLiteral("Main"));
    setFixedSize(kMainWidthTwips / kTwipsPerPixel, kMainHeightTwips / kTwipsPerPixel);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // The only widget of its window: it takes the keyboard, and moves the focus among its buttons itself.
    setFocusPolicy(Qt::StrongFocus);
    InstallFaceAccessibility();
    m_labelFont = StatusLabelFont(font());
    const auto& controls = MainControls();
    for (size_t i = 0; i < controls.size(); ++i)
        m_visible.set(i, controls[i].startVisible);
}

void FrmMain::Load() {
    m_timer1.SetInterval(100);
    m_timer1.OnTick([this] {
        SetTime();
        CheckMusic();
        CheckHourly();
    });
    m_timer2.SetInterval(500);
    m_timer2.OnTick([this] { Timer2Tick(); });
    // Each tick is armed from the wall clock for the next moment at which something can change, instead of a fixed
    // poll: nine of ten 100 ms ticks changed nothing. Both timers aim at the same edges (just after each second, and
    // the blink's half seconds), so a new second and the blink share one wake-up and one repaint.
    m_timer1.SetSchedule([this] { return NextTimer1Delay(); });
    m_timer2.SetSchedule([this] { return NextTimer2Delay(); });
    m_timer1.SetEnabled(true);
    m_timer2.SetEnabled(true);
}

int FrmMain::NextTimer1Delay() const {
    const LocalMoment now = m_app.clock.Now();
    return NextTickDelayMs(now.second * 1000 + now.millisecond, MainTickPace(Timer1Facts(now)));
}

int FrmMain::NextTimer2Delay() const {
    const LocalMoment now = m_app.clock.Now();
    return NextEdgeDelayMs(now.second * 1000 + now.millisecond, m_timer2.Interval());
}

TickFacts FrmMain::Timer1Facts(const LocalMoment& now) const {
    const Settings& s = m_app.settings;
    const bool lit = LightVisible();
    TickFacts f;
    // A tick ran long (a synchronous sound ended late), or the clock was stepped.
    f.faceBehind = m_composedAt.second != now.second || m_composedAt.minute != now.minute ||
                   m_composedAt.hour != now.hour || m_composedAt.day != now.day;
    f.alarmSecond = lit && AlarmMatches(s, now);
    f.chimeSecond = s.HourlyPlay && IsChimeSecond(now);
    f.statusDue = !lit && m_caption != kAlarmNotSet;
    f.showSeconds = s.ShowSec;
    f.lampLit = lit;
    return f;
}

void FrmMain::SetTime() {
    // A tick that falls due while the closing window waits for deletion has nothing left to show.
    if (Unloading()) return;
    m_composedAt = m_app.clock.Now();
    m_composed = true;
    tl::SetTime(m_composedAt, m_app.settings, m_dateSwitches, *this);
}

void FrmMain::CheckMusic() {
    m_alarm.CheckMusic(m_app, *this);
}

void FrmMain::CheckHourly() {
    tl::CheckHourly(m_app.clock, m_app.pump, m_app.sound, m_app.settings.HourlyPlay,
                    ChimeSoundFile(m_app.settings, m_app.programFolder));
}

void FrmMain::SetBlinkTimerEnabled(bool enabled) {
    // Armed from its schedule: on the blink's next half-second edge, in step with Timer1.
    m_timer2.SetEnabled(enabled);
}

void FrmMain::ShowSeparatorDots() {
    SetControlVisible(kDot, true);
    SetControlVisible(kDot2, true);
}

void FrmMain::Timer2Tick() {
    if (m_app.settings.ShowSec) {
        const bool show = !IsControlVisible(kDot2);
        SetControlVisible(kDot, show);
        SetControlVisible(kDot2, show);
    } else {
        SetControlVisible(kDot, !IsControlVisible(kDot));
    }
}

void FrmMain::Invalidate(const QRect& box) {
    // Each changed box by itself: the repaint sends the boxes' pixels only. With X11 shared memory off (main.cpp)
    // a rectangle is one more request in the same write, with no reply to wait for, so a bounding rectangle from
    // the separators to the seconds (three times the pixels) cost the program and the X server more.
    update(box);
}

void FrmMain::SetControlVisible(int control, bool visible) {
    if (IsControlVisible(control) == visible) return;
    m_visible.set(static_cast<size_t>(control), visible);
    Invalidate(BoxOf(control));
}

void FrmMain::ApplyVisibility(const Visibility& mask, const Visibility& value) {
    const Visibility changed = (m_visible ^ value) & mask;
    if (changed.none()) return;
    m_visible ^= changed;
    const int n = static_cast<int>(MainControls().size());
    for (int i = 0; i < n; ++i)
        if (changed.test(static_cast<size_t>(i))) Invalidate(BoxOf(i));
}

qreal FrmMain::PicturePixelRatio() {
    if (!m_ratioKnown) {
        m_ratioKnown = true;
        m_face.SetPixelRatio(devicePixelRatioF());
    }
    return m_face.PixelRatio();
}

void FrmMain::SetPixelRatio(qreal dpr) {
    m_ratioKnown = true;
    if (qFuzzyCompare(dpr, m_face.PixelRatio())) return;
    // What is held is rescaled at once; the skin's files then give sharp pictures (its 2x ones above 1) where they
    // still load. Only the scaled copies are ever kept, so memory stays bounded by the window's size.
    m_face.SetPixelRatio(dpr);
    if (!m_app.settings.ThemePath.isEmpty()) LoadSkinPictures(m_app.settings.ThemePath, m_face);
}

void FrmMain::SetBackgroundPicture(const QImage& picture) {
    PicturePixelRatio();
    m_face.SetBackgroundPicture(picture);
    update();
}

void FrmMain::SetPicture(int control, const QImage& picture) {
    PicturePixelRatio();
    m_face.SetPicture(control, picture);
    if (IsControlVisible(control)) Invalidate(BoxOf(control));
}

void FrmMain::SetStatusColor(const QColor& color) {
    m_face.SetStatusColor(color);
    Invalidate(BoxOf(kLabel1));
}

void FrmMain::SetStatusCaption(const QString& caption) {
    if (caption == m_caption) return;
    m_caption = caption;
    Invalidate(BoxOf(kLabel1));
    AnnounceFaceTextChange(*this, FaceChild::Status);
}

void FrmMain::paintEvent(QPaintEvent* event) {
    // Moved to a screen of another pixel ratio: scale the pictures again, once (the move repaints all of it).
    if (!m_ratioKnown || !qFuzzyCompare(devicePixelRatioF(), m_face.PixelRatio())) SetPixelRatio(devicePixelRatioF());
    QPainter p(this);
    // Box by box: clipped to a single rectangle, each picture is a plain copy of that box. Clipped to the whole
    // region at once, the painter walks every row of the window-sized background for each paint.
    for (const QRect& box : event->region()) {
        p.setClipRect(box);
        Paint(p, box);
    }
}

void FrmMain::Paint(QPainter& p, const QRect& area) {
    if (!m_faceOffset.isNull()) {
        // The face shifted inside its window: what the shift uncovers is black, the rest is the face moved.
        p.fillRect(area, Qt::black);
        p.translate(m_faceOffset);
        PaintFace(p, area.translated(-m_faceOffset));
        p.translate(-m_faceOffset);
        return;
    }
    PaintFace(p, area);
}

void FrmMain::PaintFace(QPainter& p, const QRect& area) {
    m_face.Paint(p, area, m_visible, m_caption, m_labelFont);
    if (FocusMarkShown()) PaintFocusMark(p);
}

void FrmMain::PaintFocusMark(QPainter& p) {
    // A dotted ring just outside the button's box, white dots over black so it shows on any skin.
    const QRect ring = BoxOf(ButtonControl(TabOrder()[static_cast<size_t>(m_focusIndex)])).adjusted(-2, -2, 1, 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(ring);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawRect(ring);
}

QImage FrmMain::RenderFace(qreal dpr) {
    SetPixelRatio(dpr);
    QImage img(qRound(width() * dpr), qRound(height() * dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    Paint(p, rect());
    p.end();
    return img;
}

int FrmMain::HitTest(QPointF pos) const {
    const auto& controls = MainControls();
    for (int i = static_cast<int>(controls.size()) - 1; i >= 0; --i) {
        if (!m_visible.test(static_cast<size_t>(i))) continue;
        if (QRectF(BoxOf(i)).contains(pos)) return i;
    }
    return -1;
}

void FrmMain::mousePressEvent(QMouseEvent* event) {
    // The focus mark is for keyboard use: the mouse puts it away until the next key.
    if (m_keyboardUsed) {
        m_keyboardUsed = false;
        InvalidateFocusMark();
    }
    const int hit = HitTest(event->position());
    if (const Button* b = hit >= 0 ? ButtonOf(hit) : nullptr) {
        // Only the button that took the press shows its pressed picture: a second mouse button pressed elsewhere
        // meanwhile changes nothing, and the next release puts the first one back.
        if (m_pressedButton >= 0) return;
        m_pressedButton = b->normal;
        SetControlVisible(b->pressed, true);
        return;
    }
    if (m_pressedButton >= 0) return; // a button is held: no drag either
    if (hit >= 0) return;             // the LCD, the lamp or the status line: no drag
    const QPointF p = event->position() * kTwipsPerPixel;
    m_dragOriginTwips = QPointF(RoundHalfEven(p.x()), RoundHalfEven(p.y()));
    // Where the program cannot place its window, the window system runs the drag.
    m_dragging = !(event->button() == Qt::LeftButton && m_placement.StartSystemDrag(*this));
}

void FrmMain::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || event->buttons() != Qt::LeftButton) return;
    // Left + X - origin, with Left + X taken from the global pointer so a window move still in flight does not
    // make the drag jitter.
    const QPointF global = event->globalPosition() * kTwipsPerPixel;
    MoveToTwips(global.x() - m_dragOriginTwips.x(), global.y() - m_dragOriginTwips.y());
}

void FrmMain::mouseReleaseEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) m_dragging = false;
    if (m_pressedButton < 0 || m_heldKey != 0) return; // a key holds the button: its release runs it
    ReleaseButton();
}

void FrmMain::ReleaseButton() {
    const int button = m_pressedButton;
    m_pressedButton = -1;
    m_heldKey = 0;
    const Button* b = ButtonOf(button);
    if (!b) return;
    SetControlVisible(b->pressed, false);
    if (m_buttonAction) m_buttonAction(b->button);
}

const std::array<MainButton, 6>& FrmMain::TabOrder() {
    // Down the left side, then down the right, as the face is read.
    static const std::array<MainButton, 6> order{MainButton::Alarm, MainButton::Options, MainButton::Month,
                                                 MainButton::Date,  MainButton::Year,    MainButton::Exit};
    return order;
}

int FrmMain::ButtonControl(MainButton button) {
    return ButtonOf(button).normal;
}

int FrmMain::PressedControl(MainButton button) {
    return ButtonOf(button).pressed;
}

bool FrmMain::FocusMarkShown() const {
    return m_keyboardUsed && m_focusIndex >= 0 && hasFocus() &&
           IsControlVisible(ButtonControl(TabOrder()[static_cast<size_t>(m_focusIndex)]));
}

void FrmMain::InvalidateFocusMark() {
    if (m_focusIndex < 0) return;
    Invalidate(BoxOf(ButtonControl(TabOrder()[static_cast<size_t>(m_focusIndex)])).adjusted(-2, -2, 2, 2));
}

void FrmMain::SetFocusIndex(int index) {
    m_keyboardUsed = true;
    InvalidateFocusMark();
    m_focusIndex = index;
    InvalidateFocusMark();
    AnnounceButtonFocus(*this, index);
}

bool FrmMain::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab go round the visible buttons; the focus never leaves the face, the window's only widget.
    if (m_pressedButton >= 0) return true;
    const int n = static_cast<int>(TabOrder().size());
    int i = m_focusIndex;
    for (int step = 0; step < n; ++step) {
        i = i < 0 ? (next ? 0 : n - 1) : (i + (next ? 1 : n - 1)) % n;
        if (IsControlVisible(ButtonControl(TabOrder()[static_cast<size_t>(i)]))) {
            SetFocusIndex(i);
            break;
        }
    }
    return true;
}

void FrmMain::keyPressEvent(QKeyEvent* event) {
    if (!IsPressKey(event->key()) || (event->modifiers() & ~Qt::KeypadModifier)) {
        Form::keyPressEvent(event);
        return;
    }
    // A held key repeats its press: the button stays down and runs once, on the release.
    if (event->isAutoRepeat() || m_pressedButton >= 0 || m_focusIndex < 0) return;
    const MainButton button = TabOrder()[static_cast<size_t>(m_focusIndex)];
    if (!IsControlVisible(ButtonControl(button))) return;
    if (!m_keyboardUsed) {
        m_keyboardUsed = true;
        InvalidateFocusMark();
    }
    m_pressedButton = ButtonControl(button);
    m_heldKey = event->key();
    SetControlVisible(PressedControl(button), true);
}

void FrmMain::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat() || m_heldKey == 0 || event->key() != m_heldKey) {
        Form::keyReleaseEvent(event);
        return;
    }
    ReleaseButton();
}

void FrmMain::focusInEvent(QFocusEvent*) {
    // Only the mark changes: the whole face need not be drawn again.
    InvalidateFocusMark();
    // Back from a dialog, a screen reader hears the button that has the focus, after the window's own focus news.
    if (m_keyboardUsed && m_focusIndex >= 0)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && m_focusIndex >= 0) AnnounceButtonFocus(*this, m_focusIndex);
            },
            Qt::QueuedConnection);
}

void FrmMain::focusOutEvent(QFocusEvent*) {
    InvalidateFocusMark();
    // The key's release will go elsewhere: the button comes back up without running.
    if (m_heldKey != 0) {
        const Button* b = ButtonOf(m_pressedButton);
        m_pressedButton = -1;
        m_heldKey = 0;
        if (b) SetControlVisible(b->pressed, false);
    }
}

void FrmMain::PressLater(MainButton button) {
    QMetaObject::invokeMethod(
        this,
        [this, button] {
            if (!Unloading() && !m_ending && m_buttonAction) m_buttonAction(button);
        },
        Qt::QueuedConnection);
}

bool FrmMain::BeginEnding() {
    if (m_ending) return false;
    m_ending = true;
    return true;
}

void FrmMain::closeEvent(QCloseEvent* event) {
    Form::closeEvent(event);
    // Closed by the window system (not through the exit button): the clock ends without saving rather than
    // living on invisibly in its hidden windows.
    if (BeginEnding()) m_app.registry.CloseAll();
}

void FrmMain::MoveToTwips(double left, double top) {
    auto px = [](double tw) {
        const double v = std::clamp(tw / kTwipsPerPixel, -1e6, 1e6);
        return static_cast<int>(std::lround(v));
    };
    m_placedTwips = QPointF(left, top);
    move(px(left), px(top));
}

// A Wayland client never learns where its window is; saving its 0, 0 would lose the position kept from an X11
// session, so there the position is the one last asked for.
double FrmMain::LeftTwips() const {
    return CanMoveItself() ? static_cast<double>(x()) * kTwipsPerPixel : m_placedTwips.x();
}
double FrmMain::TopTwips() const {
    return CanMoveItself() ? static_cast<double>(y()) * kTwipsPerPixel : m_placedTwips.y();
}

bool FrmMain::CanMoveItself() const {
    return m_placement.CanMoveItself();
}

void FrmMain::SetFaceOffset(QPoint pixels) {
    if (pixels == m_faceOffset) return;
    m_faceOffset = pixels;
    update();
}

void FrmMain::FlushToScreen() {
    // Runs the pending paint (only the boxes that changed, or the shifted face) and hands the window system the move;
    // user input waits for the caller to finish. A whole-window repaint per move would redraw an unchanged face.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmMain::SetLightVisible(bool visible) {
    // Lit, the alarm needs a tick each second; put out, the status line is due: either brings the next tick closer.
    struct Rearm {
        WindowTimer& timer;
        ~Rearm() { timer.Reschedule(); }
    } rearm{m_timer1};
    if (visible == LightVisible()) return;
    SetControlVisible(kLight, visible);
    AnnounceFaceTextChange(*this, FaceChild::Lamp);
}
bool FrmMain::LightVisible() const {
    return IsControlVisible(kLight);
}

} // namespace tl
