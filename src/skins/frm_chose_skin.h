#pragma once
// The skin chooser: lists the sub-folders of the program's skins folder and keeps the current choice, its position
// (ThemeNo) and folder (ThemePath), in the settings. A selection made in the window applies that skin at once through
// the skin loader; the loader never asks the chooser back. A missing or empty skins folder gives an empty list; a
// ThemeNo that names no entry selects nothing. Nothing here reports a failure; the skin loader does.

#include "platform/window_registry.h"
#include "skins/skin_loader.h"

#include <QString>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tl {

struct App;
class URLLink;

inline const QString kNoSkinInformation = QStringLiteral("No additional information about this skin.");

class FrmChoseSkin final : public Form {
    Q_OBJECT
public:
    // appliesOnLoad: whether the selection that creation makes applies its skin.
    explicit FrmChoseSkin(App& app, bool appliesOnLoad = true);

    // The one chooser; creating it (hidden) fills the list and selects Settings.ThemeNo, which applies that skin.
    static FrmChoseSkin& Touch(App& app);
    // The same, except that creating it only selects: for start-up, which applies the choice itself, once.
    static FrmChoseSkin& TouchWithoutApplying(App& app);

    // Fills the list from the skins folder and selects Settings.ThemeNo.
    void Load() override;

    // Text of the selected entry; empty when nothing is selected.
    QString SelectedText() const;
    // Selects the entry and applies it before returning, as a choice in the window does; when no skin can be applied
    // the program ends. A position with no entry changes nothing.
    void SetSelectedPosition(int position);
    // Selects the entry (its description, ThemePath and ThemeNo) without applying it; no entry: no change.
    void Select(int position);
    // -1 when nothing is selected.
    int SelectedPosition() const;

    QListWidget& List1() const { return *m_list1; }
    QPlainTextEdit& Text1() const { return *m_text1; }
    URLLink& URLLink1() const { return *m_urlLink1; }
    QPushButton& cmdExit() const { return *m_cmdExit; }

private:
    void List1Click();

    App& m_app;
    bool m_applies; // whether a change of the selection applies the skin
    QListWidget* m_list1;
    QPlainTextEdit* m_text1;
    URLLink* m_urlLink1;
    QPushButton* m_cmdExit;
};

// The start-up's skin: the chooser's selection (creating the chooser, hidden, on Settings.ThemeNo when it does not
// exist; the second entry when nothing is selected) applied once, else the default skin. NoSkin when no entry can be
// selected or nothing applies; the caller then ends the program.
SkinOutcome SetThemeElse(App& app);

} // namespace tl
