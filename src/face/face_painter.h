#pragma once
// The clock face without a widget: the skin's pictures, each kept only as scaled to its box at one device pixel
// ratio, and the painting of the face for a set of visible controls, the status caption and its font. The main
// window paints through it on screen and off screen, and so does the skin tool, so both show the same pixels.

#include "face/main_controls.h"
#include "face/skin_target.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace tl {

// The status line's font, from the window's (or application's) font.
QFont StatusLabelFont(const QFont& base);

// The box of a control in device-independent pixels.
QRect ControlBox(int control);

// A picture scaled to `logical` device-independent pixels at `dpr`, in a format that paints fast (opaque pictures
// stay opaque so they are copied, not blended). Null for a null picture or an empty size.
QImage ScaleToBox(const QImage& source, QSize logical, qreal dpr);

class FacePainter final : public ISkinTarget {
public:
    FacePainter();

    // The ratio pictures are kept at. Changing it rescales what is held (from the scaled copies: a caller that can
    // should load the skin again for sharp pictures).
    qreal PixelRatio() const { return m_dpr; }
    void SetPixelRatio(qreal dpr);

    // ISkinTarget: a picture of another size than its box at PixelRatio() is scaled on arrival.
    qreal PicturePixelRatio() override { return m_dpr; }
    void SetBackgroundPicture(const QImage& picture) override;
    void SetPicture(int control, const QImage& picture) override;
    void SetStatusColor(const QColor& color) override { m_statusColor = color; }

    const QImage& Picture(int control) const { return m_pictures[static_cast<size_t>(control)]; }
    const QImage& Background() const { return m_background; }
    QColor StatusColor() const { return m_statusColor; }

    // Paints `area` (device-independent pixels) of the face.
    void Paint(QPainter& p, const QRect& area, const Visibility& visible, const QString& caption,
               const QFont& font) const;
    // The whole face of `logical` size at PixelRatio(), off screen.
    QImage Render(QSize logical, const Visibility& visible, const QString& caption, const QFont& font) const;

private:
    qreal m_dpr = 1.0;
    std::vector<QImage> m_pictures; // scaled to the box at m_dpr
    QImage m_background;            // at its own size, at m_dpr
    QColor m_statusColor = Qt::black;
};

} // namespace tl
