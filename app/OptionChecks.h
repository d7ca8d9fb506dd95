#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class Validator;
}

namespace App {

// Checks of option values, made once for every program. A failed check names the value
// and what the option needs.

// A finite decimal number (digits, an optional sign, point and exponent: no hexadecimal,
// "inf", "nan" or blanks) from `low` to `high`; above `low` only when `lowIncluded` is false;
// digits with an optional sign only when `whole`. `needs` says what it is, as in "a chance from 0 to 1".
struct NumberRule {
    double low = 0;
    double high = 0;
    bool lowIncluded = true;
    bool whole = false;
    std::string needs;
};
CLI::Validator Number(const NumberRule& rule);

// Seconds of time: 0 or more, within what a float (or a double) holds.
CLI::Validator FloatSeconds();
CLI::Validator DoubleSeconds();
// A chance from 0 to 1.
CLI::Validator Chance();
// A whole number from `low` to `high`.
CLI::Validator WholeNumber(int low, int high);
// One of `names`, spelled exactly.
CLI::Validator OneOf(const std::vector<std::string>& names);

// A rectangle "x,y,width,height" in pixels: four numbers of 0 or more, width and height above 0.
std::optional<std::array<float, 4>> AreaFromText(const std::string& text);
CLI::Validator Area();

}  // namespace App
