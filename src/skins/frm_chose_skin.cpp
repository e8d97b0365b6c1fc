#include "skins/frm_chose_skin.h"

#include "face/app.h"
#include "platform/paths.h"
#include "skins/skin_info.h"
#include "skins/skin_loader.h"
#include "ui/dialog_kit.h"
#include "ui/url_link.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <limits>

namespace tl {

FrmChoseSkin::FrmChoseSkin(App& app, bool appliesOnLoad)
    : Form(app.registry, nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_app(app), m_applies(appliesOnLoad), m_list1(new QListWidget(this)), m_text1(new QPlainTextEdit(this)),
      m_urlLink1(new URLLink(this, &app.urls, &app.messages)),
      m_cmdExit(new QPushButton(QStringLiteral("&Exit"), this)) {
    setObjectName(QStringLiteral("frmChoseSkin"));
    setWindowTitle(QStringLiteral("Select Skin"));
    setFixedSize(TwipsSize(4020, 4140));

    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setGeometry(Twips(0, 0, 2655, 3375));
    m_list1->setSortingEnabled(false);
    m_list1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette listColours = m_list1->palette();
    listColours.setColor(QPalette::Base, Qt::black);
    listColours.setColor(QPalette::Text, QColor(0, 255, 0));
    m_list1->setPalette(listColours);
    // Every change of the current entry, by click, arrow key or code, is handled before setCurrentRow returns.
    connect(
        m_list1, &QListWidget::currentRowChanged, this, [this](int) { List1Click(); }, Qt::DirectConnection);

    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(Twips(0, 3480, 2655, 615));
    m_text1->setReadOnly(true);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_urlLink1->setObjectName(QStringLiteral("URLLink1"));
    m_urlLink1->setGeometry(Twips(2810, 3360, 1215, 255));
    m_urlLink1->SetText(QStringLiteral("Get more skins"));
    // Fonts here are wider than the ones the box was drawn for: grow the link leftwards rather than cut its text.
    if (const int overflow = m_urlLink1->lblURL().width() - m_urlLink1->width(); overflow > 0)
        m_urlLink1->setGeometry(m_urlLink1->geometry().adjusted(-overflow, 0, 0, 0));

    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    m_cmdExit->setGeometry(Twips(2760, 3720, 1215, 375));
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Esc presses Exit from anywhere in the window, as a dialog's cancel button would.
    EscapePresses(*this, *m_cmdExit);

    setTabOrder(m_list1, m_text1);
    setTabOrder(m_text1, m_cmdExit);
    m_list1->setFocus();
    m_list1->setAccessibleName(QStringLiteral("Skins"));
    m_text1->setAccessibleName(QStringLiteral("About this skin"));
    FitToText(*this);
    KeepOwnedBy(*this, [&app]() -> QWidget* { return app.mainFace ? app.mainFace().Widget() : nullptr; });
}

FrmChoseSkin& FrmChoseSkin::Touch(App& app) {
    return app.registry.Touch<FrmChoseSkin>([&app] { return new FrmChoseSkin(app); });
}

FrmChoseSkin& FrmChoseSkin::TouchWithoutApplying(App& app) {
    return app.registry.Touch<FrmChoseSkin>([&app] { return new FrmChoseSkin(app, false); });
}

void FrmChoseSkin::Load() {
    m_list1->addItems(SubFolders(SkinsFolder(m_app.programFolder)));
    // Marks "no entry" as chosen on purpose, so that focusing the list does not pick the first entry by itself.
    m_list1->setCurrentIndex(QModelIndex());
    SetSelectedPosition(m_app.settings.ThemeNo);
    m_applies = true; // from now on every selection is the user's
}

QString FrmChoseSkin::SelectedText() const {
    const QListWidgetItem* item = m_list1->currentItem();
    return item ? item->text() : QString();
}

void FrmChoseSkin::SetSelectedPosition(int position) {
    if (position < 0 || position >= m_list1->count()) return;
    m_list1->setCurrentRow(position);
}

void FrmChoseSkin::Select(int position) {
    const QScopedValueRollback selectOnly(m_applies, false);
    SetSelectedPosition(position);
}

int FrmChoseSkin::SelectedPosition() const {
    return m_list1->currentRow();
}

void FrmChoseSkin::List1Click() {
    const QString name = SelectedText();
    if (name.isEmpty()) return;
    const QString folder = SkinsFolder(m_app.programFolder) + u'/' + name;
    const auto line = ReadFirstLine(ResolveNoCase(JoinPath(folder, kSkinInfoFile)));
    const QString description = line ? SkinDescription(*line) : QString();
    m_text1->setPlainText(description.isEmpty() ? kNoSkinInformation : description);
    m_app.settings.ThemePath = folder;
    m_app.settings.ThemeNo =
        static_cast<std::int16_t>(std::min(SelectedPosition(), int(std::numeric_limits<std::int16_t>::max())));
    if (m_applies && ApplySkinElseDefault(m_app) == SkinOutcome::NoSkin) m_app.process.EndNow(kNoSkinExitStatus);
}

SkinOutcome SetThemeElse(App& app) {
    FrmChoseSkin& chooser = FrmChoseSkin::TouchWithoutApplying(app);
    // Without a usable stored choice (first run, or ThemeNo past the end) the second entry is the one applied.
    if (chooser.SelectedPosition() < 0) chooser.Select(1);
    if (chooser.SelectedPosition() < 0) {
        ReportNoSkin(app);
        return SkinOutcome::NoSkin;
    }
    return ApplySkinElseDefault(app);
}

} // namespace tl
