/*
 * Reads vectors and colours from template JSON for the Load methods of UI components. A missing
 * key gives the caller's fallback, while a key with a malformed value goes to fields.Fail, so a
 * mistake in a template is not hidden by the fallback.
 */
#include "engine/ui/UIFields.h"

#include <cstdlib>

namespace Engine::UIFields {

Vec2 ReadVec2(const TemplateFields& fields, const char* key, Vec2 fallback) {
    if (!fields.Has(key)) return fallback;
    const auto& value = fields.Json().at(key);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        fields.Fail(key, "expected [x, y]");
    return {value[0].get<float>(), value[1].get<float>()};
}

Color ReadColor(const TemplateFields& fields, const char* key, Color fallback) {
    if (!fields.Has(key)) return fallback;
    const auto& value = fields.Json().at(key);
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        char* end = nullptr;
        const unsigned long bits = shapeOk ? std::strtoul(text.c_str() + 1, &end, 16) : 0;
        // The shape is tested first because end stays null unless strtoul ran. A stop before the
        // terminator means a character that is no hex digit, as in "#12G456".
        if (!shapeOk || *end != '\0') fields.Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Six digits get an opaque alpha appended: "#FF8000" becomes 0xFF8000FF.
        return Color::FromHex(text.size() == 7 ? static_cast<std::uint32_t>(bits << 8 | 0xff) : static_cast<std::uint32_t>(bits));
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // The fourth channel starts at 1, so [r, g, b] is opaque.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) fields.Fail(key, "colour channels are numbers from 0 to 1");
            c[i] = value[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    fields.Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

}  // namespace Engine::UIFields
