#include "progress/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A token of the first section: 'd' a digit place, '.' the decimal point, 'L' literal text.
struct Token {
    char kind;
    char place; // '0' or '#' for digit places
    std::string text;
};

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// The plain number: an integer as its digits, else as General would show a double.
std::string Plain(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char buf[64];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", value + 0.0);
    else std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

} // namespace

std::string NumberFormat::Custom(double value, std::string_view format) {
    if (format.empty()) return Plain(value);
    if (!std::isfinite(value)) return NonFinite(value);

    std::vector<Token> tokens;
    bool grouping = false, seenPoint = false, pendingComma = false, seenIntPlace = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == ';') break;
        if (c == '0' || c == '#') {
            if (pendingComma && seenIntPlace && !seenPoint) grouping = true;
            pendingComma = false;
            if (!seenPoint) seenIntPlace = true;
            tokens.push_back({'d', c, {}});
        } else if (c == '.') {
            if (!seenPoint) tokens.push_back({'.', 0, {}});
            seenPoint = true;
            pendingComma = false;
        } else if (c == ',') {
            pendingComma = true; // a separator only between digit places; scaling commas are dropped
        } else if (c == '\\' && i + 1 < format.size()) {
            tokens.push_back({'L', 0, std::string(1, format[++i])});
        } else if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos) end = format.size();
            tokens.push_back({'L', 0, std::string(format.substr(i + 1, end - i - 1))});
            i = end;
        } else {
            tokens.push_back({'L', 0, std::string(1, c)});
        }
    }

    int intPlaces = 0, firstZero = -1, fractionPlaces = 0, lastFractionZero = -1;
    bool afterPoint = false, hasPoint = false;
    for (const Token& t : tokens) {
        if (t.kind == '.') afterPoint = hasPoint = true;
        if (t.kind != 'd') continue;
        if (afterPoint) {
            if (t.place == '0') lastFractionZero = fractionPlaces;
            ++fractionPlaces;
        } else {
            if (t.place == '0' && firstZero < 0) firstZero = intPlaces;
            ++intPlaces;
        }
    }
    if (intPlaces == 0 && !hasPoint) { // no digit place at all: the text stands as designed
        std::string out = value < 0 ? "-" : "";
        for (const Token& t : tokens) out += t.text;
        return out;
    }

    // The magnitude rounded to the fraction places, split at the point.
    std::string digits, fraction;
    {
        // A double has no more than about 17 significant digits: places past 40 can only show zeroes.
        constexpr int kMaxRounded = 40;
        char text[320 + kMaxRounded];
        std::snprintf(text, sizeof text, "%.*f", std::min(fractionPlaces, kMaxRounded), std::fabs(value));
        const std::string_view t(text);
        const size_t point = t.find('.');
        digits = std::string(t.substr(0, point));
        if (point != std::string_view::npos) fraction = std::string(t.substr(point + 1));
        fraction.resize(static_cast<size_t>(fractionPlaces), '0');
    }
    if (digits == "0") digits.clear();
    int shownFraction = lastFractionZero + 1;
    for (int k = static_cast<int>(fraction.size()) - 1; k >= shownFraction; --k)
        if (fraction[static_cast<size_t>(k)] != '0') {
            shownFraction = k + 1;
            break;
        }
    const bool zero = digits.empty() && fraction.find_first_not_of('0') == std::string::npos;

    const int minDigits = firstZero < 0 ? 0 : intPlaces - firstZero;
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    const int shown = static_cast<int>(digits.size());

    std::string out = value < 0 && !zero ? "-" : "";
    // Emits the digit `fromRight` places left of the units, with its group separator.
    auto emitDigit = [&](int fromRight) {
        out += digits[static_cast<size_t>(shown - 1 - fromRight)];
        if (grouping && fromRight > 0 && fromRight % 3 == 0) out += ',';
    };
    int place = 0, fractionPlace = 0;
    afterPoint = false;
    for (const Token& t : tokens) {
        if (t.kind == 'L') {
            out += t.text;
        } else if (t.kind == '.') {
            if (intPlaces == 0)
                for (int k = shown - 1; k >= 0; --k) emitDigit(k);
            afterPoint = true;
            if (shownFraction > 0) out += '.';
        } else if (afterPoint) {
            if (fractionPlace < shownFraction) out += fraction[static_cast<size_t>(fractionPlace)];
            ++fractionPlace;
        } else {
            const int fromRight = intPlaces - 1 - place;
            if (place == 0)
                for (int k = shown - 1; k > fromRight; --k) emitDigit(k); // digits beyond the places
            if (fromRight < shown) emitDigit(fromRight);
            ++place;
        }
    }
    return out;
}

std::string NumberFormat::General(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0"; // negative zero too
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}
