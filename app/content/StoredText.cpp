/*
 * Keeps strings of any bytes in JSON, which holds only UTF-8: IsUtf8 decides which of two keys
 * PutText writes, and GetText tries the same two in turn.
 */
#include "app/content/StoredText.h"

#include "engine/core/Base64.h"

#include <span>

namespace App::Content {

bool IsUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        unsigned min = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // `min` is the smallest code point that needs this length: C0 80 decodes to 0, below 0x80,
        // and is refused.
        if ((lead & 0xe0) == 0xc0) length = 2, min = 0x80;
        else if ((lead & 0xf0) == 0xe0) length = 3, min = 0x800;
        else if ((lead & 0xf8) == 0xf0) length = 4, min = 0x10000;
        else return false;
        if (i + length > size) return false;
        // The shift leaves the lead byte's payload bits: for E2 82 AC the mask is 0x0f, and the
        // code grows from 0x2 to 0x82 to 0x20AC.
        unsigned code = lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (code < min || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
        i += length;
    }
    return true;
}

void PutText(nlohmann::json& object, const std::string& key, const std::string& value) {
    if (IsUtf8(value)) {
        object[key] = value;
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.data());
    object[key + "Base64"] = Engine::Base64::Encode(std::span(bytes, value.size()));
}

std::string GetText(const nlohmann::json& object, const std::string& key) {
    if (!object.is_object()) return {};
    // The plain key wins when both are present; a value there that is not a string falls through
    // to the Base64 key.
    if (const auto it = object.find(key); it != object.end() && it->is_string()) return it->get<std::string>();
    const auto it = object.find(key + "Base64");
    if (it == object.end() || !it->is_string()) return {};
    try {
        // A failed decode reads as empty, just like an absent field.
        const std::vector<std::uint8_t> bytes = Engine::Base64::Decode(it->get<std::string>());
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace App::Content
