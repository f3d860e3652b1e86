#pragma once
// Numbers as the texts the screens show: a custom pattern of digit places (the score's designed zeroes
// "000000", "#,0" and "0.#" of the short number texts) and the general form of a float (the title's
// best score).
#include <string>
#include <string_view>

class NumberFormat {
public:
    // value laid out by pattern, read as the game's texts were designed:
    // - "0" is a digit place padded with a zero, "#" one shown only when the number reaches it; digits
    //   beyond the places are shown anyway ("000" shows 12345 as 12345);
    // - "," between digit places before the point groups thousands; other commas are dropped;
    // - "." is the decimal point: the value is rounded to the fraction places, "0" places always shown,
    //   "#" places only up to the last digit that is not zero, the point only before a shown digit;
    // - text in quotes and a character after "\" stand as written, like every other character;
    // - only the first ";" section is used: a negative value gets a leading "-" (unless it shows as
    //   zero); a pattern without digit places stands as it is (after the "-");
    // - an empty pattern gives the plain number.
    static std::string Custom(double value, std::string_view pattern);
    static std::string Custom(int value, std::string_view pattern) { return Custom(static_cast<double>(value), pattern); }

    // Seven significant digits, fixed-point unless the exponent is below -4 or above 6, trailing zeros
    // dropped: 1200 gives "1200", 12345678 gives "1.234568E+07", 0.00001 gives "1E-05".
    static std::string General(float value);
};
