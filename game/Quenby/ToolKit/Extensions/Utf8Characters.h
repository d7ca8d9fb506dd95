#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Quenby::ToolKit::Utf8Characters {

// One character of UTF-8 text: its code point and how many bytes it takes. A byte that
// starts no well-formed character is a character of its own (U+FFFD), so that text that
// is not UTF-8 still reads one step at a time.
struct Character {
    char32_t codePoint = 0;
    std::size_t length = 1;  // bytes
};
Character At(std::string_view text, std::size_t at);

// A letter or digit of any script, or '_': what a regular expression's \w matches.
bool IsWordCharacter(char32_t codePoint);
// The upper-case form where the character has one; otherwise the character.
char32_t ToUpper(char32_t codePoint);
void Append(std::string& text, char32_t codePoint);

}  // namespace Quenby::ToolKit::Utf8Characters
