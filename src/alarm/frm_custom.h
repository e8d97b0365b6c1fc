#pragma once
// frmCustom: the alert window of the window alert. Shows the alarm message and its importance sign; OK ends the
// alarm, the snooze menu moves the stored alarm on by a few minutes and re-arms it. A message longer than the label
// is cut off at its edge.

#include "face/app.h"
#include "platform/window_registry.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QShowEvent;
class QHideEvent;
class QPaintEvent;
class QCloseEvent;

namespace tl {

class FrmCustom final : public Form {
    Q_OBJECT
public:
    static FrmCustom& Touch(App& app);
    explicit FrmCustom(App& app);
    void Load() override;

    // Shows the window without making it modal, beside the set-up dialog when that is open, so both stay usable;
    // raised, activated and marked as demanding attention.
    void ShowAlert();
    // The window has been painted on screen since it was last shown.
    bool PaintedSinceShown() const { return m_painted; }

    void cmdOk_Click();
    void cmdSnooz_Click();
    void Snooze(int minutes);

    QLabel* imgRed = nullptr;
    QLabel* imgYellow = nullptr;
    QLabel* imgGreen = nullptr;
    QLabel* lblCustom = nullptr;
    QPushButton* cmdSnooz = nullptr;
    QPushButton* cmdOk = nullptr;
    QMenu* mnuSnooz = nullptr;
    QAction* mnuSnooz1 = nullptr;
    QAction* mnuSnooz2 = nullptr;
    QAction* mnuSnooz5 = nullptr;
    QAction* mnuSnooz10 = nullptr;
    QAction* mnuSnooz15 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    App& m_app;
    bool m_painted = false;
};

} // namespace tl
