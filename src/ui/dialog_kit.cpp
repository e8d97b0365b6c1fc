#include "ui/dialog_kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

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

} // namespace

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
