#pragma once
// A link label: shows a caption, opens its address with the desktop's handler on a left press. Listeners may replace
// the address or cancel through GoToURL. A property bag with a value of the wrong type reads as a new instance.

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class QLabel;

namespace tl {

class IMessageBox;
class IUrlOpener;

// Our own placeholder, never a real site: the address a new link opens.
inline const QString kDefaultAddress = QStringLiteral("https://tempolite.invalid/skins");

class URLLink final : public QWidget {
    Q_OBJECT
public:
    // Without an opener or a message box the link uses the desktop's handler and real message boxes.
    explicit URLLink(QWidget* parent = nullptr, IUrlOpener* opener = nullptr, IMessageBox* messages = nullptr);
    ~URLLink() override;

    QString Text() const { return m_text; }
    // Sets the caption and sizes lblURL to it, at 0,0.
    void SetText(const QString& text);
    QString URL() const { return m_url; }
    void SetURL(const QString& url);
    bool ShowToolTip() const { return m_showToolTip; }
    void SetShowToolTip(bool show);

    // Keys "Text", "URL", "ShowToolTip"; values equal to a new instance's are left out.
    QVariantMap WriteProperties() const;
    // false (and a new instance's values) when a value has the wrong type.
    bool ReadProperties(const QVariantMap& bag);

    QLabel& lblURL() const { return *m_lblURL; }

Q_SIGNALS:
    void PropertyChanged(const QString& name);
    // Raised on a left press before opening; listeners connected directly may change *url or set *cancel.
    void GoToURL(QString* url, bool* cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateToolTip();
    void Press(Qt::MouseButton button);

    QLabel* m_lblURL;
    QString m_text;
    QString m_url;
    bool m_showToolTip = false;
    bool m_cursorOverridden = false;
    std::unique_ptr<IUrlOpener> m_ownOpener;
    std::unique_ptr<IMessageBox> m_ownMessages;
    IUrlOpener* m_opener;
    IMessageBox* m_messages;
};

} // namespace tl
