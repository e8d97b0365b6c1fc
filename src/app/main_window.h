#pragma once
// frmMain: the frameless clock face. One widget paints its image controls from a table and hit-tests the visible
// ones, top first; the face painter keeps the skin's pictures scaled to their boxes at the screen's pixel ratio and
// draws them 1:1, and a change repaints only the boxes that changed. Missing pictures simply draw nothing. Its two
// timers run the clock's tick and the blink; what its buttons do is in app/main_actions, where it may move itself in
// platform/window_placement. The face takes the keyboard (Tab between its buttons, Space or Enter presses one) and
// shows itself to assistive technology through app/face_accessible.

#include "alarm/alarm_check.h"
#include "face/app.h"
#include "face/face_painter.h"
#include "face/lcd_composer.h"
#include "face/main_controls.h"
#include "face/main_face.h"
#include "face/tick_schedule.h"
#include "options/frm_options.h"
#include "platform/window_placement.h"
#include "platform/window_registry.h"
#include "platform/window_timer.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <array>
#include <functional>
#include <optional>

namespace tl {

// The picture buttons, by what they do (app/main_actions runs them).
enum class MainButton { Alarm, Options, Exit, Month, Date, Year };

class FrmMain final : public Form, public IMainFace, public IDisplayTarget {
    Q_OBJECT
public:
    // The one main window; asking for it creates it hidden, with its buttons' actions, and starts its timers.
    static FrmMain& Touch(App& app);

    explicit FrmMain(App& app);
    void Load() override;

    // The window's procedures.
    void SetTime();
    void CheckMusic();
    void CheckHourly();

    WindowTimer& Timer1() { return m_timer1; }
    // Milliseconds from the clock's present reading to the next tick of each timer: Timer1 on the next second (or
    // minute, or 100 ms step while a rule is hot), Timer2 on the blink's next half second.
    int NextTimer1Delay() const;
    int NextTimer2Delay() const;
    WindowTimer& Timer2() { return m_timer2; }

    // Image controls by index into MainControls().
    bool IsControlVisible(int control) const { return m_visible.test(static_cast<size_t>(control)); }
    void SetControlVisible(int control, bool visible);
    const Visibility& VisibleControls() const { return m_visible; }
    QImage BackgroundPicture() const { return m_face.Background(); }
    QColor StatusColor() const { return m_face.StatusColor(); }
    QFont StatusFont() const { return m_labelFont; }

    // Top-most visible control under a point of the client area (pixels), or -1 for the window background.
    int HitTest(QPointF pos) const;
    // The box of a control in device-independent pixels.
    static QRect BoxOf(int control) { return ControlBox(control); }

    // The face as it is on screen, for tests and previews.
    QImage RenderFace(qreal devicePixelRatio = 1.0);
    // The moment the display was last composed from; none before the first tick.
    std::optional<LocalMoment> ShownMoment() const {
        return m_composed ? std::optional<LocalMoment>(m_composedAt) : std::nullopt;
    }

    // The buttons in the order Tab visits them, and the normal and pressed pictures of each.
    static const std::array<MainButton, 6>& TabOrder();
    static int ButtonControl(MainButton button);
    static int PressedControl(MainButton button);
    // The button that has the keyboard focus inside the face (an index into TabOrder()), or -1 before the first Tab.
    int FocusedButton() const { return m_focusIndex; }
    // The focus mark is drawn: the face has the focus and the keyboard was used since the last mouse press.
    bool FocusMarkShown() const;
    // Runs a button's action as its release would, from the event loop: a caller such as a screen reader's press
    // does not wait for a dialog that the action holds open.
    void PressLater(MainButton button);

    // IMainFace
    bool LightVisible() const override;
    void SetLightVisible(bool visible) override;
    QString StatusCaption() const override { return m_caption; }
    void SetStatusCaption(const QString& caption) override;
    double LeftTwips() const override;
    double TopTwips() const override;
    void MoveToTwips(double left, double top) override;
    bool CanMoveItself() const override;
    void SetFaceOffset(QPoint pixels) override;
    void FlushToScreen() override;
    void RefreshNow() override {
        SetTime();
        m_timer1.Reschedule(); // a switch changed (seconds shown, say): the pace may change too
    }
    void SetBlinkTimerEnabled(bool enabled) override;
    void ShowSeparatorDots() override;
    QWidget* Widget() override { return this; }
    // IDisplayTarget
    void ApplyVisibility(const Visibility& mask, const Visibility& value) override;
    // ISkinTarget
    qreal PicturePixelRatio() override;
    void SetBackgroundPicture(const QImage& picture) override;
    void SetPicture(int control, const QImage& picture) override;
    void SetStatusColor(const QColor& color) override;

    // What a released button runs; Touch sets the actions of app/main_actions.
    void OnButton(std::function<void(MainButton)> action) { m_buttonAction = std::move(action); }
    // The clock begins to end, through its exit button or closed by the window system: false when it already had.
    bool BeginEnding();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer2Tick();
    void Invalidate(const QRect& box);
    void Paint(QPainter& p, const QRect& area);
    void PaintFace(QPainter& p, const QRect& area);
    void SetPixelRatio(qreal dpr);
    TickFacts Timer1Facts(const LocalMoment& now) const;
    void ReleaseButton();
    void SetFocusIndex(int index);
    void InvalidateFocusMark();
    void PaintFocusMark(QPainter& p);

    App& m_app;
    const IWindowPlacement& m_placement;
    OptionsDateSwitches m_dateSwitches; // the options dialog's boxes: a live preview while it is open
    WindowTimer m_timer1;
    LocalMoment m_composedAt; // the clock reading the face was last composed from
    bool m_composed = false;  // m_composedAt holds a reading
    WindowTimer m_timer2;
    Visibility m_visible;
    FacePainter m_face;
    bool m_ratioKnown = false; // m_face's pixel ratio was taken from a screen
    QString m_caption;
    QFont m_labelFont;
    AlarmCheck m_alarm;
    int m_pressedButton = -1;    // normal picture of the button held, or -1
    int m_heldKey = 0;           // the key that holds m_pressedButton, 0 when the mouse holds it
    int m_focusIndex = -1;       // into TabOrder()
    bool m_keyboardUsed = false; // since the last mouse press: the focus mark may show
    bool m_dragging = false;
    QPointF m_dragOriginTwips;
    QPointF m_placedTwips{1500, 1500};
    QPoint m_faceOffset; // the face shifted inside the window where the window cannot move itself
    bool m_ending = false;
    std::function<void(MainButton)> m_buttonAction;
};

} // namespace tl
