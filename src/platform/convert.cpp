/*
 * Parses and prints the program's numbers, booleans and texts under one strict grammar, answering
 * nullopt instead of throwing. TextToNumber is the single parser: the int, single and bool
 * conversions and the text-against-number comparisons all trim and parse through it, then round or
 * range-check its double.
 */
#include "platform/convert.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tl {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Trims only spaces and tabs, so a newline or other whitespace stays and later makes the number
// grammar fail; an all-blank text gives an empty view.
QStringView TrimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The default rounding mode rounds to nearest, halves to even.
double RoundHalfEven(double value) {
    // Depends on the floating-point environment being in its default rounding mode: 2.5 gives 2,
    // 3.5 gives 4, -0.5 gives -0.
    return std::nearbyint(value);
}

std::optional<double> TextToNumber(QStringView text) {
    const QStringView t = TrimBlanks(text);
    // Empty text must be rejected here because t[0] is read just below.
    if (t.isEmpty() || t.size() > 400) return std::nullopt;
    std::string s;
    s.reserve(static_cast<size_t>(t.size()));
    // Strict grammar: [+-] digits [. digits] [(e|E) [+-] digits]; no hex, no "inf", no "nan".
    qsizetype i = 0;
    auto digitAt = [&](qsizetype k) { return k < t.size() && t[k] >= u'0' && t[k] <= u'9'; };
    if (t[i] == u'+' || t[i] == u'-') s.push_back(static_cast<char>(t[i++].unicode()));
    // Set by a digit on either side of the point, so "5." and ".5" pass while a lone "." or a bare
    // sign fails.
    bool mantissa = false;
    while (digitAt(i)) {
        s.push_back(static_cast<char>(t[i++].unicode()));
        mantissa = true;
    }
    if (i < t.size() && t[i] == u'.') {
        s.push_back('.');
        ++i;
        while (digitAt(i)) {
            s.push_back(static_cast<char>(t[i++].unicode()));
            mantissa = true;
        }
    }
    if (!mantissa) return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        s.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) s.push_back(static_cast<char>(t[i++].unicode()));
        // An exponent needs at least one digit: "1e" and "1e+" fail.
        if (!digitAt(i)) return std::nullopt;
        while (digitAt(i))
            s.push_back(static_cast<char>(t[i++].unicode()));
    }
    // Any character left over, such as "1x" or "1 2", fails the whole text.
    if (i != t.size()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod overflows to infinity for texts such as "1e999", which becomes a failure here.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int16_t> NumberToInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = RoundHalfEven(value);
    // The range is checked after rounding, so 32767.4 passes as 32767 while 32767.5 rounds to
    // 32768 and fails.
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int16_t> TextToInt16(QStringView text) {
    const auto v = TextToNumber(text);
    if (!v) return std::nullopt;
    return NumberToInt16(*v);
}

std::optional<bool> TextToBool(QStringView text) {
    const QStringView t = TrimBlanks(text);
    // Words are matched on the trimmed text; anything else goes through the number grammar, so "1"
    // is true, "0.0" false and "yes" fails.
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    const auto v = TextToNumber(t);
    if (!v) return std::nullopt;
    return *v != 0.0;
}

std::optional<float> TextToSingle(QStringView text) {
    const auto v = TextToNumber(text);
    if (!v || std::fabs(*v) > 3.4e38) return std::nullopt;
    return static_cast<float>(*v);
}

QString BoolToText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString IntToText(long long value) {
    return QString::number(value);
}

QString SingleToText(float value) {
    // Whole values below 1e9 in size print as integers (3.0 gives "3"); others print with up to 7
    // significant digits.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e9f)
        return QString::number(static_cast<long long>(value));
    return QString::number(static_cast<double>(value), 'g', 7);
}

std::optional<int> CompareTextToNumber(QStringView text, double number) {
    const auto v = TextToNumber(text);
    if (!v) return std::nullopt;
    return *v < number ? -1 : (*v > number ? 1 : 0);
}

std::optional<bool> TextEqualsNumber(QStringView text, double number) {
    const auto c = CompareTextToNumber(text, number);
    if (!c) return std::nullopt;
    return *c == 0;
}

int CompareText(QStringView a, QStringView b) {
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace tl
