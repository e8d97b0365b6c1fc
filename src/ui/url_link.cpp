/*
 * Provides a clickable link made of one child label that shows the caption. An event filter on the
 * label takes every mouse press. A left press emits GoToURL so listeners can rewrite or cancel the
 * address, then opens it through an IUrlOpener under a wait cursor and reports a failure through
 * an IMessageBox. Each setter emits PropertyChanged with its key, and WriteProperties and
 * ReadProperties store the same three keys in a QVariantMap.
 */
#include "ui/url_link.h"

#include "platform/message_box.h"
#include "platform/url_opener.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace tl {

namespace {

const QString kTextKey = QStringLiteral("Text");
const QString kUrlKey = QStringLiteral("URL");
const QString kShowToolTipKey = QStringLiteral("ShowToolTip");

} // namespace

// An injected opener or message box is not owned; for a null one an owned default is made, and the
// raw pointer refers to it from then on.
URLLink::URLLink(QWidget* parent, IUrlOpener* opener, IMessageBox* messages)
    : QWidget(parent), m_lblURL(new QLabel(this)), m_url(kDefaultAddress), m_opener(opener), m_messages(messages) {
    if (!m_opener) {
        m_ownOpener = std::make_unique<DesktopUrlOpener>();
        m_opener = m_ownOpener.get();
    }
    if (!m_messages) {
        m_ownMessages = std::make_unique<QtMessageBox>();
        m_messages = m_ownMessages.get();
    }
    m_lblURL->setObjectName(QStringLiteral("lblURL"));
    // The classic link face: the sans default at 8.25 pt, underlined, in the selection colour.
    QFont font = QApplication::font();
    font.setPointSizeF(8.25);
    font.setUnderline(true);
    m_lblURL->setFont(font);
    QPalette palette = m_lblURL->palette();
    // The text takes the label's Highlight colour.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    m_lblURL->setPalette(palette);
    m_lblURL->setCursor(Qt::PointingHandCursor);
    // Installing the filter on the label routes its presses to eventFilter before the label sees
    // them.
    m_lblURL->installEventFilter(this);
    SetText(kDefaultAddress);
    UpdateToolTip();
}

URLLink::~URLLink() {
    // This pops the wait cursor if the link is destroyed while its own override is still set.
    if (m_cursorOverridden) QApplication::restoreOverrideCursor();
}

void URLLink::SetText(const QString& text) {
    m_text = text;
    m_lblURL->setText(text);
    m_lblURL->move(0, 0);
    const QFontMetrics metrics(m_lblURL->font());
    // Only the label is sized to the text, not the URLLink itself; an empty caption leaves a label
    // of zero width, with nothing to click.
    m_lblURL->resize(metrics.horizontalAdvance(text), metrics.height());
    Q_EMIT PropertyChanged(kTextKey);
}

void URLLink::SetURL(const QString& url) {
    m_url = url;
    UpdateToolTip();
    Q_EMIT PropertyChanged(kUrlKey);
}

void URLLink::SetShowToolTip(bool show) {
    m_showToolTip = show;
    UpdateToolTip();
    Q_EMIT PropertyChanged(kShowToolTipKey);
}

void URLLink::UpdateToolTip() {
    // An empty string removes the tooltip.
    m_lblURL->setToolTip(m_showToolTip ? m_url : QString());
}

QVariantMap URLLink::WriteProperties() const {
    QVariantMap bag;
    // A new instance writes an empty map; ShowToolTip is stored only when true.
    if (m_text != kDefaultAddress) bag.insert(kTextKey, m_text);
    if (m_url != kDefaultAddress) bag.insert(kUrlKey, m_url);
    if (m_showToolTip) bag.insert(kShowToolTipKey, m_showToolTip);
    return bag;
}

bool URLLink::ReadProperties(const QVariantMap& bag) {
    // A missing key yields kDefaultAddress. A present key must hold exactly a QString, so {"URL":
    // 5} clears ok even though toString still converts it.
    auto stringOr = [&](const QString& key, bool* ok) {
        const auto it = bag.constFind(key);
        if (it == bag.constEnd()) return kDefaultAddress;
        if (it->metaType() != QMetaType::fromType<QString>()) *ok = false;
        return it->toString();
    };
    bool ok = true;
    const QString text = stringOr(kTextKey, &ok);
    const QString url = stringOr(kUrlKey, &ok);
    bool show = false;
    if (const auto it = bag.constFind(kShowToolTipKey); it != bag.constEnd()) {
        if (it->metaType() != QMetaType::fromType<bool>()) ok = false;
        show = it->toBool();
    }
    // One bad value resets all three properties to a new instance's values and applies none of the
    // bag.
    if (!ok) {
        SetText(kDefaultAddress);
        SetURL(kDefaultAddress);
        SetShowToolTip(false);
        return false;
    }
    SetText(text);
    SetURL(url);
    SetShowToolTip(show);
    return true;
}

bool URLLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lblURL && event->type() == QEvent::MouseButtonPress) {
        Press(static_cast<QMouseEvent*>(event)->button());
        // Presses of every button are consumed here, so the label never handles a press itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void URLLink::Press(Qt::MouseButton button) {
    // A right or middle press opens nothing and only clears a wait cursor that is still set.
    if (button != Qt::LeftButton) {
        // Only undo a wait cursor of ours: restoring one we did not set would pop someone else's.
        if (m_cursorOverridden) {
            m_cursorOverridden = false;
            QApplication::restoreOverrideCursor();
        }
        return;
    }
    QString target = m_url;
    bool cancel = false;
    // `target` and `cancel` live on this stack, so only listeners that run during the emit can
    // change them.
    Q_EMIT GoToURL(&target, &cancel);
    if (cancel) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorOverridden = true;
    QString reason;
    int number = 0;
    // A failure is reported as "Unable to load '<target>' : <reason> (Error <number>)".
    if (!m_opener->Open(target, &reason, &number))
        m_messages->Show(QStringLiteral("Unable to load '") + target + QStringLiteral("' : ") + reason +
                             QStringLiteral(" (Error ") + QString::number(number) + u')',
                         MsgIcon::None);
    // The flag is checked again because a non-left press handled before this point would already
    // have restored the cursor and cleared it.
    if (m_cursorOverridden) {
        m_cursorOverridden = false;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace tl
