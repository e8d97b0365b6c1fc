#pragma once
// A stand-in for the main window that records every skin call in order and what each element shows now.

#include "face/app.h"
#include "face/main_controls.h"
#include "face/skin_target.h"
#include "platform/paths.h"
#include "skins/skin_info.h"
#include "support/skin_factory.h"
#include "support/test_app.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace tl::test {

struct SkinCall {
    int element;   // control index, kWindowBackground, or kStatusCall
    QColor colour; // pixel 0,0 of the picture (invalid for a null picture), or the status colour
};

inline constexpr int kStatusCall = -2;

class RecordingSkinTarget final : public ISkinTarget {
public:
    void SetBackgroundPicture(const QImage& picture) override { Record(kWindowBackground, picture); }
    void SetPicture(int control, const QImage& picture) override { Record(control, picture); }
    void SetStatusColor(const QColor& colour) override {
        calls.push_back({kStatusCall, colour});
        status = colour;
    }

    std::vector<SkinCall> calls;
    std::map<int, QColor> shown; // element -> what it shows now (invalid colour: emptied)
    std::optional<QColor> status;

private:
    void Record(int element, const QImage& picture) {
        const QRgb pixel = picture.isNull() ? 0 : picture.pixel(0, 0);
        const QColor colour = picture.isNull() ? QColor() : QColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
        calls.push_back({element, colour});
        shown[element] = colour;
    }
};

// A TestApp whose main window is a RecordingSkinTarget, with skins written under <program folder>/<skinsName>.
struct SkinRig {
    SkinRig() {
        app().skinTarget = [this]() -> ISkinTarget& { return target; };
        app().closeSplash = [this] { ++splashCloses; };
    }
    App& app() { return test.app(); }
    QString SkinsPath() const { return test.ProgramFolder() + u'/' + skinsName; }
    // A good skin of its own colours (seed) under the skins folder.
    void Make(const QString& name, int seed, SkinOptions options = {}) {
        options.seed = seed;
        EXPECT_TRUE(MakeSkin(SkinsPath() + u'/' + name, QColor(10, 20, seed), QStringLiteral("Skin ") + name, options));
    }
    // True when every element shows the picture of its file from the skin of that seed (or is emptied).
    ::testing::AssertionResult ShowsSkin(int seed) const {
        for (const SkinPicture& p : SkinPictures()) {
            const auto it = target.shown.find(p.control);
            if (it == target.shown.end())
                return ::testing::AssertionFailure() << p.element.toStdString() << " never set";
            const QColor want = p.file.isEmpty() ? QColor() : SkinFileColour(p.file, seed);
            if (it->second != want)
                return ::testing::AssertionFailure()
                       << p.element.toStdString() << " shows " << it->second.name().toStdString() << ", not "
                       << want.name().toStdString() << " of skin " << seed;
        }
        return ::testing::AssertionSuccess();
    }

    TestApp test;
    QString skinsName = QStringLiteral("Skins");
    RecordingSkinTarget target;
    int splashCloses = 0;
};

inline QString LoadFailureText(const QString& themePath) {
    return QStringLiteral("Error loading skin: \r\n\r\n") + themePath +
           QStringLiteral(".\r\n\r\nPlase check sking files.\r\nNow loading default skin.");
}

inline const QString kNoSkinText = QStringLiteral(
    "No skin could be found in skin folder.\r\nCopy one or more to fix this problem.\r\nThis program will terminate.");

} // namespace tl::test
