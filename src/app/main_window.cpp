#include "app/main_window.h"

#include "platform/convert.h"
#include "platform/paths.h"
#include "skins/frm_chose_skin.h"
#include "sound/talking_clock.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace tl {

namespace {

// The six picture buttons: normal picture, pressed picture above it, and what a release runs.
struct Button {
    int normal;
    int pressed;
    void (FrmMain::*action)();
};

const std::vector<Button>& Buttons() {
    static const std::vector<Button> buttons = [] {
        const std::pair<const char*, void (FrmMain::*)()> table[] = {
            {"imgAlarmBut", &FrmMain::AlarmButton}, {"imgOptBut", &FrmMain::OptionsButton},
            {"imgExitBut", &FrmMain::Shutdown},     {"imgMontBut", &FrmMain::MonthButton},
            {"imgDateBut", &FrmMain::DateButton},   {"imgYearBut", &FrmMain::YearButton},
        };
        std::vector<Button> b;
        for (const auto& [name, action] : table)
            b.push_back({Ctl(name), Ctl(std::string(name) + "P"), action});
        return b;
    }();
    return buttons;
}

const Button* ButtonOf(int control) {
    for (const Button& b : Buttons())
        if (b.normal == control || b.pressed == control) return &b;
    return nullptr;
}

const int kLabel1 = Ctl("Label1");
const int kLight = Ctl("imgLight");
const int kDot = Ctl("imgDDot");
const int kDot2 = Ctl("imgDDot2");

QPixmap ScaleTo(const QImage& source, QSize logical, qreal dpr) {
    if (source.isNull() || logical.isEmpty()) return {};
    const QSize device(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    // Opaque pictures (the panel, the case) stay opaque so they are copied, not blended, at every paint.
    const QImage::Format format = source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage img = source.convertToFormat(format);
    if (img.size() != device) img = img.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pm = QPixmap::fromImage(std::move(img));
    pm.setDevicePixelRatio(dpr);
    return pm;
}

bool IsWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

FrmMain& FrmMain::Touch(App& app) {
    return app.registry.Touch<FrmMain>([&] { return new FrmMain(app); });
}

FrmMain::FrmMain(App& app)
    : Form(app.registry, nullptr, Qt::Window | Qt::FramelessWindowHint), m_app(app), m_settingsSwitches(app.settings),
      m_pictures(MainControls().size()), m_scaled(MainControls().size()),
      m_caption(QStringLiteral("alarm did not set")) {
    setWindowTitle(QStringLiteral("Main"));
    setFixedSize(kMainWidthTwips / kTwipsPerPixel, kMainHeightTwips / kTwipsPerPixel);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    m_labelFont = font();
    m_labelFont.setPixelSize(11);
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
    // Both timers start together just after a wall-clock second: the tick that shows a new second and the blink
    // then share one wake-up and one repaint.
    const int firstTick = (1020 - m_app.clock.Now().millisecond) % 1000;
    m_timer1.StartAligned(firstTick);
    m_timer2.StartAligned(firstTick);
}

void FrmMain::SetTime() {
    tl::SetTime(m_app.clock, m_app.settings, m_settingsSwitches, *this);
}

void FrmMain::CheckMusic() {
    // The alarm check arrives with the alarm; the tick keeps its place in the order.
}

void FrmMain::CheckHourly() {
    tl::CheckHourly(m_app.clock, m_app.pump, m_app.sound, m_app.settings.HourlyPlay, m_app.settings.SoundPath);
}

void FrmMain::SayTime() {
    tl::SayTime(m_app.clock, m_app.sound, m_app.programFolder);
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

QRect FrmMain::BoxOf(int control) {
    const ControlDef& c = MainControls()[static_cast<size_t>(control)];
    return {c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel, c.height / kTwipsPerPixel};
}

void FrmMain::Invalidate(const QRect& box) {
    // One rectangle around everything that changed before the next paint: on X11 each rectangle of a repaint is a
    // transfer of its own with a reply to wait for, so a few scattered boxes cost more than one larger area.
    m_pendingPaint |= box;
    update(m_pendingPaint);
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

void FrmMain::Rescale(int control) {
    const auto i = static_cast<size_t>(control);
    const QImage& source = m_pictures[i];
    if (source.isNull()) {
        m_scaled[i] = QPixmap();
        return;
    }
    // The digits of one set share their source and box size: scale once, share the pixmap.
    const ScaleKey key{source.cacheKey(), BoxOf(control).size()};
    auto it = m_scaleCache.find(key);
    if (it == m_scaleCache.end()) it = m_scaleCache.insert(key, ScaleTo(source, key.second, m_scaledDpr));
    m_scaled[i] = it.value();
}

void FrmMain::RescaleAll(qreal dpr) {
    m_scaledDpr = dpr;
    m_scaleCache.clear();
    for (int i = 0; i < static_cast<int>(m_pictures.size()); ++i)
        Rescale(i);
    m_backgroundScaled = ScaleTo(m_background, m_background.size(), m_scaledDpr);
}

void FrmMain::SetBackgroundPicture(const QImage& picture) {
    if (m_scaledDpr == 0) m_scaledDpr = devicePixelRatioF();
    m_background = picture;
    // A new background starts a new skin: scaled pictures of the last one are no longer needed.
    m_scaleCache.clear();
    m_backgroundScaled = ScaleTo(m_background, m_background.size(), m_scaledDpr);
    update();
}

void FrmMain::SetPicture(int control, const QImage& picture) {
    if (m_scaledDpr == 0) m_scaledDpr = devicePixelRatioF();
    m_pictures[static_cast<size_t>(control)] = picture;
    Rescale(control);
    if (IsControlVisible(control)) Invalidate(BoxOf(control));
}

void FrmMain::SetStatusColor(const QColor& color) {
    m_statusColor = color;
    Invalidate(BoxOf(kLabel1));
}

void FrmMain::SetStatusCaption(const QString& caption) {
    if (caption == m_caption) return;
    m_caption = caption;
    Invalidate(BoxOf(kLabel1));
}

void FrmMain::paintEvent(QPaintEvent* event) {
    ++m_paintCount;
    m_pendingPaint = QRect();
    m_lastPaintRegion = event->region();
    // Moved to a screen of another pixel ratio: scale the pictures again, once.
    if (!qFuzzyCompare(devicePixelRatioF(), m_scaledDpr)) RescaleAll(devicePixelRatioF());
    QPainter p(this);
    Paint(p, event->rect());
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
    const QRect background(QPoint(0, 0), m_background.size());
    if (!background.contains(area)) p.fillRect(area, Qt::black);
    if (!m_backgroundScaled.isNull()) p.drawPixmap(QPoint(0, 0), m_backgroundScaled); // clipped to the area
    const auto& controls = MainControls();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!m_visible.test(i)) continue;
        const QRect box = BoxOf(static_cast<int>(i));
        if (!box.intersects(area)) continue;
        if (controls[i].isLabel) {
            p.setPen(m_statusColor);
            p.setFont(m_labelFont);
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
            continue;
        }
        if (!m_scaled[i].isNull()) p.drawPixmap(box.topLeft(), m_scaled[i]);
    }
}

QImage FrmMain::RenderFace(qreal dpr) {
    if (!qFuzzyCompare(dpr, m_scaledDpr)) RescaleAll(dpr);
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
    m_dragging = true;
    if (event->button() == Qt::LeftButton && IsWayland() && windowHandle()) {
        // A Wayland client cannot place its own window: the compositor moves it.
        m_dragging = false;
        windowHandle()->startSystemMove();
    }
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
    if (m_pressedButton < 0) return;
    const int button = m_pressedButton;
    m_pressedButton = -1;
    if (const Button* b = ButtonOf(button)) SetControlVisible(b->pressed, false);
    ButtonAction(button);
}

void FrmMain::ButtonAction(int button) {
    if (const Button* b = ButtonOf(button)) (this->*(b->action))();
}

void FrmMain::AlarmButton() {
    // The alarm set-up dialog arrives with the alarm.
}

void FrmMain::OptionsButton() {
    // The options dialog arrives with the options.
}

void FrmMain::MonthButton() {
    FrmChoseSkin& chooser = FrmChoseSkin::Touch(m_app);
    if (!chooser.isVisible()) PlaceBeside(chooser);
    chooser.show();
    chooser.raise();
    chooser.activateWindow();
}

void FrmMain::DateButton() {
    repaint(BoxOf(Ctl("imgDateBut"))); // the released picture shows while the time is spoken
    SayTime();
}

void FrmMain::YearButton() {
    // The about box arrives with the options.
}

void FrmMain::PlaceBeside(QWidget& window) const {
    // To the right of the clock where the screen has room, else to its left; never off the screen's top.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    const QSize size = window.frameSize().isValid() ? window.frameSize() : window.size();
    int left = frameGeometry().right() + 8;
    if (!screen.isNull() && left + size.width() > screen.right()) left = frameGeometry().left() - 8 - size.width();
    if (!screen.isNull())
        left = std::clamp(left, screen.left(), std::max(screen.left(), screen.right() - size.width()));
    const int top =
        screen.isNull() ? y() : std::clamp(y(), screen.top(), std::max(screen.top(), screen.bottom() - size.height()));
    window.move(left, top);
}

void FrmMain::Shutdown() {
    if (m_shuttingDown) return;
    m_shuttingDown = true;
    QString reason;
    if (!SaveMySetting(m_app.store, m_app.settings, {LeftTwips(), TopTwips()}, LightVisible(), m_app.programFolder,
                       &reason)) {
        m_app.messages.Show(SaveFailureText(m_app.store, reason), MsgIcon::Critical);
    }
    m_app.registry.CloseAll();
}

void FrmMain::closeEvent(QCloseEvent* event) {
    Form::closeEvent(event);
    // Closed by the window system (not through the exit button): the clock ends without saving rather than
    // living on invisibly in its hidden windows.
    if (!m_shuttingDown) {
        m_shuttingDown = true;
        m_app.registry.CloseAll();
    }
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
    return IsWayland() ? m_placedTwips.x() : static_cast<double>(x()) * kTwipsPerPixel;
}
double FrmMain::TopTwips() const {
    return IsWayland() ? m_placedTwips.y() : static_cast<double>(y()) * kTwipsPerPixel;
}

bool FrmMain::CanMoveItself() const {
    return !IsWayland();
}

void FrmMain::SetFaceOffset(QPoint pixels) {
    if (pixels == m_faceOffset) return;
    m_faceOffset = pixels;
    update();
}

void FrmMain::FlushToScreen() {
    // Paint what is pending and hand the window system the move; user input waits for the caller to finish.
    if (!m_pendingPaint.isNull() || isVisible()) repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmMain::SetLightVisible(bool visible) {
    SetControlVisible(kLight, visible);
}
bool FrmMain::LightVisible() const {
    return IsControlVisible(kLight);
}

} // namespace tl
