/*
 * Decodes and encodes UTF-8 one character at a time and classifies or upper-cases code points.
 * ASCII is handled by plain comparisons; everything above it goes through one shared C library
 * locale, created on first use.
 */
#include "game/Quenby/ToolKit/Extensions/Utf8Characters.h"

#include <locale.h>
#include <wctype.h>

namespace Quenby::ToolKit::Utf8Characters {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The C library's Unicode character classes, whatever locale the program runs in; null
// where the C library has none, and then only ASCII is classified.
locale_t UnicodeClasses() {
    // Created once and kept for the life of the program; the program's own locale is not changed.
    static const locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return classes;
}

}  // namespace

Character At(std::string_view text, std::size_t at) {
    // The caller must pass an index inside the text; it is not checked here.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0, least = 0;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the malformed case.
    // `least` is the smallest value that needs this many bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return {Replacement, 1};
    }
    if (at + length > text.size()) return {Replacement, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!Continues(byte)) return {Replacement, 1};
        // Each further byte adds six bits: for 0xC3 0xA9 the value goes from 3 to 3 * 64 + 0x29 =
        // 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {Replacement, 1};
    return {value, length};
}

bool IsWordCharacter(char32_t codePoint) {
    if (codePoint < 0x80)
        return (codePoint >= '0' && codePoint <= '9') || (codePoint >= 'A' && codePoint <= 'Z') ||
               (codePoint >= 'a' && codePoint <= 'z') || codePoint == '_';
    const locale_t classes = UnicodeClasses();
    // U+FFFD also stands for malformed bytes, so it is ruled out before the library is asked.
    return classes && codePoint != Replacement && iswalnum_l(static_cast<wint_t>(codePoint), classes);
}

char32_t ToUpper(char32_t codePoint) {
    if (codePoint < 0x80) return codePoint >= 'a' && codePoint <= 'z' ? codePoint - ('a' - 'A') : codePoint;
    const locale_t classes = UnicodeClasses();
    return classes ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(codePoint), classes)) : codePoint;
}

void Append(std::string& text, char32_t codePoint) {
    auto put = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        // The reverse of At: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace Quenby::ToolKit::Utf8Characters
