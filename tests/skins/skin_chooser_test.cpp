#include "recording_skin_target.h"

#include "skins/frm_chose_skin.h"
#include "skins/skin_loader.h"
#include "ui/url_link.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tl::test {
namespace {

// Skins A, B and C (seeds 1, 2, 3) written out of order, beside a loose file that is no skin.
void MakeAbc(SkinRig& rig) {
    rig.Make(QStringLiteral("C"), 3);
    rig.Make(QStringLiteral("A"), 1);
    rig.Make(QStringLiteral("B"), 2);
    QFile loose(rig.SkinsPath() + QStringLiteral("/readme.txt"));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
}

QStringList Entries(const FrmChoseSkin& chooser) {
    QStringList names;
    for (int i = 0; i < chooser.List1().count(); ++i)
        names << chooser.List1().item(i)->text();
    return names;
}

// Guards the window's face: caption, fixed size, control boxes converted from twips, list colours, link wiring.
TEST(SkinChooser, WindowHasItsFixedLayout) {
    SkinRig rig;
    rig.app().settings.ThemeNo = -1;
    FrmChoseSkin& chooser = FrmChoseSkin::Touch(rig.app());
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select Skin"));
    EXPECT_EQ(chooser.size(), QSize(268, 276));
    EXPECT_EQ(chooser.minimumSize(), chooser.maximumSize());
    EXPECT_FALSE(chooser.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(chooser.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(chooser.List1().geometry(), QRect(0, 0, 177, 225));
    EXPECT_EQ(chooser.Text1().geometry(), QRect(0, 232, 177, 41));
    // The link keeps its row and right edge; where the font is wider than its box it grows leftwards, never cut.
    const QRect link = chooser.URLLink1().geometry();
    EXPECT_EQ(link.right(), QRect(187, 224, 81, 17).right());
    EXPECT_EQ(link.top(), 224);
    EXPECT_EQ(link.height(), 17);
    EXPECT_LE(link.left(), 187);
    EXPECT_LE(chooser.URLLink1().lblURL().width(), link.width());
    EXPECT_EQ(chooser.cmdExit().geometry(), QRect(184, 248, 81, 25));
    EXPECT_EQ(chooser.cmdExit().text(), QStringLiteral("&Exit"));
    EXPECT_EQ(chooser.List1().palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(chooser.List1().palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_TRUE(chooser.Text1().isReadOnly());
    EXPECT_EQ(chooser.URLLink1().Text(), QStringLiteral("Get more skins"));
    // The link opens through the program's opener.
    chooser.show();
    QTest::mousePress(&chooser.URLLink1().lblURL(), Qt::LeftButton);
    EXPECT_EQ(rig.test.urls.opened, std::vector<QString>{kDefaultAddress});
}

// Guards the list order and a selection that must apply the skin and remember its position and folder.
TEST(SkinChooser, SelectingAnEntryAppliesItAndRemembersIt) {
    SkinRig rig;
    MakeAbc(rig);
    rig.app().settings.ThemeNo = 0;
    FrmChoseSkin& chooser = FrmChoseSkin::Touch(rig.app());
    EXPECT_EQ(Entries(chooser), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_TRUE(rig.ShowsSkin(1));

    chooser.SetSelectedPosition(2);

    EXPECT_EQ(rig.app().settings.ThemeNo, 2);
    EXPECT_EQ(rig.app().settings.ThemePath, rig.SkinsPath() + QStringLiteral("/C"));
    EXPECT_EQ(chooser.SelectedText(), QStringLiteral("C"));
    EXPECT_EQ(chooser.Text1().toPlainText(), QStringLiteral("Skin C"));
    EXPECT_TRUE(rig.ShowsSkin(3));
    EXPECT_TRUE(rig.test.messages.shown.empty());
}

// Guards the description's first character and the text shown when a skin has none.
TEST(SkinChooser, DescriptionOrTheNoInformationText) {
    const std::pair<const char*, QString> cases[] = {
        {"000 000 000 ", kNoSkinInformation},   // 12 characters
        {"000 000 000 x", QStringLiteral("x")}, // 13 characters
        {"", kNoSkinInformation},               // empty file (the skin then fails to load)
    };
    for (const auto& [line, text] : cases) {
        SCOPED_TRACE(line);
        SkinRig rig;
        rig.Make(QStringLiteral("A"), 1, {.infoContent = QByteArray(line)});
        rig.Make(kDefaultSkinName, 2);
        rig.app().settings.ThemeNo = 0;
        EXPECT_EQ(FrmChoseSkin::Touch(rig.app()).Text1().toPlainText(), text);
    }
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1, {.omitInfo = true});
    rig.Make(kDefaultSkinName, 2);
    rig.app().settings.ThemeNo = 0;
    EXPECT_EQ(FrmChoseSkin::Touch(rig.app()).Text1().toPlainText(), kNoSkinInformation);
}

// Guards a ThemeNo that names no entry: the chooser alone selects nothing, applies nothing and says nothing.
TEST(SkinChooser, ThemeNoWithoutAnEntrySelectsNothing) {
    for (const int themeNo : {3, 7, -1}) {
        SCOPED_TRACE(themeNo);
        SkinRig rig;
        MakeAbc(rig);
        rig.app().settings.ThemeNo = static_cast<std::int16_t>(themeNo);
        rig.app().settings.ThemePath = QStringLiteral("/kept");
        FrmChoseSkin& chooser = FrmChoseSkin::Touch(rig.app());
        EXPECT_EQ(chooser.SelectedPosition(), -1);
        EXPECT_EQ(chooser.SelectedText(), QString());
        EXPECT_TRUE(chooser.Text1().toPlainText().isEmpty());
        EXPECT_TRUE(rig.target.calls.empty());
        EXPECT_EQ(rig.app().settings.ThemePath, QStringLiteral("/kept"));
        EXPECT_EQ(rig.app().settings.ThemeNo, themeNo);
        chooser.SetSelectedPosition(3); // past the end: no change
        EXPECT_EQ(chooser.SelectedPosition(), -1);
        // Giving the list focus must not pick its first entry by itself.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&chooser.List1(), &focusIn);
        EXPECT_EQ(chooser.SelectedPosition(), -1);
        EXPECT_TRUE(rig.target.calls.empty());
        EXPECT_TRUE(rig.test.messages.shown.empty());
    }
}

// Guards the start-up choice: ThemeNo when it exists, else the second entry; with fewer than two, the end.
TEST(SkinChooser, StartUpPicksThemeNoOrTheSecondEntry) {
    struct Case {
        const char* name;
        QStringList skins;
        int themeNo;
        int appliedSeed; // 0: nothing applies, the program ends
        int position;
    };
    const Case cases[] = {
        {"first run", {QStringLiteral("A"), QStringLiteral("B"), kDefaultSkinName}, 1, 2, 1},
        {"past the end", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 7, 2, 1},
        {"one skin at 0", {QStringLiteral("A")}, 0, 1, 0},
        {"one skin at 1", {QStringLiteral("A")}, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinRig rig;
        for (int i = 0; i < c.skins.size(); ++i)
            rig.Make(c.skins[i], i + 1);
        rig.app().settings.ThemeNo = static_cast<std::int16_t>(c.themeNo);

        const SkinOutcome outcome = SetThemeElse(rig.app());

        EXPECT_EQ(FrmChoseSkin::Touch(rig.app()).SelectedPosition(), c.position);
        if (c.appliedSeed == 0) {
            EXPECT_EQ(outcome, SkinOutcome::NoSkin);
            ASSERT_EQ(rig.test.messages.shown.size(), 1u);
            EXPECT_EQ(rig.test.messages.shown[0].text, kNoSkinText);
            continue;
        }
        EXPECT_EQ(outcome, SkinOutcome::Applied);
        EXPECT_TRUE(rig.test.messages.shown.empty());
        EXPECT_TRUE(rig.ShowsSkin(c.appliedSeed));
        EXPECT_EQ(rig.target.calls.size(), SkinPictures().size() + 1); // once, whichever entry was picked
        EXPECT_EQ(rig.app().settings.ThemeNo, c.position);
        EXPECT_EQ(rig.app().settings.ThemePath, rig.SkinsPath() + u'/' + c.skins[c.position]);
        EXPECT_GE(rig.splashCloses, 1);
    }
}

// Guards a double report when the remembered skin is broken: the nested loads at start-up must report it once.
TEST(SkinChooser, BrokenRememberedSkinIsReportedOnce) {
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1, {.faults = {{QStringLiteral("\\am.gif"), FileFault::NotPicture}}});
    rig.Make(kDefaultSkinName, 2);
    rig.app().settings.ThemeNo = 0;
    SetThemeElse(rig.app());
    ASSERT_EQ(rig.test.messages.shown.size(), 1u);
    EXPECT_EQ(rig.test.messages.shown[0].text, LoadFailureText(rig.SkinsPath() + QStringLiteral("/A")));
    EXPECT_TRUE(rig.ShowsSkin(2));
    EXPECT_EQ(rig.app().settings.ThemeNo, 0);
}

// Guards a choice in the window when no skin applies (it and the default broken): the no-skin message and the end,
// which only the chooser is left to do.
TEST(SkinChooser, ChoosingWhenNoSkinAppliesEndsTheProgram) {
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1);
    const SkinOptions broken{.faults = {{QStringLiteral("\\lcd.gif"), FileFault::Missing}}};
    rig.Make(QStringLiteral("Broken"), 2, broken);
    rig.Make(kDefaultSkinName, 3, broken);
    rig.app().settings.ThemeNo = 0;
    FrmChoseSkin& chooser = FrmChoseSkin::Touch(rig.app());
    ASSERT_TRUE(rig.ShowsSkin(1));
    ASSERT_FALSE(rig.test.process.ended);

    chooser.SetSelectedPosition(1);

    ASSERT_EQ(rig.test.messages.shown.size(), 2u);
    EXPECT_EQ(rig.test.messages.shown[1].text, kNoSkinText);
    EXPECT_TRUE(rig.test.process.ended);
    EXPECT_EQ(rig.test.process.status, 1);
}

// Guards the keyboard path: arrow keys in the list must apply each skin as they reach it.
TEST(SkinChooser, ArrowKeysApplyEachSkinInTurn) {
    SkinRig rig;
    MakeAbc(rig);
    rig.app().settings.ThemeNo = 0;
    FrmChoseSkin& chooser = FrmChoseSkin::Touch(rig.app());
    chooser.show();
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    for (const auto& [key, position] : steps) {
        QTest::keyClick(&chooser.List1(), key);
        EXPECT_EQ(rig.app().settings.ThemeNo, position);
        EXPECT_TRUE(rig.ShowsSkin(position + 1));
    }
}

// Guards the life cycle: created hidden, shown without rebuilding, discarded by Exit, Esc or the close box, and
// rebuilt from ThemeNo when opened again.
TEST(SkinChooser, ExitDiscardsTheWindowAndReopeningRebuildsIt) {
    enum class How { ExitButton, Escape, CloseBox };
    for (const How how : {How::ExitButton, How::Escape, How::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(how));
        SkinRig rig;
        MakeAbc(rig);
        rig.app().settings.ThemeNo = 0;
        FrmChoseSkin* chooser = &FrmChoseSkin::Touch(rig.app());
        EXPECT_FALSE(chooser->isVisible());
        chooser->SetSelectedPosition(2);

        // Showing an existing chooser neither rebuilds the list nor applies anything.
        rig.Make(QStringLiteral("D"), 4);
        rig.target.calls.clear();
        EXPECT_EQ(&FrmChoseSkin::Touch(rig.app()), chooser);
        chooser->show();
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_EQ(chooser->List1().count(), 3);
        EXPECT_EQ(chooser->SelectedPosition(), 2);
        EXPECT_TRUE(rig.target.calls.empty());

        if (how == How::ExitButton) QTest::mouseClick(&chooser->cmdExit(), Qt::LeftButton);
        if (how == How::Escape) QTest::keyClick(&chooser->List1(), Qt::Key_Escape);
        if (how == How::CloseBox) chooser->close();
        EXPECT_EQ(rig.app().registry.Find<FrmChoseSkin>(), nullptr);
        EXPECT_EQ(rig.app().settings.ThemeNo, 2);
        EXPECT_EQ(rig.app().settings.ThemePath, rig.SkinsPath() + QStringLiteral("/C"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        FrmChoseSkin& reopened = FrmChoseSkin::Touch(rig.app());
        EXPECT_FALSE(reopened.isVisible());
        EXPECT_EQ(reopened.List1().count(), 4);
        EXPECT_EQ(reopened.SelectedText(), QStringLiteral("C"));
        EXPECT_TRUE(rig.ShowsSkin(3));
        EXPECT_EQ(rig.target.calls.size(), SkinPictures().size() + 1);
    }
}

} // namespace
} // namespace tl::test
