#pragma once
// Text and number rules shared by the whole clock. Bad text never throws: a conversion that fails answers nullopt.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tl {

// Blanks (spaces and tabs) before and after removed; what the text rules and the settings file both ignore.
bool IsBlank(QChar c);
QStringView TrimBlanks(QStringView text);

// Decimal number with optional sign, fraction and exponent; blanks before and after are ignored.
std::optional<double> TextToNumber(QStringView text);
// Rounds halves to the even neighbour; fails outside -32768..32767.
std::optional<std::int16_t> TextToInt16(QStringView text);
std::optional<std::int16_t> NumberToInt16(double value);
// "True"/"False" in any letter case, or any number (non-zero is True).
std::optional<bool> TextToBool(QStringView text);
// Single-precision number, as window positions are kept.
std::optional<float> TextToSingle(QStringView text);

QString BoolToText(bool value);     // "True" / "False"
QString IntToText(long long value); // decimal, minus sign for negatives
QString SingleToText(float value);  // whole numbers without a fraction

// Text against number: the text is converted first; nullopt when it does not convert.
std::optional<bool> TextEqualsNumber(QStringView text, double number);
std::optional<int> CompareTextToNumber(QStringView text, double number); // -1, 0, 1
// Text against text: exact, case-sensitive, character by character.
int CompareText(QStringView a, QStringView b);

// Round half to even, as the conversions above do.
double RoundHalfEven(double value);

} // namespace tl
