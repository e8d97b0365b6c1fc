#pragma once
// What the skin loader dresses: the main window's background, its image controls and the status text colour.

#include <QColor>
#include <QImage>

namespace tl {

class ISkinTarget {
public:
    virtual ~ISkinTarget() = default;
    // The device pixel ratio the pictures are kept at: the loader picks "name@2x.gif" above 1 and hands over each
    // picture already scaled to its box at this ratio.
    virtual qreal PicturePixelRatio() { return 1.0; }
    virtual void SetBackgroundPicture(const QImage& picture) = 0;
    // A null image empties the control.
    virtual void SetPicture(int control, const QImage& picture) = 0;
    virtual void SetStatusColor(const QColor& color) = 0;
};

} // namespace tl
