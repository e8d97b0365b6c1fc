#include "platform/file_chooser.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Guards the filter's translation: a description that already names its pattern is not doubled, one that does not
// gets it, and every pair becomes an entry the Qt chooser reads.
TEST(FileChooserTest, FilterPairsBecomeQtEntries) {
    const std::pair<const char*, const char*> cases[] = {
        {"Wave Files (*.wav)|*.wav", "Wave Files (*.wav)"},
        {"Sounds|*.wav;*.WAV", "Sounds (*.wav *.WAV)"},
        {"Wave Files (*.wav)|*.wav|All|*.*", "Wave Files (*.wav);;All (*.*)"},
        {"", ""},
    };
    for (const auto& [filter, qt] : cases)
        EXPECT_EQ(QtFilterOf(QString::fromLatin1(filter)), QString::fromLatin1(qt)) << filter;
}

} // namespace
} // namespace tl
