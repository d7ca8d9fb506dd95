/*
 * Reads points and colours out of template fields. A missing key gives the caller's fallback,
 * while a key that is present but malformed is reported through Fail under its own name, so a bad
 * value is not mistaken for an absent one.
 */
#include "engine/ui/UIFields.h"

#include <cstdlib>

namespace Engine::UIFields {

Vec2 ReadVec2(const TemplateFields& fields, const char* key, Vec2 fallback) {
    if (!fields.Has(key)) return fallback;
    const DataValue value = fields.Field(key);
    if (!value.Json().is_array() || value.Size() != 2) fields.Fail(key, "expected [x, y]");
    const auto xy = value.As<std::vector<float>>();
    return {xy[0], xy[1]};
}

Color ReadColor(const TemplateFields& fields, const char* key, Color fallback) {
    if (!fields.Has(key)) return fallback;
    const DataValue value = fields.Field(key);
    if (value.Json().is_string()) {
        const std::string text = value.As<std::string>();
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        char* end = nullptr;
        const unsigned long bits = shapeOk ? std::strtoul(text.c_str() + 1, &end, 16) : 0;
        // The shape is tested first because end is still null when nothing was parsed. strtoul
        // stops at the first character that is no hex digit, so "#12G456" leaves end on the G and
        // fails.
        if (!shapeOk || *end != '\0') fields.Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Six digits get an opaque alpha byte appended: "#FF8000" becomes 0xFF8000FF.
        return Color::FromHex(text.size() == 7 ? static_cast<std::uint32_t>(bits << 8 | 0xff)
                                               : static_cast<std::uint32_t>(bits));
    }
    if (value.Json().is_array() && (value.Size() == 3 || value.Size() == 4)) {
        // Alpha starts at 1, so an array of three channels gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.Size(); ++i) {
            if (!value[i].Json().is_number()) fields.Fail(key, "colour channels are numbers from 0 to 1");
            c[i] = value[i].As<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    fields.Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

}  // namespace Engine::UIFields
