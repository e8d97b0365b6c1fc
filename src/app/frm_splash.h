#pragma once
// frmSplash: shown while the skin loads; its 1 ms timer runs the second stage of start-up.

#include "face/app.h"
#include "platform/window_registry.h"
#include "platform/window_timer.h"
#include "tl_version.h"

class QLabel;

namespace tl {

// The one contact address and web address the package, the about box and the AppStream data give too.
inline const QString kHomePage = QString::fromLatin1(kContactWebsite);
inline const QString kEmail = QString::fromLatin1(kContactEmail);

class FrmSplash final : public Form {
    Q_OBJECT
public:
    static FrmSplash& Touch(App& app);
    explicit FrmSplash(App& app);

    WindowTimer& Timer1() { return m_timer1; }
    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblWebsite() const { return m_lblWebsite; }
    QLabel* lblEmail() const { return m_lblEmail; }

private:
    App& m_app;
    WindowTimer m_timer1;
    QLabel* m_imgMain;
    QLabel* m_image1;
    QLabel* m_lblVersion;
    QLabel* m_lblWebsite;
    QLabel* m_lblEmail;
};

} // namespace tl
