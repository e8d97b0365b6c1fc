#pragma once
// Counts a widget's paint events and keeps the last one's region, watching from outside the widget (an event
// filter), so that tests and the window benchmarks see repaint work without a counter in the window's paint code.
// Header-only: the benchmarks include it without linking the test support library.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

namespace tl::test {

class PaintCounter final : public QObject {
public:
    // Unparented: it may outlive the watched object, or go before it (Qt then stops sending it events).
    explicit PaintCounter(QObject& watched) { watched.installEventFilter(this); }
    int Count() const { return m_count; }
    QRegion LastRegion() const { return m_last; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++m_count;
            m_last = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    int m_count = 0;
    QRegion m_last;
};

} // namespace tl::test
