/*
 * NumberFormat turns numbers into display text in two ways: Custom follows a pattern of digit
 * places and literals, and General picks the shortest form of up to seven significant digits. Each
 * table lists an input beside its exact text, for whole numbers, fractions and the special values.
 */
#include "progress/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberFormat, DigitPlacesPadWithZeroesAndKeepLiterals) {
    // A "0" place is filled even when there is no digit, a "#" place is not, so 0 under "#" shows
    // nothing. A number longer than its pattern keeps all its digits. A pattern without places
    // shows just its literals. The smallest int is there because its magnitude does not fit in an
    // int. For -7 the part after the semicolon is not used.
    struct Case {
        const char* format;
        int value;
        const char* shown;
    } cases[] = {
        {"000000", 1234, "001234"}, {"000000", 5, "000005"},     {"000000", 0, "000000"},
        {"000", 12345, "12345"},    {"000000", -5, "-000005"},   {"", 42, "42"},
        {"0", 0, "0"},              {"#", 0, ""},                {"##0", 7, "7"},
        {"#,##0", 1234567, "1,234,567"}, {"SCORE 0000", 12, "SCORE 0012"}, {"0.00", 5, "5.00"},
        {"'0'0", 3, "03"},          {"\\#00", 4, "#04"},         {"SCORE", 99, "SCORE"},
        // The short number texts' patterns.
        {"#,0", 9999, "9,999"},     {"#,0", 999, "999"},         {"#,0", -1234, "-1,234"},
        {"#,0", 0, "0"},            {"#,0", std::numeric_limits<int>::min(), "-2,147,483,648"},
        {"000;(000)", -7, "-007"},  {"", -42, "-42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Custom(c.value, c.format), c.shown) << "\"" << c.format << "\" with " << c.value;
}

TEST(NumberFormat, FractionPlacesRoundAndOptionalOnesDropTrailingZeroes) {
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.25 gives -2.2. Other
    // values round by what the double really holds: 1.005 is stored slightly below and gives 1.00,
    // 10.05 slightly above and gives 10.1. A result that rounds to zero loses its minus sign.
    struct Case {
        const char* format;
        double value;
        const char* shown;
    } cases[] = {
        {"0.#", 12.345, "12.3"}, {"0.#", 12.0, "12"},   {"0.#", 99.999, "100"}, {"0.#", 10.05, "10.1"},
        {"0.#", 0.04, "0"},      {"0.#", -0.04, "0"},   {"0.#", -2.25, "-2.2"}, {"0.00", 1.005, "1.00"},
        {"0.0#", 3.1, "3.1"}, {"0.0#", 3.0, "3.0"},   {"0.0#", 3.14159, "3.14"}, {"#.##", 0.5, ".5"}, {"#,0.0", 12345.67, "12,345.7"},
        {"0", 2.5, "2"},         {"0", 3.5, "4"},       {"", 2.5, "2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Custom(c.value, c.format), c.shown) << "\"" << c.format << "\" with " << c.value;
    // Values that are not finite ignore the pattern and show a fixed word.
    EXPECT_EQ(NumberFormat::Custom(std::nan(""), "0.#"), "NaN");
    EXPECT_EQ(NumberFormat::Custom(-HUGE_VAL, "0"), "-Infinity");
}

TEST(NumberFormat, GeneralShowsSevenSignificantDigits) {
    // Seven digits still print in full, but 12345678 needs an eighth and switches to an exponent
    // with the seventh rounded up. On the small side 0.0001 stays plain and 0.00001 becomes 1E-05.
    struct Case {
        float value;
        const char* shown;
    } cases[] = {
        {1200.0f, "1200"},       {0.0f, "0"},           {-0.0f, "0"},          {4200.0f, "4200"},
        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {2147483647.0f, "2.147484E+09"},
        {0.5f, "0.5"},           {0.1f, "0.1"},         {0.0001f, "0.0001"},   {0.00001f, "1E-05"},
        {-3.25f, "-3.25"},       {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}, {NAN, "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::General(c.value), c.shown) << c.value;
}

} // namespace
