// A downloaded skin whose pictures are any bytes, loaded through the loader's public entry point as at start-up.
// The default skin beside it is good, so whatever the fuzzed skin holds, the clock must end up dressed and running:
// no crash, no hang, no leak, and never the end of the program.
// Input: up to four records of [file index][length, 2 bytes little-endian][bytes]; each replaces one of the skin's
// pictures for this run.
#include "face/skin_target.h"
#include "fuzz_support.h"
#include "platform/paths.h"
#include "skins/frm_chose_skin.h"
#include "skins/skin_info.h"
#include "support/skin_factory.h"
#include "support/test_app.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

class CountingTarget final : public tl::ISkinTarget {
public:
    void SetBackgroundPicture(const QImage& picture) override { pixels += picture.width(); }
    void SetPicture(int, const QImage& picture) override { pixels += picture.width(); }
    void SetStatusColor(const QColor&) override { ++statusCalls; }
    long pixels = 0;
    int statusCalls = 0;
};

struct Rig {
    Rig() {
        app().skinTarget = [this]() -> tl::ISkinTarget& { return target; };
        app().closeSplash = [] {};
        const QString skins = test.ProgramFolder() + QStringLiteral("/Skins/");
        fuzzed = skins + QStringLiteral("Fuzzed");
        if (!tl::test::MakeSkin(skins + tl::kDefaultSkinName, QColor(1, 2, 3), QStringLiteral("Default")) ||
            !tl::test::MakeSkin(fuzzed, QColor(4, 5, 6), QStringLiteral("Fuzzed"), {.seed = 1}))
            std::abort();
        for (const QString& literal : tl::SkinFiles())
            good[literal] = tl::fuzz::ReadFile(tl::JoinPath(fuzzed, literal));
    }
    tl::App& app() { return test.app(); }

    tl::test::TestApp test;
    CountingTarget target;
    QString fuzzed;
    std::map<QString, QByteArray> good; // the fuzzed skin's own pictures, put back after every run
};

Rig* g_rig = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tl::fuzz::QuietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication qapp(*argc, *argv);
    QApplication::setQuitOnLastWindowClosed(false);
    g_rig = new Rig; // lives as long as the process; LeakSanitizer sees it through the global
    // The first load creates the skin chooser; every run after it applies just the skin named by ThemePath. Both
    // paths run once here, so what Qt caches for the rest of the process on first use (fonts, image readers) is not
    // taken for a leak of the first fuzzed input.
    tl::SetThemeElse(g_rig->app());
    tl::SetThemeElse(g_rig->app());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Rig& rig = *g_rig;
    const auto& files = tl::SkinFiles();
    std::vector<QString> changed;
    size_t at = 0;
    while (changed.size() < 4 && at + 3 <= size) {
        const QString& literal = files[data[at] % files.size()];
        const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        tl::fuzz::WriteFile(tl::JoinPath(rig.fuzzed, literal),
                            QByteArray(reinterpret_cast<const char*>(data) + at + 3, static_cast<qsizetype>(length)));
        changed.push_back(literal);
        at += 3 + length;
    }

    rig.test.messages.shown.clear();
    rig.target.statusCalls = 0;
    rig.app().settings.ThemePath = rig.fuzzed;
    const tl::SkinOutcome outcome = tl::SetThemeElse(rig.app());
    TL_FUZZ_CHECK(outcome != tl::SkinOutcome::NoSkin); // the default skin always stands in
    TL_FUZZ_CHECK(rig.test.messages.shown.size() <= 1);
    TL_FUZZ_CHECK(rig.target.statusCalls == 1);

    for (const QString& literal : changed)
        tl::fuzz::WriteFile(tl::JoinPath(rig.fuzzed, literal), rig.good[literal]);
    return 0;
}
