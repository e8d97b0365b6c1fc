/*
 * A baseline clock face: six digit pixmaps are rendered once at construction, and Tick and
 * SetColons only compare the new state with what is shown and invalidate the boxes that differ.
 * paintEvent then repaints only the invalidated area, filling it black and redrawing any colon
 * dots and digits that touch it.
 */
#include "floor_face.h"

#include <QPaintEvent>
#include <QPainter>

namespace tl::bench {

namespace {

// The clock's own LCD geometry, so that both repaint the same number of pixels a second.
constexpr int kDigitWidth = 33;
constexpr int kDigitHeight = 47;
constexpr int kStroke = 5;
constexpr int kTop = 70;
// Digits come in adjacent pairs 33 pixels apart (178 and 211), with a colon column in the gap
// after each pair (211 + 33 = 244, colon at 245).
constexpr std::array<int, 6> kDigitLeft = {178, 211, 259, 292, 340, 373};
constexpr std::array<int, 2> kColonLeft = {245, 326};
const QColor kOn(48, 255, 96);

// Seven segments a..g as bits 0..6, for 0..9.
constexpr std::array<unsigned, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

QPixmap RenderDigit(int digit) {
    constexpr int w = kDigitWidth, h = kDigitHeight, t = kStroke, half = kDigitHeight / 2;
    // With w = 33, h = 47 and t = 5, half is 23, so the upper verticals span y 5 to 23 and the
    // lower ones y 23 to 41.
    const std::array<QRect, 7> segment = {
        QRect(t, 0, w - 2 * t, t),            // a
        QRect(w - t, t, t, half - t),         // b
        QRect(w - t, half, t, half - t),      // c
        QRect(t, h - t, w - 2 * t, t),        // d
        QRect(0, half, t, half - t),          // e
        QRect(0, t, t, half - t),             // f
        QRect(t, half - t / 2, w - 2 * t, t), // g
    };
    QPixmap pm(w, h);
    pm.fill(Qt::black);
    QPainter p(&pm);
    // Bit s of the digit's entry lights segment s of the list above.
    for (size_t s = 0; s < segment.size(); ++s)
        if (kSegments[static_cast<size_t>(digit)] & (1u << s)) p.fillRect(segment[s], kOn);
    return pm;
}

} // namespace

FloorFace::FloorFace() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Floor"));
    setFixedSize(575, 240);
    // As the clock does: every paint covers its area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    for (int d = 0; d < 10; ++d)
        m_digits[static_cast<size_t>(d)] = RenderDigit(d);
    // -1 marks a position as never shown: paintEvent skips it, and the first Tick differs
    // everywhere, so all six boxes are invalidated.
    m_shown.fill(-1);
}

QRect FloorFace::DigitBox(int position) {
    return {kDigitLeft[static_cast<size_t>(position)], kTop, kDigitWidth, kDigitHeight};
}

void FloorFace::Tick(QTime now) {
    const std::array<int, 6> digits = {now.hour() / 10,   now.hour() % 10,   now.minute() / 10,
                                       now.minute() % 10, now.second() / 10, now.second() % 10};
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<size_t>(i);
        // From 12:34:59 to 12:35:00 only three positions differ (minute ones, both seconds), so
        // only three boxes are invalidated.
        if (digits[at] == m_shown[at]) continue;
        m_shown[at] = digits[at];
        update(DigitBox(i));
    }
}

QRect FloorFace::DotBox(int colon, int row) {
    // The two dots of each colon sit at y 82 and 100, each a 7-pixel square.
    return {kColonLeft[static_cast<size_t>(colon)], kTop + 12 + 18 * row, kStroke + 2, kStroke + 2};
}

void FloorFace::SetColons(bool on) {
    if (on == m_colonsOn) return;
    m_colonsOn = on;
    for (int colon = 0; colon < 2; ++colon)
        for (int row = 0; row < 2; ++row)
            update(DotBox(colon, row));
}

void FloorFace::paintEvent(QPaintEvent* event) {
    ++m_paintCount;
    const QRect area = event->rect();
    QPainter p(this);
    // The widget is marked opaque, so Qt does not clear the area and this fill must cover all of
    // it.
    p.fillRect(area, Qt::black);
    for (int colon = 0; colon < 2 && m_colonsOn; ++colon) {
        for (int row = 0; row < 2; ++row) {
            const QRect dot = DotBox(colon, row);
            if (dot.intersects(area)) p.fillRect(dot, kOn);
        }
    }
    for (int i = 0; i < 6; ++i) {
        const int digit = m_shown[static_cast<size_t>(i)];
        const QRect box = DigitBox(i);
        // Digits whose box misses the invalidated area are not redrawn.
        if (digit >= 0 && box.intersects(area)) p.drawPixmap(box.topLeft(), m_digits[static_cast<size_t>(digit)]);
    }
}

} // namespace tl::bench
