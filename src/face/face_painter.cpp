#include "face/face_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>

namespace tl {

namespace {

// The longest text the status line can hold; the font is chosen so it fits the box whole.
const QString kLongestStatus = QStringLiteral("alarm set to: 12:59:59 PM   2026/September    Wednesday");

qreal StatusWidth(const QFont& font, qreal dpr) {
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(dpr);
    return QFontMetricsF(font, &device).horizontalAdvance(kLongestStatus);
}

} // namespace

QFont StatusLabelFont(const QFont& base) {
    // 11 pixels high as the skins expect; where the face's letters are too wide for the box the letters are
    // narrowed rather than cut ("Wedn"), first by stretching, then, if even that is not enough, by a smaller size.
    const int boxWidth = ControlBox(Ctl("Label1")).width();
    QFont f = base;
    f.setPixelSize(11);
    f.setHintingPreference(QFont::PreferNoHinting); // the same advance at every pixel ratio
    auto fits = [&] { return std::max(StatusWidth(f, 1.0), StatusWidth(f, 2.0)) <= boxWidth; };
    for (int stretch = 100; stretch >= 62 && !fits(); stretch -= 2)
        f.setStretch(stretch);
    for (int px = 10; px >= 6 && !fits(); --px)
        f.setPixelSize(px);
    return f;
}

QRect ControlBox(int control) {
    const ControlDef& c = MainControls()[static_cast<size_t>(control)];
    return {c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel, c.height / kTwipsPerPixel};
}

QImage ScaleToBox(const QImage& source, QSize logical, qreal dpr) {
    if (source.isNull() || logical.isEmpty()) return {};
    const QSize device(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    const QImage::Format format = source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage img = source.format() == format ? source : source.convertToFormat(format);
    if (img.size() != device) img = img.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    img.setDevicePixelRatio(dpr);
    return img;
}

namespace {

// Already what the face keeps: nothing to do.
bool Fits(const QImage& img, QSize logical, qreal dpr) {
    const QSize device(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    return img.size() == device && qFuzzyCompare(img.devicePixelRatio(), dpr) &&
           (img.format() == QImage::Format_ARGB32_Premultiplied || img.format() == QImage::Format_RGB32);
}

} // namespace

FacePainter::FacePainter() : m_pictures(MainControls().size()) {}

void FacePainter::SetPixelRatio(qreal dpr) {
    if (qFuzzyCompare(dpr, m_dpr)) return;
    m_dpr = dpr;
    // Pictures of one set share their source and box: scale each once and share the result.
    QHash<std::pair<qint64, QSize>, QImage> done;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        QImage& img = m_pictures[i];
        if (img.isNull()) continue;
        const QSize box = ControlBox(static_cast<int>(i)).size();
        const std::pair<qint64, QSize> key{img.cacheKey(), box};
        auto it = done.constFind(key);
        if (it == done.cend()) it = done.insert(key, ScaleToBox(img, box, m_dpr));
        img = *it;
    }
    if (!m_background.isNull()) {
        const QSize logical = m_background.deviceIndependentSize().toSize();
        m_background = ScaleToBox(m_background, logical, m_dpr);
    }
}

void FacePainter::SetBackgroundPicture(const QImage& picture) {
    // Drawn at its own size from the top-left corner: a picture made for a higher ratio says so in its own ratio.
    const QSize logical = picture.deviceIndependentSize().toSize();
    m_background = Fits(picture, logical, m_dpr) ? picture : ScaleToBox(picture, logical, m_dpr);
}

void FacePainter::SetPicture(int control, const QImage& picture) {
    const QSize box = ControlBox(control).size();
    m_pictures[static_cast<size_t>(control)] = Fits(picture, box, m_dpr) ? picture : ScaleToBox(picture, box, m_dpr);
}

void FacePainter::Paint(QPainter& p, const QRect& area, const Visibility& visible, const QString& caption,
                        const QFont& font) const {
    const QRect background(QPoint(0, 0), m_background.deviceIndependentSize().toSize());
    if (!background.contains(area)) p.fillRect(area, Qt::black);
    if (!m_background.isNull()) p.drawImage(QPoint(0, 0), m_background); // clipped to the area
    const auto& controls = MainControls();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!visible.test(i)) continue;
        const QRect box = ControlBox(static_cast<int>(i));
        if (!box.intersects(area)) continue;
        if (controls[i].isLabel) {
            p.setPen(m_statusColor);
            p.setFont(font);
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
            continue;
        }
        if (!m_pictures[i].isNull()) p.drawImage(box.topLeft(), m_pictures[i]);
    }
}

QImage FacePainter::Render(QSize logical, const Visibility& visible, const QString& caption, const QFont& font) const {
    QImage img(qRound(logical.width() * m_dpr), qRound(logical.height() * m_dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(m_dpr);
    QPainter p(&img);
    Paint(p, QRect(QPoint(0, 0), logical), visible, caption, font);
    p.end();
    return img;
}

} // namespace tl
