// tempolite-skin, the real program: check on a good and a broken skin, and a rendered face against the window's own.
#include "app/main_window.h"
#include "app/startup.h"
#include "skins/skin_loader.h"
#include "support/skin_factory.h"
#include "support/test_app.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tl {
namespace {

struct ToolRun {
    int code = -1;
    QString out;
};

ToolRun RunTool(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TL_BUILD_DIR "/tempolite-skin"), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// Guards a check that passes a skin the clock would refuse, or lists problems out of the loader's order.
TEST(SkinTool, CheckPassesAGoodSkinAndListsEveryProblemOfABrokenOneInLoadOrder) {
    QTemporaryDir dir;
    const QString good = dir.path() + QStringLiteral("/Good");
    const QString broken = dir.path() + QStringLiteral("/Broken");
    ASSERT_TRUE(test::MakeSkin(good, QColor(1, 2, 3), QStringLiteral("Good")));
    ASSERT_TRUE(test::MakeSkin(broken, QColor(1, 2, 3), QStringLiteral("Broken"),
                               {.faults = {{QStringLiteral("\\fri.gif"), test::FileFault::Missing},
                                           {QStringLiteral("\\0s.gif"), test::FileFault::NotPicture},
                                           {QStringLiteral("\\base.gif"), test::FileFault::HalfCut}},
                                .infoContent = QByteArray("12 x\r\n")}));

    const ToolRun ok = RunTool({QStringLiteral("check"), good});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString();

    const ToolRun bad = RunTool({QStringLiteral("check"), broken});
    EXPECT_NE(bad.code, 0);
    QStringList lines = bad.out.split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("QStandardPaths")); });
    ASSERT_EQ(lines.size(), 5) << bad.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("base.gif: ") + ProblemText(SkinFileProblem::Truncated));
    EXPECT_EQ(lines[1], QStringLiteral("0s.gif: ") + ProblemText(SkinFileProblem::NotPicture));
    EXPECT_EQ(lines[2], QStringLiteral("fri.gif: ") + ProblemText(SkinFileProblem::Missing));
    EXPECT_TRUE(lines[3].startsWith(QLatin1String("info.txt: the status colour"))) << lines[3].toStdString();
}

// Guards the tool drawing a face other than the clock's: its PNG equals the window's own off-screen render of the
// same skin, moment and switches, at 100 % and at 200 % (where the shipped skin's 2x pictures are used).
TEST(SkinTool, RenderEqualsTheWindowsOwnRenderPixelForPixel) {
    const QString skin = QStringLiteral(TL_BUILD_DIR "/Skins/Blue Night");
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        QTemporaryDir dir;
        const QString png = dir.path() + QStringLiteral("/face.png");
        const ToolRun run = RunTool({QStringLiteral("render"), skin, QStringLiteral("--time"),
                                     QStringLiteral("2027-03-21 20:17:09"), QStringLiteral("--12h"),
                                     QStringLiteral("--scale"), QString::number(scale), QStringLiteral("-o"), png});
        ASSERT_EQ(run.code, 0) << run.out.toStdString();

        test::TestApp t;
        WireApp(t.app());
        t.clock.Set(2027, 3, 21, 20, 17, 9);
        Settings& s = t.settings();
        s.Hours24 = false;
        s.ShowSec = true;
        s.ShowYear = s.ShowDay = s.ShowDate = s.ShowMonth = true;
        s.ThemePath = skin;
        FrmMain& main = FrmMain::Touch(t.app());
        ASSERT_TRUE(LoadSkinPictures(skin, main));
        main.SetStatusColor(*ReadSkinColour(skin));
        main.SetTime();

        const QImage window = main.RenderFace(scale).convertToFormat(QImage::Format_ARGB32);
        const QImage tool = QImage(png).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(tool.size(), window.size());
        int differ = 0;
        for (int y = 0; y < tool.height(); ++y)
            for (int x = 0; x < tool.width(); ++x)
                differ += tool.pixel(x, y) != window.pixel(x, y);
        EXPECT_EQ(differ, 0);
        t.app().registry.CloseAll();
    }
}

// Guards shipping a skin that the clock refuses.
TEST(SkinTool, ShippedSkinsPassCheck) {
    for (const char* name : {"Digital Age", "Blue Night"}) {
        const ToolRun run = RunTool({QStringLiteral("check"), QStringLiteral(TL_BUILD_DIR "/Skins/") + name});
        EXPECT_EQ(run.code, 0) << name << ": " << run.out.toStdString();
    }
}

} // namespace
} // namespace tl

namespace tl {
namespace {

// Guards a blurred case at 200 %: at ratio 2 the window draws the shipped skin's base@2x.gif 1:1, pixel for pixel.
TEST(TwoXSkin, WindowAtRatioTwoShowsTheTwoXBackgroundPixelForPixel) {
    const QString skin = QStringLiteral(TL_BUILD_DIR "/Skins/Digital Age");
    test::TestApp t;
    WireApp(t.app());
    t.settings().ThemePath = skin;
    FrmMain& main = FrmMain::Touch(t.app());
    ASSERT_TRUE(LoadSkinPictures(skin, main));
    for (int c = 0; c < static_cast<int>(MainControls().size()); ++c)
        main.SetControlVisible(c, false);

    const QImage face = main.RenderFace(2.0).convertToFormat(QImage::Format_RGB32);
    const QImage source = QImage(skin + QStringLiteral("/base@2x.gif")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(source.size(), QSize(1150, 480));
    ASSERT_EQ(face.size(), source.size());
    int differ = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            differ += face.pixel(x, y) != source.pixel(x, y);
    EXPECT_EQ(differ, 0);
    t.app().registry.CloseAll();
}

} // namespace
} // namespace tl
