// The settings file as a user or another program may leave it: any bytes. Reading must not crash, and a save is a
// round trip: the written value reads back exactly, every other key reads as before, and a file that is not UTF-8
// text is left byte for byte with the save failed.
// Input: byte 0 picks the key written, byte 1 how many bytes at the end are its value; the rest is the file.
#include "fuzz_support.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

const QString kSection = QStringLiteral("StartUp");
const std::array<QString, 8> kKeys = {
    QStringLiteral("Theme"), QStringLiteral("showsec"),   QStringLiteral("MusicCustom"), QStringLiteral("24Hours"),
    QStringLiteral("Left"),  QStringLiteral("ThemePath"), QStringLiteral("Path"),        QStringLiteral("x"),
};

std::array<std::optional<QString>, kKeys.size()> ReadAll(tl::SettingsStore& store) {
    std::array<std::optional<QString>, kKeys.size()> values;
    for (size_t i = 0; i < kKeys.size(); ++i)
        values[i] = store.Read(kSection, kKeys[i]);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tl::fuzz::QuietQt();
    qputenv("XDG_CONFIG_HOME", tl::fuzz::Scratch().path().toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t keyIndex = data[0] % kKeys.size();
    const size_t valueBytes = std::min<size_t>(data[1], size - 2);
    const QByteArray file(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2 - valueBytes));
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + size - valueBytes, static_cast<qsizetype>(valueBytes));

    const QString path = tl::SettingsFilePath(QStringLiteral("Tempolite"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    tl::fuzz::WriteFile(path, file);

    tl::SettingsStore store;
    const auto before = ReadAll(store);
    store.Write(kSection, kKeys[keyIndex], value);
    TL_FUZZ_CHECK(store.Read(kSection, kKeys[keyIndex]) == value);
    QString reason;
    const bool saved = store.Commit(&reason);
    // Text exactly when decoding and encoding again gives the same bytes (invalid sequences come back as U+FFFD).
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QStringEncoder encode(QStringEncoder::Utf8);
    const QString text = decode(file);
    const bool isUtf8 = QByteArray(encode(text)) == file;
    TL_FUZZ_CHECK(saved == isUtf8);
    if (!saved) {
        TL_FUZZ_CHECK(!reason.isEmpty());
        TL_FUZZ_CHECK(tl::fuzz::ReadFile(path) == file);
        return 0;
    }
    tl::SettingsStore again;
    const auto after = ReadAll(again);
    for (size_t i = 0; i < kKeys.size(); ++i)
        TL_FUZZ_CHECK(after[i] == (i == keyIndex ? std::optional<QString>(value) : before[i]));
    return 0;
}
