#include "ui/dialog_kit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace tl {

namespace {

bool IsEscape(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return && key.modifiers() == Qt::NoModifier) ||
           (key.key() == Qt::Key_Enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
}

// Watches the window's own key presses: Qt hands a key to the window only after the focused control and the
// controls between them have ignored it, and the window is where it stops.
class KeyPressesButton final : public QObject {
public:
    KeyPressesButton(QWidget& window, QAbstractButton& button, std::function<bool(const QKeyEvent&)> matches)
        : QObject(&window), m_window(&window), m_button(&button), m_matches(std::move(matches)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || event->type() != QEvent::KeyPress || !m_button) return false;
        if (!m_matches(static_cast<const QKeyEvent&>(*event))) return false;
        event->accept();
        m_button->click();
        return true;
    }

private:
    QWidget* m_window;
    QPointer<QAbstractButton> m_button;
    std::function<bool(const QKeyEvent&)> m_matches;
};

// Sets the transient parent when the window is shown: Qt sends the show event before the window system maps it, and
// both X11 and Wayland read the parent at the map.
class OwnerOnShow final : public QObject {
public:
    OwnerOnShow(QWidget& window, std::function<QWidget*()> owner)
        : QObject(&window), m_window(&window), m_owner(std::move(owner)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || event->type() != QEvent::Show) return false;
        QWindow* handle = m_window->windowHandle();
        QWidget* owner = m_owner();
        QWindow* ownerHandle = owner && owner->window() != m_window ? owner->window()->windowHandle() : nullptr;
        if (handle) handle->setTransientParent(ownerHandle);
        return false;
    }

private:
    QWidget* m_window;
    std::function<QWidget*()> m_owner;
};

// A list whose name is its accessible name and whose value is its current entry.
class NamedListAccessible final : public QAccessibleWidget {
public:
    explicit NamedListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        const auto* list = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Name) return list->accessibleName();
        if (t == QAccessible::Value) return list->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList(showMenuAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* NamedListFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* list = qobject_cast<QComboBox*>(object);
    if (!list || list->accessibleName().isEmpty()) return nullptr;
    return new NamedListAccessible(list);
}

bool HasText(const QWidget& w) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return !label->text().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) return !button->text().isEmpty();
    return false;
}

// Fits the direct controls of `container` (frames first, from their own controls) and grows it by what they grew.
void FitInside(QWidget& container) {
    QList<QWidget*> controls;
    for (QWidget* c : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow()) controls << c;
    // Top to bottom, left to right: a control moved by one before it is measured where it now lies.
    std::sort(controls.begin(), controls.end(),
              [](const QWidget* a, const QWidget* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    auto extent = [&controls] {
        QPoint far(0, 0);
        for (const QWidget* c : controls)
            far = QPoint(std::max(far.x(), c->geometry().right()), std::max(far.y(), c->geometry().bottom()));
        return far;
    };
    const QPoint before = extent();
    // A frame's caption takes a line at its top: what lies under a taller caption moves down.
    if (const auto* frame = qobject_cast<const QGroupBox*>(&container); frame && !frame->title().isEmpty()) {
        int top = container.height();
        for (const QWidget* c : controls)
            top = std::min(top, c->y());
        if (const int dy = frame->fontMetrics().height() - top; dy > 0)
            for (QWidget* c : controls)
                c->move(c->x(), c->y() + dy);
    }
    for (QWidget* c : controls) {
        const QRect old = c->geometry();
        if (qobject_cast<QGroupBox*>(c)) {
            FitInside(*c);
        } else {
            const QSize room = TextRoom(*c);
            if (room.isValid()) c->resize(c->size().expandedTo(room));
        }
        const int dx = c->width() - old.width();
        const int dy = c->height() - old.height();
        if (dx <= 0 && dy <= 0) continue;
        for (QWidget* other : controls) {
            if (other == c) continue;
            QRect g = other->geometry();
            if (dx > 0 && g.left() > old.right()) g.translate(dx, 0);
            if (dy > 0 && g.top() > old.bottom()) g.translate(0, dy);
            other->setGeometry(g);
        }
    }
    // The container keeps the margin its contents had on the right and at the bottom, up to a few pixels of it.
    constexpr int kMargin = 4;
    const QPoint after = extent();
    const QPoint limit(container.width() - 1 - std::min(kMargin, container.width() - 1 - before.x()),
                       container.height() - 1 - std::min(kMargin, container.height() - 1 - before.y()));
    const QSize grow(std::max(0, after.x() - std::max(limit.x(), before.x())),
                     std::max(0, after.y() - std::max(limit.y(), before.y())));
    if (grow.width() == 0 && grow.height() == 0) return;
    const QSize size = container.size() + grow;
    if (container.isWindow() && container.minimumSize() == container.maximumSize())
        container.setFixedSize(size);
    else
        container.resize(size);
}

} // namespace

QSize TextRoom(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (!HasText(*label)) return {};
        if (label->wordWrap()) return {label->width(), label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (!HasText(*button)) return {};
        QStyleOptionButton option;
        option.initFrom(button);
        if (button->autoDefault() || button->isDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        // The text left out of the option: the style then adds the frame and margins but not its minimum width.
        QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull()) text += QSize(button->iconSize().width() + 4, 0);
        const QSize room = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
        return {room.width(), std::max(room.height(), button->sizeHint().height())};
    }
    // A box's own padding is not text: the height a check box, option button, list or text box needs is its line of
    // text (with the mark beside it, or inside the frame).
    const int line = control.fontMetrics().height();
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control)) {
        if (!HasText(control)) return {};
        const bool check = qobject_cast<const QCheckBox*>(&control);
        const int mark = control.style()->pixelMetric(
            check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight, nullptr, &control);
        return {control.sizeHint().width(), std::max(line, mark)};
    }
    const int framed = line + 2 * control.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control);
    if (qobject_cast<const QComboBox*>(&control)) return {control.sizeHint().width(), framed};
    if (const auto* box = qobject_cast<const QLineEdit*>(&control)) {
        // A short field (the time boxes' two digits) shows all it can hold; a long one scrolls.
        constexpr int kShortField = 8;
        if (box->maxLength() > kShortField) return {control.width(), framed};
        const int digits = box->fontMetrics().horizontalAdvance(QString(box->maxLength(), u'0'));
        return {digits + framed - line + 4, framed};
    }
    return {};
}

void FitToText(QWidget& dialog) {
    FitInside(dialog);
}

QPoint KeepInside(const QRect& frame, const QRect& room) {
    const int left = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int top = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    return {left, top};
}

void MoveOnClockScreen(QWidget& window, QPoint at, const QWidget* clock) {
    const QScreen* screen = nullptr;
    if (clock) screen = QGuiApplication::screenAt(clock->frameGeometry().center());
    if (!screen && clock) screen = clock->screen();
    if (!screen) screen = window.screen();
    QRect frame = window.frameGeometry();
    frame.moveTopLeft(at);
    window.move(screen ? KeepInside(frame, screen->availableGeometry()) : at);
}

void CentreOnClockScreen(QWidget& window, const QWidget* clock) {
    const QScreen* s = clock ? clock->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect screen = s->geometry();
    MoveOnClockScreen(
        window,
        {screen.left() + (screen.width() - window.width()) / 2, screen.top() + (screen.height() - window.height()) / 2},
        clock);
}

void KeepOwnedBy(QWidget& window, std::function<QWidget*()> owner) {
    new OwnerOnShow(window, std::move(owner));
}

void NameList(QComboBox& list, const QString& name) {
    static const bool installed = [] {
        QAccessible::installFactory(NamedListFactory);
        return true;
    }();
    (void)installed;
    list.setAccessibleName(name);
    // Qt keeps the first interface made for an object, and a list made while a listener was about has one already.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&list);
        made && !dynamic_cast<NamedListAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QString NameFromCaption(const QString& caption) {
    QString name = caption;
    name.replace(QLatin1String("&&"), QLatin1String("\x01"));
    name.remove(u'&');
    name.replace(QLatin1String("\x01"), QLatin1String("&"));
    name = name.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

void SetBoxUsable(QWidget& box, bool usable) {
    box.setEnabled(usable);
    const QColor colour = QApplication::palette().color(QPalette::Active, usable ? QPalette::Base : QPalette::Button);
    QPalette pal = box.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    box.setPalette(pal);
}

void ShowInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void EscapePresses(QWidget& window, QAbstractButton& button) {
    new KeyPressesButton(window, button, IsEscape);
}

void EnterPresses(QWidget& window, QAbstractButton& button) {
    new KeyPressesButton(window, button, IsEnter);
}

} // namespace tl
