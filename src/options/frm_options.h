#pragma once
// frmOptions: the modeless dialog for the clock's style and sounds. Loading fills it from Settings; OK writes its
// fields back and unloads it, Cancel and the close box only unload it. Four of its boxes are the display's date
// switches, read on every refresh, so they preview at once. A chosen file whose name does not end in "wav" is
// refused; a path typed by hand is stored as typed.

#include "face/lcd_composer.h"
#include "platform/window_registry.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tl {

struct App;

class FrmOptions final : public Form {
    Q_OBJECT
public:
    explicit FrmOptions(App& app);

    // The one dialog; creating it (hidden) loads it from Settings.
    static FrmOptions& Touch(App& app);
    // Shows the dialog without waiting, bringing it forward when it is already open.
    static void ShowModeless(App& app);

    void Load() override;

    // The four date switches as the boxes stand now.
    DateSwitches CurrentDateSwitches() const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdShowA_Click();
    void cmdShowH_Click();

    QGroupBox& fraStyle() const { return *m_fraStyle; }
    QGroupBox& fraLCD() const { return *m_fraLCD; }
    QGroupBox& fraAlarm() const { return *m_fraAlarm; }
    QGroupBox& fraHourly() const { return *m_fraHourly; }
    QCheckBox& chkHourly() const { return *m_chkHourly; }
    QRadioButton& optAMPM() const { return *m_optAMPM; }
    QRadioButton& opt24() const { return *m_opt24; }
    QLabel& Label1() const { return *m_label1; }
    QSlider& Slider1() const { return *m_slider1; }
    QCheckBox& chkBlink() const { return *m_chkBlink; }
    QCheckBox& chkYear() const { return *m_chkYear; }
    QCheckBox& chkDay() const { return *m_chkDay; }
    QCheckBox& ChkDate() const { return *m_chkDate; }
    QCheckBox& chkMonth() const { return *m_chkMonth; }
    QCheckBox& chkSec() const { return *m_chkSec; }
    QRadioButton& optADefault() const { return *m_optADefault; }
    QRadioButton& optACustom() const { return *m_optACustom; }
    QLineEdit& txtFileA() const { return *m_txtFileA; }
    QPushButton& cmdShowA() const { return *m_cmdShowA; }
    QRadioButton& optHDefault() const { return *m_optHDefault; }
    QRadioButton& optHCustom() const { return *m_optHCustom; }
    QLineEdit& txtFileH() const { return *m_txtFileH; }
    QPushButton& cmdShowH() const { return *m_cmdShowH; }
    QPushButton& cmdOK() const { return *m_cmdOK; }
    QPushButton& cmdCancel() const { return *m_cmdCancel; }

private:
    // A sound group: Default (box and button disabled, button-face background) or Custom (enabled, window colour).
    void SetGroupCustom(QLineEdit& text, QPushButton& choose, bool custom);
    // In the middle of the screen that holds the clock, kept whole on its usable area.
    void CentreOnClockScreen();
    void ChooseFile(QLineEdit& text);
    void DateBoxChanged();
    QString DefaultSoundFile() const;

    App& m_app;
    bool m_loading = false;
    QGroupBox* m_fraStyle;
    QCheckBox* m_chkHourly;
    QRadioButton* m_optAMPM;
    QRadioButton* m_opt24;
    QGroupBox* m_fraLCD;
    QLabel* m_label1;
    QSlider* m_slider1;
    QCheckBox* m_chkBlink;
    QCheckBox* m_chkYear;
    QCheckBox* m_chkDay;
    QCheckBox* m_chkDate;
    QCheckBox* m_chkMonth;
    QCheckBox* m_chkSec;
    QGroupBox* m_fraAlarm;
    QRadioButton* m_optADefault;
    QRadioButton* m_optACustom;
    QLineEdit* m_txtFileA;
    QPushButton* m_cmdShowA;
    QGroupBox* m_fraHourly;
    QRadioButton* m_optHDefault;
    QRadioButton* m_optHCustom;
    QLineEdit* m_txtFileH;
    QPushButton* m_cmdShowH;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
};

// The display's date switches: the options dialog's boxes while the dialog exists (a live preview), otherwise
// Settings. Asking never creates the dialog; after OK or Cancel the next refresh reads Settings again.
class OptionsDateSwitches final : public IDateSwitchSource {
public:
    explicit OptionsDateSwitches(App& app) : m_app(app) {}
    DateSwitches CurrentDateSwitches() const override;

private:
    App& m_app;
    mutable QPointer<FrmOptions> m_dialog; // while it exists, no registry walk on a refresh
};

} // namespace tl
