#pragma once
// The skin chooser: lists the sub-folders of the program's skins folder and applies the selected one at once, keeping
// its position (ThemeNo) and folder (ThemePath) in the settings. A missing or empty skins folder gives an empty list;
// a ThemeNo that names no entry selects nothing. Nothing here reports a failure; the skin loader does.

#include "platform/window_registry.h"

#include <QString>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QKeyEvent;

namespace tl {

struct App;
class URLLink;

inline const QString kNoSkinInformation = QStringLiteral("No additional information about this skin.");

class FrmChoseSkin final : public Form {
    Q_OBJECT
public:
    explicit FrmChoseSkin(App& app);

    // The one chooser; creating it (hidden) fills the list and selects Settings.ThemeNo, which applies that skin.
    static FrmChoseSkin& Touch(App& app);

    // Fills the list from the skins folder and selects Settings.ThemeNo.
    void Load() override;

    // Text of the selected entry; empty when nothing is selected.
    QString SelectedText() const;
    // Selects the entry and applies it before returning; a position with no entry changes nothing.
    void SetSelectedPosition(int position);
    // -1 when nothing is selected.
    int SelectedPosition() const;

    QListWidget& List1() const { return *m_list1; }
    QPlainTextEdit& Text1() const { return *m_text1; }
    URLLink& URLLink1() const { return *m_urlLink1; }
    QPushButton& cmdExit() const { return *m_cmdExit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void List1Click();

    App& m_app;
    QListWidget* m_list1;
    QPlainTextEdit* m_text1;
    URLLink* m_urlLink1;
    QPushButton* m_cmdExit;
};

} // namespace tl
