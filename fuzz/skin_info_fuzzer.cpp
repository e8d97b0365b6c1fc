// A skin's info.txt as a downloaded skin may hold it: any bytes. Reading its first line and the colour and
// description from it must not crash, and the line is one line of bounded length.
#include "fuzz_support.h"
#include "platform/paths.h"
#include "skins/skin_info.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tl::fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QString path = tl::fuzz::Scratch().filePath(QStringLiteral("info.txt"));
    tl::fuzz::WriteFile(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const auto line = tl::ReadFirstLine(path);
    TL_FUZZ_CHECK(line.has_value());
    TL_FUZZ_CHECK(!line->contains(u'\n') && !line->contains(u'\r'));
    TL_FUZZ_CHECK(line->size() <= 65536);
    const auto colour = tl::ParseSkinColour(*line);
    const QString description = tl::SkinDescription(*line);
    TL_FUZZ_CHECK(line->size() <= 12 ? description.isEmpty() : description == line->mid(12));
    if (colour) (void)colour->name();
    return 0;
}
