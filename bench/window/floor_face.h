#pragma once
// The floor for a 10 Hz clock in this toolkit: a bare frameless window that shows HH:MM:SS from ten pre-rendered
// digit pixmaps and, on each tick, repaints only the digits that changed. Whatever the real clock costs beyond
// this window is the clock's own.

#include <QPixmap>
#include <QTime>
#include <QWidget>

#include <array>

namespace tl::bench {

class FloorFace final : public QWidget {
public:
    FloorFace();

    // One tick at this time of day: the digits that changed are marked for repaint, nothing else.
    void Tick(QTime now);
    // The colons lit or dark, as a blink shows them; a change marks only the colons for repaint.
    void SetColons(bool on);
    int PaintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QRect DigitBox(int position);
    static QRect DotBox(int colon, int row);

    std::array<QPixmap, 10> m_digits;
    std::array<int, 6> m_shown;
    bool m_colonsOn = true;
    int m_paintCount = 0;
};

} // namespace tl::bench
