/*
 * Splits separated text into strings, and converts those parts to integers; an absent source stays
 * absent through both.
 */
#include "game/Quenby/ToolKit/Extensions/DataExtensions.h"

#include "engine/core/Errors.h"
#include "game/Quenby/ToolKit/Extensions/StringExtensions.h"

namespace Quenby::ToolKit {

std::optional<std::vector<std::string>> DataExtensions::ToStringList(const std::optional<std::string>& source,
                                                                     std::string_view separator) {
    if (!source) return std::nullopt;
    std::vector<std::string> parts;
    // An empty separator would be found at start each time without moving it, so the loop below
    // would never end; the whole text becomes the single part.
    if (separator.empty()) {
        parts.push_back(*source);
        return parts;
    }
    size_t start = 0;
    for (size_t at = source->find(separator); at != std::string::npos; at = source->find(separator, start)) {
        parts.push_back(source->substr(start, at - start));
        start = at + separator.size();
    }
    // The tail is added even when empty: "a,,b," split at "," gives "a", "", "b", "", and an empty
    // text gives one empty part.
    parts.push_back(source->substr(start));
    return parts;
}

std::optional<std::vector<int>> DataExtensions::ToIntList(const std::optional<std::string>& source,
                                                          std::string_view separator) {
    const auto texts = ToStringList(source, separator);
    if (!texts) return std::nullopt;
    std::vector<int> numbers;
    for (const std::string& text : *texts) {
        int value = 0;
        // One bad part fails the whole call, so no partial list is returned.
        if (!StringExtensions::TryConvertToInt(text, value))
            throw Engine::ArgumentError(fmt::format("'{}' is not an integer", text), "source");
        numbers.push_back(value);
    }
    return numbers;
}

}  // namespace Quenby::ToolKit
