// Settings files of random bytes: reading them must never crash, and every key must land on exactly what the rules
// give for the text the store finds under it (absent: the default; converts: the value; else the start value).
#include "platform/convert.h"
#include "settings_fixture.h"

#include <random>

namespace tl::test {
namespace {

const QString kSection = QStringLiteral("StartUp");

QByteArray RandomBytes(std::mt19937& rng, int size) {
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Random bytes made valid UTF-8 (each invalid sequence becomes U+FFFD): junk that is still text, so the store reads
// it line by line; a file that is not UTF-8 at all gives no keys.
QByteArray RandomText(std::mt19937& rng, int size) {
    return QString::fromUtf8(RandomBytes(rng, size)).toUtf8();
}

// Random lines that look like settings: mostly real keys, some in another case, values of every kind.
QByteArray RandomSettingsLines(std::mt19937& rng, int lines) {
    static const char* values[] = {"True",  "false", "0",   "-1",    "7",    "2.5",
                                   "40000", "",      "abc", "\"q\"", " 12 ", "\xc3\xbf"};
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        const auto& keys = SettingsKeys();
        QByteArray key = keys[rng() % keys.size()].name;
        if (rng() % 4 == 0) key = key.toLower();
        out += key + "=" + values[rng() % std::size(values)] + "\n";
    }
    return out;
}

class RandomSettingsTest : public SettingsFixture {
protected:
    // What the rules give for this file, from an independent reading of each key.
    Settings Expected() {
        SettingsStore store;
        Settings want = FirstRunSettings(Folder());
        for (const SettingsKey& key : SettingsKeys()) {
            const std::optional<QString> text = store.Read(kSection, QString::fromLatin1(key.name));
            if (!text) continue;
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(want.*member)>;
                    if constexpr (std::is_same_v<T, bool>)
                        want.*member = TextToBool(*text).value_or(false);
                    else if constexpr (std::is_same_v<T, std::int16_t>)
                        want.*member = TextToInt16(*text).value_or(0);
                    else
                        want.*member = *text;
                },
                key.field);
        }
        return want;
    }
    std::pair<double, double> ExpectedPosition() {
        SettingsStore store;
        auto at = [&](const char* key) {
            const auto v = TextToNumber(store.Read(kSection, key, "1500"));
            return v ? static_cast<double>(static_cast<float>(*v)) : 1500.0;
        };
        return {at("Left"), at("Top")};
    }
    void Check(const QByteArray& file) {
        settings = Settings{};
        host.moves.clear();
        Load(file);
        ExpectSameSettings(settings, Expected());
        ASSERT_EQ(host.moves.size(), 1u);
        EXPECT_EQ(host.moves[0], ExpectedPosition());
    }
};

// Guards reading junk: pure random bytes, and junk mixed with real keys, each key falling back by itself.
TEST_F(RandomSettingsTest, RandomFilesFallBackKeyByKey) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 rng(seed);
        const int size = static_cast<int>(rng() % (64 * 1024)) + 1;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " size " << size);
        Check(RandomBytes(rng, size));
        Check("[StartUp]\nShowSec=False\nShakeSpeed=7\n" + RandomText(rng, size) + "\n[StartUp]\n" +
              RandomSettingsLines(rng, 40) + RandomText(rng, 256));
        // Anchors, so the check above cannot pass by both sides reading nothing.
        Check("[StartUp]\nShowSec=False\nShakeSpeed=7\n" + RandomText(rng, size));
        EXPECT_FALSE(settings.ShowSec);
        EXPECT_EQ(settings.ShakeSpeed, 7);
    }
}

// Guards values as long as a file within the store's 1 MiB allows: kept whole under a text key, falling back under a
// number key, neighbours unharmed.
TEST_F(RandomSettingsTest, LongValuesAreReadWhole) {
    std::mt19937 rng(99);
    QByteArray big(500 * 1000, 'x');
    for (char& c : big)
        c = static_cast<char>('a' + rng() % 26);
    const QByteArray file = "[StartUp]\nMusicCustom=" + big + "\nShakeSpeed=" + big + "\nTheme=After\n";
    ASSERT_LE(file.size(), 1 << 20);
    Check(file);
    EXPECT_EQ(settings.MusicCustom.size(), big.size());
    EXPECT_EQ(settings.ShakeSpeed, 0);
    EXPECT_EQ(settings.Theme, "After");
    const QByteArray junk = "[StartUp]\nShowSec=False\nMusicCustom=" + RandomText(rng, 400 * 1000) + "\nTheme=After\n";
    ASSERT_LE(junk.size(), 1 << 20);
    Check(junk);
    EXPECT_FALSE(settings.ShowSec); // read, not refused
}

} // namespace
} // namespace tl::test
