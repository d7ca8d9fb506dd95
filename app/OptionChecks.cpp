/*
 * Builds CLI11 validators that test an option's text before it is converted. A validator answers
 * with an empty string to accept and with a message to refuse. The numeric ones all go through
 * Number, which checks the spelling first and the range second, and AreaFromText applies the same
 * decimal spelling to each part of a rectangle.
 */
#include "app/OptionChecks.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

namespace App {
namespace {

// Accepts "5", "5.", ".5" and "1e-3"; refuses "", "." and "1e", since a digit is required in the
// number and in an exponent.
constexpr const char* DecimalPattern = R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)";

// `names` as a sentence's list: "a, b or c".
std::string Alternatives(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

CLI::Validator Number(const NumberRule& rule) {
    // The rule is captured by value, because the validator outlives the temporary that callers
    // pass in.
    return CLI::Validator(
        [rule](std::string& text) -> std::string {
            static const std::regex decimal(DecimalPattern);
            static const std::regex integer(R"([+-]?[0-9]+)");
            // The spelling is matched first because strtod alone would also take "0x10", "inf" and
            // leading blanks.
            bool fits = std::regex_match(text, rule.whole ? integer : decimal);
            if (fits) {
                const double value = std::strtod(text.c_str(), nullptr);
                // A number too large for a double, such as "1e999", comes back from strtod as
                // infinity and is refused here.
                fits = std::isfinite(value) && value <= rule.high &&
                       (rule.lowIncluded ? value >= rule.low : value > rule.low);
            }
            return fits ? std::string() : fmt::format("needs {}, not '{}'", rule.needs, text);
        },
        "", rule.needs);
}

CLI::Validator FloatSeconds() {
    // The float limit refuses "1e39", which a double holds but a float does not.
    return Number({.low = 0, .high = std::numeric_limits<float>::max(), .needs = "a number of seconds"});
}

CLI::Validator DoubleSeconds() {
    return Number({.low = 0, .high = std::numeric_limits<double>::max(), .needs = "a number of seconds"});
}

CLI::Validator Chance() { return Number({.low = 0, .high = 1, .needs = "a chance from 0 to 1"}); }

CLI::Validator WholeNumber(int low, int high) {
    return Number({.low = static_cast<double>(low),
                   .high = static_cast<double>(high),
                   .whole = true,
                   .needs = fmt::format("a whole number from {} to {}", low, high)});
}

CLI::Validator OneOf(const std::vector<std::string>& names) {
    return CLI::Validator(
        [names](std::string& text) -> std::string {
            if (std::find(names.begin(), names.end(), text) != names.end()) return {};
            return fmt::format("needs {}, not '{}'", Alternatives(names), text);
        },
        "", "one of");
}

std::optional<std::array<float, 4>> AreaFromText(const std::string& text) {
    static const std::regex decimal(DecimalPattern);
    std::array<float, 4> area{};
    size_t start = 0;
    for (size_t i = 0; i < area.size(); ++i) {
        const size_t comma = text.find(',', start);
        // A comma must follow each of the first three parts and must not follow the fourth.
        // "1,2,3" fails at the third part, which has no comma, and "1,2,3,4,5" at the fourth,
        // which has one.
        if ((comma == std::string::npos) != (i + 1 == area.size())) return std::nullopt;
        // For the last part `comma` is npos, and substr cuts the huge count down to the end of the
        // text.
        const std::string part = text.substr(start, comma - start);
        if (!std::regex_match(part, decimal)) return std::nullopt;
        const double value = std::strtod(part.c_str(), nullptr);
        if (!(value >= 0 && value <= std::numeric_limits<float>::max())) return std::nullopt;
        area[i] = static_cast<float>(value);
        start = comma + 1;
    }
    // Tested after the narrowing to float, so a width of "1e-50", which becomes 0, is refused too.
    if (area[2] <= 0 || area[3] <= 0) return std::nullopt;
    return area;
}

CLI::Validator Area() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The parsed area is dropped here; the option's callback parses the text again to
            // store it.
            if (AreaFromText(text)) return {};
            return fmt::format("needs x,y,width,height in pixels (width and height above 0), not '{}'", text);
        },
        "", "area");
}

}  // namespace App
