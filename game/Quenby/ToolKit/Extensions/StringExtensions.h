#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quenby::ToolKit {

// Text conversions: words and case styles, digests, paths, and lenient parsing.
struct StringExtensions {
    StringExtensions() = delete;

    // The words of an identifier: a run of capitals before a capitalised word or the end, a
    // capital with small letters and trailing digits, a lone capital, a run of digits.
    static std::vector<std::string> ToWords(std::string_view name);
    static std::string ToSnakeCase(std::string_view name);       // XMLParserError -> xml_parser_error
    static std::string ToPascalCase(std::string_view name);      // my var name2 -> MyVarName2
    static std::string ToSpacedCase(std::string_view name);      // XMLParserError -> XML Parser Error
    static std::string ToSpacedDashCase(std::string_view name);  // some-text here -> Some-text Here
    // The first character (of any script) upper-cased, the rest unchanged.
    static std::string ToTitleCase(std::string_view word);

    // Digests of the text as ASCII (a character outside it counts as '?'), in upper-case
    // hexadecimal: 32 characters for MD5, 40 for SHA-1, 64 for SHA-256.
    static std::string ToMD5Hash(std::string_view input);
    static std::string ToSHA256Hash(std::string_view input);
    static std::string ToHash(std::string_view input);  // SHA-1
    // Any digest OpenSSL knows by name ("SHA512", "SHA3-256", ...); NotSupportedError otherwise.
    static std::string ToHash(std::string_view input, std::string_view algorithm);

    // "major.minor.patch": each missing or non-numeric part reads as 0.
    static void ToVersion(std::string_view version, int& major, int& minor, int& patch);

    // Paths relative to the project folder, the parent of the data folder:
    // ToRelativePath("/p/resources/UI/a.png", "/p/resources") is "resources/UI/a.png", and
    // ToAbsolutePath turns that back. ArgumentError for a path outside the data folder.
    static std::string ToRelativePath(const std::filesystem::path& absolutePath,
                                      const std::filesystem::path& dataFolder);
    static std::string ToAbsolutePath(std::string_view relativePath, const std::filesystem::path& dataFolder);
    // The path without its last part (either separator); a leading root is kept.
    static std::string ToFolderPath(std::string_view path);

    static std::string RemoveDigits(std::string_view input);
    // "true" or "false" in any letter case with blanks around; otherwise defaultValue.
    static bool ConvertToBool(std::string_view input, bool defaultValue);
    static std::string RemoveSpacesAndDots(std::string_view str);
    // A decimal integer in range, with an optional sign and blanks around; otherwise defaultValue.
    static int ConvertToInt(std::string_view input, int defaultValue);
    // The same reading; false, with `value` untouched, for a text that is not such an integer.
    static bool TryConvertToInt(std::string_view input, int& value);
};

}  // namespace Quenby::ToolKit
