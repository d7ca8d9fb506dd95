/*
 * Turns identifiers into words and other case styles, hashes text, takes paths apart and puts them
 * together, and parses numbers, flags and versions leniently. The case styles share one route:
 * WordScanner cuts the text, the words are recased where the style asks for it, and Join puts them
 * together. Digests pass through ToAscii first, and the path functions work on the text alone,
 * without touching the disk.
 */
#include "game/Quenby/ToolKit/Extensions/StringExtensions.h"

#include "engine/core/Digest.h"
#include "engine/core/Errors.h"
#include "game/Quenby/ToolKit/Extensions/Utf8Characters.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Quenby::ToolKit {
namespace {

// The word pattern
//   [A-Z]{2,}(?=[A-Z][a-z]+[0-9]*|\b)|[A-Z]?[a-z]+[0-9]*|[A-Z]|[0-9]+
// matched left to right, written out by hand: std::regex mishandles \b inside a lookahead.
// `extra` holds characters that count as capitals, small letters and digits alike (the
// dash variant passes ",-").
class WordScanner {
public:
    WordScanner(std::string_view text, std::string_view extra) : _text(text), _extra(extra) {}

    std::vector<std::string> Words() const {
        std::vector<std::string> words;
        for (size_t i = 0; i < _text.size();) {
            // A length of 0 means no word starts here; stepping on by one byte drops separators
            // and non-ASCII letters and keeps the loop moving.
            const size_t length = MatchAt(i);
            if (length == 0) {
                ++i;
                continue;
            }
            words.emplace_back(_text.substr(i, length));
            i += length;
        }
        return words;
    }

private:
    // An index past the end answers false in these tests, so MatchAt may look ahead and Run stops
    // at the end of the text.
    bool Extra(size_t i) const { return i < _text.size() && _extra.find(_text[i]) != std::string_view::npos; }
    bool Upper(size_t i) const { return i < _text.size() && ((_text[i] >= 'A' && _text[i] <= 'Z') || Extra(i)); }
    bool Lower(size_t i) const { return i < _text.size() && ((_text[i] >= 'a' && _text[i] <= 'z') || Extra(i)); }
    bool Digit(size_t i) const { return i < _text.size() && ((_text[i] >= '0' && _text[i] <= '9') || Extra(i)); }
    // A letter of any script counts, as for \b, although only ASCII letters make words.
    bool WordChar(size_t i) const {
        return i < _text.size() && Utf8Characters::IsWordCharacter(Utf8Characters::At(_text, i).codePoint);
    }
    // True when exactly one side of position i is a word character; the outside of the text counts
    // as non-word. MatchAt asks only right after a capital or an extra, so i - 1 is the start of a
    // one-byte character.
    bool Boundary(size_t i) const { return (i > 0 && WordChar(i - 1)) != WordChar(i); }
    size_t Run(size_t i, bool (WordScanner::*isIn)(size_t) const) const {
        size_t n = 0;
        while ((this->*isIn)(i + n)) ++n;
        return n;
    }

    size_t MatchAt(size_t i) const {
        // A run of capitals before a capitalised word or a word boundary (greedy, backing off).
        for (size_t k = Run(i, &WordScanner::Upper); k >= 2; --k) {
            // For "XMLParserError" the run is 4 (XMLP). At k = 4 the next letters are "ar", which
            // fit neither case; at k = 3 they are "Pa", so the word is "XML" and the P is left to
            // start "Parser".
            const size_t after = i + k;
            if ((Upper(after) && Lower(after + 1)) || Boundary(after)) return k;
        }
        // An optional capital, small letters, trailing digits.
        for (size_t capital : {size_t{1}, size_t{0}}) {
            // The pass without the capital serves words that start small, and a lone extra such as
            // "-", which fails as a capital but matches as a small letter.
            if (capital && !Upper(i)) continue;
            const size_t small = Run(i + capital, &WordScanner::Lower);
            if (small == 0) continue;
            return capital + small + Run(i + capital + small, &WordScanner::Digit);
        }
        // Takes capitals the rules above refuse: in "AB1" the digit is a word character, so no
        // boundary follows the B, and the words are "A", "B" and "1".
        if (Upper(i)) return 1;
        return Run(i, &WordScanner::Digit);
    }

    std::string_view _text;
    std::string_view _extra;
};

std::string Join(const std::vector<std::string>& words, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) text += separator;
        text += words[i];
    }
    return text;
}

std::vector<std::string> TitleCased(std::vector<std::string> words) {
    for (auto& word : words) word = StringExtensions::ToTitleCase(word);
    return words;
}

// One '?' per character outside ASCII (and per byte that starts no character).
std::string ToAscii(std::string_view utf8) {
    std::string ascii;
    ascii.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Characters::Character character = Utf8Characters::At(utf8, i);
        ascii.push_back(character.codePoint < 0x80 ? static_cast<char>(character.codePoint) : '?');
        i += character.length;
    }
    return ascii;
}

std::string HexDigest(std::string_view input, std::string_view algorithm) {
    return Engine::ToHexUpper(Engine::Digest::Of(algorithm, ToAscii(input)));
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Empty parts are kept: "/a//b" gives "", "a", "", "b", and an empty path gives one empty part.
// The result is never empty, which the pop_back in ToFolderPath relies on.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            parts.push_back(std::move(part));
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(std::move(part));
    return parts;
}

// Empty parts are skipped because appending one would leave a trailing separator on the path.
std::filesystem::path JoinParts(std::filesystem::path base, const std::vector<std::string>& parts) {
    for (const auto& part : parts)
        if (!part.empty()) base /= part;
    return base;
}

}  // namespace

std::vector<std::string> StringExtensions::ToWords(std::string_view name) { return WordScanner(name, "").Words(); }

std::string StringExtensions::ToSnakeCase(std::string_view name) {
    std::string text = Join(ToWords(name), "_");
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string StringExtensions::ToPascalCase(std::string_view name) { return Join(TitleCased(ToWords(name)), ""); }

std::string StringExtensions::ToSpacedCase(std::string_view name) { return Join(TitleCased(ToWords(name)), " "); }

std::string StringExtensions::ToSpacedDashCase(std::string_view name) {
    return Join(TitleCased(WordScanner(name, ",-").Words()), " ");
}

std::string StringExtensions::ToTitleCase(std::string_view word) {
    if (word.empty()) return {};
    const Utf8Characters::Character first = Utf8Characters::At(word, 0);
    std::string text;
    // The length tells a malformed byte from a real U+FFFD in the text, which takes three bytes
    // and goes through the other branch.
    if (first.codePoint == 0xFFFD && first.length == 1) text.push_back(word[0]);  // not a character: left as it is
    else Utf8Characters::Append(text, Utf8Characters::ToUpper(first.codePoint));
    // Cut by the original character's length, since its upper-case form may take a different
    // number of bytes.
    text.append(word.substr(first.length));
    return text;
}

std::string StringExtensions::ToMD5Hash(std::string_view input) { return HexDigest(input, "MD5"); }
std::string StringExtensions::ToSHA256Hash(std::string_view input) { return HexDigest(input, "SHA256"); }
std::string StringExtensions::ToHash(std::string_view input) { return HexDigest(input, "SHA1"); }
std::string StringExtensions::ToHash(std::string_view input, std::string_view algorithm) {
    return HexDigest(input, algorithm);
}

void StringExtensions::ToVersion(std::string_view version, int& major, int& minor, int& patch) {
    const std::vector<std::string> parts = [&] {
        std::vector<std::string> split;
        std::string part;
        for (char c : version) {
            if (c == '.') {
                split.push_back(std::move(part));
                part.clear();
            } else {
                part.push_back(c);
            }
        }
        split.push_back(std::move(part));
        return split;
    }();
    int* targets[] = {&major, &minor, &patch};
    // "1.2" gives 1, 2, 0 and "1.x.3" gives 1, 0, 3; parts after the third are ignored.
    for (size_t i = 0; i < 3; ++i) *targets[i] = i < parts.size() ? ConvertToInt(parts[i], 0) : 0;
}

std::string StringExtensions::ToRelativePath(const std::filesystem::path& absolutePath,
                                             const std::filesystem::path& dataFolder) {
    const std::filesystem::path folder = dataFolder.lexically_normal();
    // Normalising first resolves "." and ".." by text alone; links are not followed and the paths
    // need not exist.
    const std::filesystem::path relative = absolutePath.lexically_normal().lexically_relative(folder);
    // The result is empty when no relation exists, as between an absolute and a relative path.
    // Comparing the whole first element lets a name such as "..a" pass.
    if (relative.empty() || *relative.begin() == "..")
        throw Engine::ArgumentError(
            fmt::format("'{}' is not inside the data folder '{}'", absolutePath.string(), dataFolder.string()),
            "absolutePath");
    // With a trailing separator, "/p/resources/" has no filename; its parent_path is
    // "/p/resources", whose filename is the name needed.
    const std::filesystem::path folderName =
        folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    return (folderName / relative).generic_string();
}

std::string StringExtensions::ToAbsolutePath(std::string_view relativePath, const std::filesystem::path& dataFolder) {
    std::filesystem::path folder = dataFolder.lexically_normal();
    // Drops a trailing separator; otherwise parent_path below would only remove that, and the
    // folder name that starts relativePath would appear twice.
    if (!folder.has_filename()) folder = folder.parent_path();
    return JoinParts(folder.parent_path(), SplitPath(relativePath)).string();
}

std::string StringExtensions::ToFolderPath(std::string_view path) {
    std::vector<std::string> parts = SplitPath(path);
    parts.pop_back();
    // JoinParts drops the empty part that a leading separator makes, so the root is read from the
    // path itself. "/a/b.png" gives "/a", and "a/b/" gives "a/b".
    const bool rooted = !path.empty() && (path.front() == '/' || path.front() == '\\');
    return JoinParts(rooted ? std::filesystem::path("/") : std::filesystem::path(), parts).string();
}

std::string StringExtensions::RemoveDigits(std::string_view input) {
    std::string text;
    std::ranges::copy_if(input, std::back_inserter(text), [](char c) { return c < '0' || c > '9'; });
    return text;
}

bool StringExtensions::ConvertToBool(std::string_view input, bool defaultValue) {
    std::string text(Trim(input));
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true") return true;
    if (text == "false") return false;
    return defaultValue;
}

std::string StringExtensions::RemoveSpacesAndDots(std::string_view str) {
    std::string text;
    std::ranges::copy_if(str, std::back_inserter(text), [](char c) { return c != ' ' && c != '.'; });
    return text;
}

bool StringExtensions::TryConvertToInt(std::string_view input, int& value) {
    std::string_view text = Trim(input);
    const bool signed_ = !text.empty() && text.front() == '+';
    if (signed_) text.remove_prefix(1);
    // std::from_chars takes '-' but not '+', so the plus is stripped above; without this test
    // "+-5" would then read as -5.
    if (text.empty() || (signed_ && (text.front() == '+' || text.front() == '-'))) return false;
    int read = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
    // "12x" stops before the end and a number too large for int sets ec. Both fail before value is
    // written.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = read;
    return true;
}

int StringExtensions::ConvertToInt(std::string_view input, int defaultValue) {
    int value = defaultValue;
    // The result can be ignored: on failure value still holds defaultValue.
    TryConvertToInt(input, value);
    return value;
}

}  // namespace Quenby::ToolKit
