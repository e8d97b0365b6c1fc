#pragma once
// frmMusic: the alarm set-up dialog. Opens on the present time and today; OK checks the entered time and stores the
// alarm into Settings, Cancel puts the alarm lamp out. Modal towards the clock only, so the clock's timers and an
// alert window go on meanwhile. Bad time texts are answered with a message and never stored past their step.

#include "face/app.h"
#include "platform/window_registry.h"

#include <QLineEdit>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tl {

// A time box: selects its text when it gains the focus and reports each typed key before taking it.
class TimeBox final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onKey;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class FrmMusic final : public Form {
    Q_OBJECT
public:
    static FrmMusic& Touch(App& app);
    // Loads the dialog and shows it modal towards the clock, returning at once.
    static FrmMusic& Open(App& app);
    // Opens the dialog and returns when it is gone, the clock's timers ticking meanwhile.
    static void OpenAndWait(App& app);

    explicit FrmMusic(App& app);
    void Load() override;

    void FillToday();
    void FillMonth();
    void FillYear();
    // True when the entered alarm can no longer come: its time is already past today, or no day from today on carries
    // the chosen weekday, month and year.
    bool CheckIfBefore() const;

    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox* fraTime = nullptr;
    QLabel* lblTime = nullptr;
    QComboBox* cboFastSelect = nullptr;
    TimeBox* txtHour = nullptr;
    TimeBox* txtMin = nullptr;
    TimeBox* txtSec = nullptr;
    QComboBox* cboAmPm = nullptr;
    QGroupBox* fraKind = nullptr;
    QRadioButton* optShake = nullptr;
    QRadioButton* optWin = nullptr;
    QRadioButton* optCus = nullptr;
    QLineEdit* txtCustom = nullptr;
    QGroupBox* fraDate = nullptr;
    QComboBox* cboDay = nullptr;
    QComboBox* cboMonth = nullptr;
    QComboBox* cboYear = nullptr;
    QGroupBox* fraImportance = nullptr;
    QComboBox* cboImportance = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The names the alarm gets from the three date lists, entry 0 read as the present weekday, month or year.
    struct ChosenDate {
        QString weekday, month, year;
    };
    ChosenDate Chosen() const;
    void FastSelectChanged(int entry);
    static void SelectDate(QComboBox* list, const QString& name, const QString& present);
    void KeyTyped(TimeBox* box);
    void SecChanged();
    void optShake_Click();
    void optWin_Click();
    void optCus_Click();

    App& m_app;
};

} // namespace tl
