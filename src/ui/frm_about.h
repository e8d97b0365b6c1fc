#pragma once
// frmAbout: the static box with the version, our contact lines and a short notice. Its one button closes it; Enter
// and Escape press that button too.

#include "platform/window_registry.h"
#include "tl_version.h"

#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tl {

inline const QString kAboutEmail = QString::fromLatin1(kContactEmail);
inline const QString kAboutWebsite = QString::fromLatin1(kContactWebsite);

class FrmAbout final : public Form {
    Q_OBJECT
public:
    explicit FrmAbout(WindowRegistry& registry);

    static FrmAbout& Touch(WindowRegistry& registry);
    // Shows the one box and returns when it is closed; the program's timers and painting go on meanwhile. Modal to
    // `owner` only (the clock): an alarm's alert window and the other dialogs still take input. Without an owner it
    // blocks every window.
    static void ShowModal(WindowRegistry& registry, QWidget* owner = nullptr);

    QLabel& Image1() const { return *m_image1; }
    QLabel& Image2() const { return *m_image2; }
    QLabel& lblVersion() const { return *m_lblVersion; }
    QLabel& lblEmail() const { return *m_lblEmail; }
    QLabel& lblWebsite() const { return *m_lblWebsite; }
    QFrame& Line1Grey() const { return *m_lineGrey; }
    QFrame& Line1White() const { return *m_lineWhite; }
    QPlainTextEdit& txtProtext() const { return *m_txtProtext; }
    QPushButton& cmdOK() const { return *m_cmdOK; }

private:
    // In the middle of the screen that holds the clock (the primary screen without one), whole on its usable area.
    void CentreOn(const QWidget* clock);

    QLabel* m_image1;
    QLabel* m_image2;
    QLabel* m_lblVersion;
    QLabel* m_lblEmail;
    QLabel* m_lblWebsite;
    QFrame* m_lineGrey;
    QFrame* m_lineWhite;
    QPlainTextEdit* m_txtProtext;
    QPushButton* m_cmdOK;
};

} // namespace tl
