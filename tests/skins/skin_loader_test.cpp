#include "recording_skin_target.h"

#include "face/face_painter.h"
#include "skins/frm_chose_skin.h"
#include "skins/skin_loader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace tl::test {
namespace {

int FirstUse(const QString& file) {
    const auto& pictures = SkinPictures();
    const auto it =
        std::find_if(pictures.begin(), pictures.end(), [&](const SkinPicture& p) { return p.file == file; });
    return static_cast<int>(it - pictures.begin());
}

const SkinPicture& Picture(const char* element) {
    const auto& pictures = SkinPictures();
    return *std::find_if(pictures.begin(), pictures.end(),
                         [&](const SkinPicture& p) { return p.element == QLatin1String(element); });
}

// Guards the order, the count and the file of every step of one load, and the status colour from info.txt.
TEST(SkinLoader, OneLoadSetsAllPicturesInOrderThenTheStatusColour) {
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1, {.infoContent = QByteArray("000 128 255 Blue status\r\n")});
    rig.app().settings.ThemeNo = 0;
    FrmChoseSkin::Touch(rig.app()); // creating the chooser applies A once; watch the next load alone
    rig.target.calls.clear();
    rig.splashCloses = 0;

    EXPECT_EQ(SetThemeElse(rig.app()), SkinOutcome::Applied);

    const auto& pictures = SkinPictures();
    ASSERT_EQ(rig.target.calls.size(), pictures.size() + 1);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].element.toStdString());
        EXPECT_EQ(rig.target.calls[i].element, pictures[i].control);
        const QColor want = pictures[i].file.isEmpty() ? QColor() : SkinFileColour(pictures[i].file, 1);
        EXPECT_EQ(rig.target.calls[i].colour, want);
    }
    EXPECT_EQ(rig.target.calls.back().element, kStatusCall);
    EXPECT_EQ(rig.target.calls.back().colour, QColor(0, 128, 255));
    // The exit button wears the options button's pictures; the three small buttons are alike.
    const auto& shown = rig.target.shown;
    EXPECT_EQ(shown.at(Ctl("imgExitBut")), shown.at(Ctl("imgOptBut")));
    EXPECT_EQ(shown.at(Ctl("imgExitButP")), shown.at(Ctl("imgOptButP")));
    EXPECT_NE(shown.at(Ctl("imgOptBut")), shown.at(Ctl("imgOptButP")));
    for (const char* b : {"imgDateBut", "imgYearBut"})
        EXPECT_EQ(shown.at(Ctl(b)), shown.at(Ctl("imgMontBut")));
    for (const char* b : {"imgDateButP", "imgYearButP"})
        EXPECT_EQ(shown.at(Ctl(b)), shown.at(Ctl("imgMontButP")));
    EXPECT_EQ(rig.splashCloses, 1);
    EXPECT_TRUE(rig.test.messages.shown.empty());
}

// Guards a start-up that leaves the window undressed or the splash open, or loads the skin twice (a skin at the
// size limits took seconds to start when the chooser's creation and the start-up each loaded it).
TEST(SkinLoader, StartUpAppliesTheSkinAtThemeNoOnceAndClosesTheSplash) {
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1);
    rig.Make(QStringLiteral("B"), 2);
    rig.app().settings.ThemeNo = 1;
    EXPECT_EQ(SetThemeElse(rig.app()), SkinOutcome::Applied);
    EXPECT_EQ(rig.target.calls.size(), SkinPictures().size() + 1);
    EXPECT_TRUE(rig.ShowsSkin(2));
    EXPECT_EQ(rig.app().settings.ThemePath, rig.SkinsPath() + QStringLiteral("/B"));
    EXPECT_EQ(rig.app().settings.ThemeNo, 1);
    EXPECT_GE(rig.splashCloses, 1);
    EXPECT_TRUE(rig.test.messages.shown.empty());
}

// Guards the failure path: pictures set before the broken file stay, the message is exact, the default skin follows
// and the user's choice (position and selection) is left alone.
TEST(SkinLoader, BrokenPictureReportsThenAppliesTheDefaultSkin) {
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1);
    rig.Make(QStringLiteral("Broken"), 2, {.faults = {{QStringLiteral("\\fri.gif"), FileFault::Missing}}});
    rig.Make(kDefaultSkinName, 3);
    rig.app().settings.ThemeNo = 1;
    const QString brokenPath = rig.SkinsPath() + QStringLiteral("/Broken");
    const int fri = FirstUse(QStringLiteral("\\fri.gif"));
    ASSERT_EQ(SkinPictures()[fri].element, QStringLiteral("imgDD_FRI"));

    std::map<int, QColor> shownAtMessage;
    int splashClosesAtMessage = -1;
    rig.test.messages.onShow = [&](const ShownMessage&) {
        shownAtMessage = rig.target.shown;
        splashClosesAtMessage = rig.splashCloses;
    };
    EXPECT_EQ(SetThemeElse(rig.app()), SkinOutcome::FellBack);

    ASSERT_EQ(rig.test.messages.shown.size(), 1u);
    const ShownMessage& m = rig.test.messages.shown[0];
    EXPECT_EQ(m.text, LoadFailureText(brokenPath));
    EXPECT_EQ(m.title, QStringLiteral("Error Loading Sking"));
    EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_GE(splashClosesAtMessage, 1); // the splash must not cover the message
    for (int i = 0; i < static_cast<int>(SkinPictures().size()); ++i) {
        const SkinPicture& p = SkinPictures()[i];
        SCOPED_TRACE(p.element.toStdString());
        if (i < fri) {
            EXPECT_EQ(shownAtMessage.at(p.control), p.file.isEmpty() ? QColor() : SkinFileColour(p.file, 2));
        } else {
            EXPECT_EQ(shownAtMessage.count(p.control), 0u);
        }
    }
    EXPECT_TRUE(rig.ShowsSkin(3));
    EXPECT_EQ(rig.target.calls.size(), fri + SkinPictures().size() + 1); // the broken part, then the default once
    EXPECT_EQ(rig.target.status, QColor(10, 20, 3));
    EXPECT_EQ(rig.app().settings.ThemePath, rig.test.ProgramFolder() + QStringLiteral("/Skins/Digital Age"));
    EXPECT_EQ(rig.app().settings.ThemeNo, 1);
    EXPECT_EQ(FrmChoseSkin::Touch(rig.app()).SelectedText(), QStringLiteral("Broken"));
}

// Guards loading each file once for all its uses: a broken shared file must fail at its first use, and every kind of
// broken picture must be reported, not crash or load as blank.
TEST(SkinLoader, EveryKindOfBrokenPictureFailsAtItsFirstUse) {
    const std::pair<const char*, FileFault> cases[] = {
        {"\\9s.gif", FileFault::Missing},     {"\\9s.gif", FileFault::Empty},
        {"\\base.gif", FileFault::Truncated}, {"\\OptionButtonp.gif", FileFault::NotPicture},
        {"\\dot.gif", FileFault::Empty},      {"\\but.gif", FileFault::Truncated},
        {"\\fri.gif", FileFault::NotPicture}, {"\\4s.gif", FileFault::Truncated},
    };
    for (const auto& [file, fault] : cases) {
        SCOPED_TRACE(std::string(file) + " fault " + std::to_string(static_cast<int>(fault)));
        SkinRig rig;
        rig.Make(QStringLiteral("Broken"), 1, {.faults = {{QString::fromLatin1(file), fault}}});
        rig.Make(kDefaultSkinName, 2);
        rig.app().settings.ThemeNo = 0;
        const int first = FirstUse(QString::fromLatin1(file));
        int callsAtMessage = -1;
        rig.test.messages.onShow = [&](const ShownMessage&) {
            callsAtMessage = static_cast<int>(rig.target.calls.size());
        };

        SetThemeElse(rig.app());

        ASSERT_EQ(rig.test.messages.shown.size(), 1u);
        EXPECT_EQ(rig.test.messages.shown[0].text, LoadFailureText(rig.SkinsPath() + QStringLiteral("/Broken")));
        EXPECT_EQ(callsAtMessage, first);
        EXPECT_TRUE(rig.ShowsSkin(2));
    }
}

// Guards the first use of "\9s.gif" in particular: it is imgDMT2_9, not a later year digit.
TEST(SkinLoader, SmallNineFailsAtTheMonthDigit) {
    SkinRig rig;
    rig.Make(QStringLiteral("Broken"), 1, {.faults = {{QStringLiteral("\\9s.gif"), FileFault::Missing}}});
    rig.Make(kDefaultSkinName, 2);
    rig.app().settings.ThemeNo = 0;
    std::map<int, QColor> shownAtMessage;
    rig.test.messages.onShow = [&](const ShownMessage&) { shownAtMessage = rig.target.shown; };
    SetThemeElse(rig.app());
    EXPECT_EQ(shownAtMessage.count(Ctl("imgDMT2_8")), 1u);
    EXPECT_EQ(shownAtMessage.count(Ctl("imgDM2_9")), 1u); // the large nine is another file
    EXPECT_EQ(shownAtMessage.count(Ctl("imgDMT2_9")), 0u);
    EXPECT_EQ(shownAtMessage.count(Ctl("imgDDT2_0")), 0u);
    EXPECT_EQ(Picture("imgDMT2_9").file, QStringLiteral("\\9s.gif"));
}

// Guards info.txt handling: unreadable colours fail the skin, readable ones colour the status text.
TEST(SkinLoader, InfoFileDecidesTheStatusColourOrFailsTheSkin) {
    struct Case {
        const char* name;
        bool omit;
        const char* content;
        bool ok;
        QColor colour;
    };
    const Case cases[] = {
        {"missing", true, "", false, {}},
        {"empty", false, "", false, {}},
        {"eight characters", false, "001 002 ", false, {}},
        {"letters", false, "001 0x2 003", false, {}},
        {"ten characters", false, "001 002 03", true, QColor(1, 2, 3)},
        {"clamped", false, "300 128 999 Hot\r\nsecond line", true, QColor(255, 128, 255)},
        {"unix line end", false, "000 128 255 desc\n", true, QColor(0, 128, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinRig rig;
        rig.Make(QStringLiteral("A"), 1, {.omitInfo = c.omit, .infoContent = QByteArray(c.content)});
        rig.Make(kDefaultSkinName, 2, {.infoContent = QByteArray("007 008 009")});
        rig.app().settings.ThemeNo = 0;
        SetThemeElse(rig.app());
        EXPECT_EQ(rig.test.messages.shown.size(), c.ok ? 0u : 1u);
        EXPECT_EQ(rig.target.status, c.ok ? c.colour : QColor(7, 8, 9));
        EXPECT_TRUE(rig.ShowsSkin(c.ok ? 1 : 2));
    }
}

// Guards the bound on falling back: a broken default skin must end in the no-skin outcome after two messages, not
// loop.
TEST(SkinLoader, BrokenDefaultSkinEndsTheProgramWithoutLooping) {
    for (const bool startOnDefault : {false, true}) {
        SCOPED_TRACE(startOnDefault ? "default skin selected" : "another skin selected");
        SkinRig rig;
        const SkinOptions broken{.faults = {{QStringLiteral("\\lcd.gif"), FileFault::Missing}}};
        rig.Make(QStringLiteral("Broken"), 1, broken);
        rig.Make(kDefaultSkinName, 2, broken);
        rig.app().settings.ThemeNo = startOnDefault ? 1 : 0;
        size_t callsAtEnd = 0;
        rig.test.messages.onShow = [&](const ShownMessage&) { callsAtEnd = rig.target.calls.size(); };

        EXPECT_EQ(SetThemeElse(rig.app()), SkinOutcome::NoSkin);

        ASSERT_EQ(rig.test.messages.shown.size(), 2u);
        EXPECT_EQ(rig.test.messages.shown[0].title, QStringLiteral("Error Loading Sking"));
        EXPECT_EQ(rig.test.messages.shown[1].text, kNoSkinText);
        EXPECT_EQ(rig.test.messages.shown[1].icon, MsgIcon::Critical);
        EXPECT_EQ(rig.test.messages.shown[1].title, QStringLiteral("No skin to set"));
        EXPECT_EQ(rig.target.calls.size(), callsAtEnd); // nothing more happened after the message
    }
}

// Guards finding the skins folder whatever its letter case, and skin names with spaces and non-ASCII letters.
TEST(SkinLoader, SkinsFolderAndSkinNamesAreFoundAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"Skins", "A"}, {"skins", "A"}, {"SKINS", "A"}, {"Skins", "Été à l'heure ☀ 2"}};
    for (const auto& [folder, skin] : cases) {
        SCOPED_TRACE(std::string(folder) + "/" + skin);
        SkinRig rig;
        rig.skinsName = QString::fromUtf8(folder);
        rig.Make(QString::fromUtf8(skin), 4);
        rig.app().settings.ThemeNo = 0;
        SetThemeElse(rig.app());
        EXPECT_TRUE(rig.test.messages.shown.empty());
        EXPECT_TRUE(rig.ShowsSkin(4));
        EXPECT_EQ(rig.app().settings.ThemePath, rig.SkinsPath() + u'/' + QString::fromUtf8(skin));
    }
}

// Guards a picture whose file name differs in letter case from the name the skin format uses.
TEST(SkinLoader, PictureNamesMatchRegardlessOfCase) {
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1);
    const QString folder = rig.SkinsPath() + QStringLiteral("/A/");
    ASSERT_TRUE(
        QFile::rename(folder + QStringLiteral("OptionButton.gif"), folder + QStringLiteral("optionbutton.GIF")));
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("info.txt"), folder + QStringLiteral("Info.TXT")));
    rig.app().settings.ThemeNo = 0;
    SetThemeElse(rig.app());
    EXPECT_TRUE(rig.test.messages.shown.empty());
    EXPECT_TRUE(rig.ShowsSkin(1));
}

// Guards start-up with no skin at all: one critical message, after the splash is gone, and the no-skin outcome.
TEST(SkinLoader, NoSkinFolderOrNoSkinEndsTheProgram) {
    enum class Folder { Missing, Empty, IsAFile, OnlyFiles };
    for (const Folder kind : {Folder::Missing, Folder::Empty, Folder::IsAFile, Folder::OnlyFiles}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SkinRig rig;
        if (kind == Folder::Empty || kind == Folder::OnlyFiles) {
            ASSERT_TRUE(QDir().mkpath(rig.SkinsPath()));
        }
        if (kind == Folder::IsAFile) {
            QFile f(rig.SkinsPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (kind == Folder::OnlyFiles) {
            QFile f(rig.SkinsPath() + QStringLiteral("/base.gif"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        rig.app().settings.ThemeNo = 1;
        int splashClosesAtMessage = -1;
        rig.test.messages.onShow = [&](const ShownMessage&) { splashClosesAtMessage = rig.splashCloses; };

        EXPECT_EQ(SetThemeElse(rig.app()), SkinOutcome::NoSkin);

        ASSERT_EQ(rig.test.messages.shown.size(), 1u);
        EXPECT_EQ(rig.test.messages.shown[0].text, kNoSkinText);
        EXPECT_EQ(rig.test.messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(rig.test.messages.shown[0].title, QStringLiteral("No skin to set"));
        EXPECT_GE(splashClosesAtMessage, 1);
        EXPECT_TRUE(rig.target.calls.empty());
    }
}

// Guards a hang or a crash on symlinks that loop inside the skins folder.
TEST(SkinLoader, SymlinkLoopsInTheSkinsFolderDoNotHang) {
    SkinRig rig;
    rig.Make(QStringLiteral("A"), 1);
    rig.Make(kDefaultSkinName, 2);
    ASSERT_TRUE(QFile::link(QStringLiteral("self"), rig.SkinsPath() + QStringLiteral("/self")));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), rig.SkinsPath() + QStringLiteral("/up")));
    rig.app().settings.ThemeNo = 2; // "up": a folder holding the skins folder again, with no skin in it
    SetThemeElse(rig.app());
    const QListWidget& list = FrmChoseSkin::Touch(rig.app()).List1();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("up"));
    EXPECT_EQ(rig.test.messages.shown.size(), 1u);
    EXPECT_TRUE(rig.ShowsSkin(2));
}

} // namespace
} // namespace tl::test

namespace tl::test {
namespace {

// Guards a hostile picture freezing start-up, exhausting memory or showing garbage: each is refused at once (before
// decoding, or before a FIFO is opened), reported as any broken picture, and the default skin follows.
TEST(SkinLoader, HostilePicturesAreRefusedAtOnceAndTheDefaultSkinFollows) {
    const struct {
        const char* name;
        FileFault fault;
        SkinFileProblem problem;
    } cases[] = {
        {"huge", FileFault::Huge, SkinFileProblem::TooLarge},
        {"fifo", FileFault::Fifo, SkinFileProblem::NotRegular},
        {"folder", FileFault::Folder, SkinFileProblem::NotRegular},
        {"half cut", FileFault::HalfCut, SkinFileProblem::Truncated},
        {"header only", FileFault::Truncated, SkinFileProblem::Truncated},
        {"not a picture", FileFault::NotPicture, SkinFileProblem::NotPicture},
        {"empty", FileFault::Empty, SkinFileProblem::NotPicture},
        {"missing", FileFault::Missing, SkinFileProblem::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinRig rig;
        rig.Make(QStringLiteral("A"), 1);
        rig.Make(QStringLiteral("Hostile"), 2, {.faults = {{QStringLiteral("\\base.gif"), c.fault}}});
        rig.Make(kDefaultSkinName, 3);
        rig.app().settings.ThemeNo = 2; // A, Digital Age, Hostile
        QElapsedTimer timer;
        timer.start();
        SetThemeElse(rig.app());
        EXPECT_LT(timer.elapsed(), 2000);
        ASSERT_EQ(rig.test.messages.shown.size(), 1u);
        EXPECT_EQ(rig.test.messages.shown[0].text, LoadFailureText(rig.SkinsPath() + QStringLiteral("/Hostile")));
        EXPECT_TRUE(rig.ShowsSkin(3));
        // The skin tool names the same problem for the same file, first in its list.
        const auto problems = CheckSkin(rig.SkinsPath() + QStringLiteral("/Hostile"));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].file, QStringLiteral("base.gif"));
        EXPECT_EQ(problems[0].problem, ProblemText(c.problem));
    }
}

// Guards blurred faces on HiDPI screens and 2x pictures used at 100 %: above ratio 1 the loader takes name@2x.gif
// where it exists and it lands 1:1 on device pixels; at ratio 1, or without a 2x file, the named picture is used.
TEST(SkinLoader, TwoXPicturesAreUsedAboveRatioOneOnly) {
    SkinRig rig;
    const QString folder = rig.SkinsPath() + QStringLiteral("/A");
    rig.Make(QStringLiteral("A"), 1);
    // A 2x digit of one-pixel stripes: any resampling would blend them.
    QImage stripes(66, 94, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(stripes.save(folder + QStringLiteral("/7@2X.GIF"), "PNG")); // any letter case; any picture format
    const QSize box = ControlBox(Ctl("imgDM2_7")).size();

    const LoadedSkinPicture two = LoadSkinPicture(folder, QStringLiteral("\\7.gif"), box, 2.0);
    ASSERT_EQ(two.problem, SkinFileProblem::None);
    EXPECT_EQ(two.picture.size(), stripes.size());
    EXPECT_EQ(two.picture.convertToFormat(QImage::Format_RGB32), stripes);
    const LoadedSkinPicture one = LoadSkinPicture(folder, QStringLiteral("\\7.gif"), box, 1.0);
    EXPECT_EQ(one.picture.pixelColor(0, 0), SkinFileColour(QStringLiteral("\\7.gif"), 1));
    const LoadedSkinPicture plain = LoadSkinPicture(folder, QStringLiteral("\\8.gif"), box, 2.0);
    EXPECT_EQ(plain.picture.size(), box * 2);
    EXPECT_EQ(plain.picture.pixelColor(0, 0), SkinFileColour(QStringLiteral("\\8.gif"), 1));
    // The named picture stays required where the 2x one is there.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/7.gif")));
    EXPECT_EQ(LoadSkinPicture(folder, QStringLiteral("\\7.gif"), box, 2.0).problem, SkinFileProblem::Missing);
}

} // namespace
} // namespace tl::test
