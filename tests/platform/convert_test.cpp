#include "platform/convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tl {
namespace {

struct NumberCase {
    const char* text;
    std::optional<double> want;
};

// Guards text->number against rejecting surrounding blanks or accepting junk, hex, inf or nan.
TEST(ConvertTest, TextToNumberAcceptsDecimalsWithBlanksAndRejectsTheRest) {
    const NumberCase cases[] = {
        {"9 ", 9},
        {"07", 7},
        {" 12 ", 12},
        {"\t5\t", 5},
        {"-3", -3},
        {"+4", 4},
        {"2.5", 2.5},
        {".5", 0.5},
        {"1e3", 1000},
        {"-1.5E-1", -0.15},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1x", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e", std::nullopt},
        {".", std::nullopt},
        {"1 2", std::nullopt},
        {"- 5", std::nullopt},
        {"1,5", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToNumber(QString::fromLatin1(c.text)), c.want);
    }
}

struct Int16Case {
    const char* text;
    std::optional<std::int16_t> want;
};

// Guards the 16-bit conversion against rounding halves away from zero and against wrapping out-of-range values.
TEST(ConvertTest, TextToInt16RoundsHalvesToEvenAndFailsOutsideRange) {
    const Int16Case cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.4999", 2},
        {" 9 ", 9},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"-32768.5", -32768},
        {"32767.5", std::nullopt},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"40000", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Int16Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInt16(QString::fromLatin1(c.text)), c.want);
    }
}

// Guards text->Boolean against accepting only one spelling, or taking words other than True/False.
TEST(ConvertTest, TextToBoolTakesTrueFalseInAnyCaseOrAnyNumber) {
    EXPECT_EQ(TextToBool(u"True"), true);
    EXPECT_EQ(TextToBool(u"TRUE"), true);
    EXPECT_EQ(TextToBool(u"tRuE"), true);
    EXPECT_EQ(TextToBool(u"False"), false);
    EXPECT_EQ(TextToBool(u"false"), false);
    EXPECT_EQ(TextToBool(u"1"), true);
    EXPECT_EQ(TextToBool(u"-1"), true);
    EXPECT_EQ(TextToBool(u"0.25"), true);
    EXPECT_EQ(TextToBool(u"0"), false);
    EXPECT_EQ(TextToBool(u" 0.0 "), false);
    EXPECT_EQ(TextToBool(u""), std::nullopt);
    EXPECT_EQ(TextToBool(u"yes"), std::nullopt);
    EXPECT_EQ(TextToBool(u"Truely"), std::nullopt);
}

// Guards the texts written to the settings file: no leading zeros, plain minus, exact Boolean words.
TEST(ConvertTest, NumbersAndBooleansBecomeTheirPlainTexts) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(7), "7");
    EXPECT_EQ(IntToText(-3), "-3");
    EXPECT_EQ(IntToText(-32768), "-32768");
    EXPECT_EQ(BoolToText(true), "True");
    EXPECT_EQ(BoolToText(false), "False");
    EXPECT_EQ(SingleToText(1500.0f), "1500");
    EXPECT_EQ(SingleToText(-150.0f), "-150");
}

// Guards text-vs-number comparisons against comparing as text or treating a non-number as zero.
TEST(ConvertTest, TextAgainstNumberConvertsTheText) {
    EXPECT_EQ(CompareTextToNumber(u"10", 9), 1);
    EXPECT_EQ(CompareTextToNumber(u"09", 9), 0);
    EXPECT_EQ(CompareTextToNumber(u" 9 ", 10), -1);
    EXPECT_EQ(CompareTextToNumber(u"abc", 0), std::nullopt);
    EXPECT_EQ(CompareTextToNumber(u"", 0), std::nullopt);
    EXPECT_EQ(TextEqualsNumber(u"05", 5), true);
    EXPECT_EQ(TextEqualsNumber(u"6", 5), false);
    EXPECT_EQ(TextEqualsNumber(u"x", 5), std::nullopt);
}

struct TextPair {
    const char16_t* a;
    const char16_t* b;
    int want;
};

// Guards text-vs-text comparisons against numeric, case-blind or locale-aware ordering.
TEST(ConvertTest, TextAgainstTextIsExactAndCharacterByCharacter) {
    const TextPair cases[] = {
        {u"09", u"10", -1}, {u"9", u"10", 1},   {u"2", u"10", 1},    {u"10", u"10", 0}, {u"PM", u"PM", 0},
        {u"pm", u"PM", 1},  {u"PM", u"pm", -1}, {u"ab", u"abc", -1}, {u"", u"a", -1},   {u"Z", u"a", -1},
    };
    for (const TextPair& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " vs " + QString::fromUtf16(c.b).toStdString());
        EXPECT_EQ(CompareText(QStringView(c.a), QStringView(c.b)), c.want);
    }
}

} // namespace
} // namespace tl
