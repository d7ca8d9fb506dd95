/*
 * Checks the string helpers: splitting names into words and rejoining them in several styles,
 * digests, lenient parsing, version parts, paths and character removal. The case styles are tested
 * from one table, so that a row shows one word list beside the texts built from it. Texts outside
 * ASCII are written as UTF-8 bytes, since several rules turn on how such characters are counted.
 * Most tests are tables of inputs with their results, and failures print the input or digest
 * concerned.
 */
#include "engine/core/Errors.h"
#include "game/Quenby/ToolKit/Extensions/StringExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quenby::ToolKit {
namespace {

using Words = std::vector<std::string>;

TEST(StringExtensionsTest, CaseStylesSplitAwkwardNamesIntoWords) {
    // One row holds a name, its words and the three joined forms, so a change in splitting shows
    // up in the columns together.
    struct Case {
        const char* name;
        Words words;
        const char* snake;
        const char* pascal;
        const char* spaced;
    };
    // A run of capitals gives its last letter to a following lower-case word, so XMLParser splits
    // before the P. Digits stay with the word before them, as in Level10, but leading digits form
    // a word of their own, so 2D becomes 2_d. Pascal and spaced forms raise the first letter and
    // leave the others, which keeps XML in capitals.
    for (const Case& c : {
             Case{"XMLParserError",
                  {"XML", "Parser", "Error"},
                  "xml_parser_error",
                  "XMLParserError",
                  "XML Parser Error"},
             Case{"myVarName2", {"my", "Var", "Name2"}, "my_var_name2", "MyVarName2", "My Var Name2"},
             Case{"HTTPServer2Go", {"HTTP", "Server2", "Go"}, "http_server2_go", "HTTPServer2Go", "HTTP Server2 Go"},
             Case{"Level10Boss", {"Level10", "Boss"}, "level10_boss", "Level10Boss", "Level10 Boss"},
             Case{"snake_case_name", {"snake", "case", "name"}, "snake_case_name", "SnakeCaseName", "Snake Case Name"},
             Case{"ID", {"ID"}, "id", "ID", "ID"},
             Case{"A", {"A"}, "a", "A", "A"},
             Case{"2D", {"2", "D"}, "2_d", "2D", "2 D"},
             Case{"", {}, "", "", ""},
         }) {
        EXPECT_EQ(StringExtensions::ToWords(c.name), c.words) << c.name;
        EXPECT_EQ(StringExtensions::ToSnakeCase(c.name), c.snake) << c.name;
        EXPECT_EQ(StringExtensions::ToPascalCase(c.name), c.pascal) << c.name;
        EXPECT_EQ(StringExtensions::ToSpacedCase(c.name), c.spaced) << c.name;
    }
}

// Only ASCII letters make words, but a letter of any script is a word character to the
// pattern's word boundary: a run of capitals right before one is no word of its own.
TEST(StringExtensionsTest, LettersOutsideAsciiMakeNoWordsAndAreNoWordBoundary) {
    struct Case {
        const char* name;
        Words words;
    };
    // The literal is cut after \x9C because a hex escape takes in as many hex digits as follow,
    // and the b and e of "ber" are hex digits. In HTTPÜber the run HTTP meets no boundary, so each
    // capital becomes a word by itself.
    for (const Case& c : {Case{"HTTP\xC3\x9C"
                               "ber",
                               {"H", "T", "T", "P", "ber"}},  // HTTPÜber
                          Case{"AB\xD0\x96", {"A", "B"}},     // ABЖ
                          Case{"AB\xE2\x86\x92"
                               "Go",
                               {"AB", "Go"}},                   // AB→Go: an arrow is no letter
                          Case{"na\xC3\xAFve", {"na", "ve"}}})  // naïve
        EXPECT_EQ(StringExtensions::ToWords(c.name), c.words) << c.name;
    // The first character is raised as a whole, not as a byte: C3 A9 becomes C3 89.
    EXPECT_EQ(StringExtensions::ToTitleCase("\xC3\xA9lan"), "\xC3\x89lan");  // élan: Élan
    EXPECT_EQ(StringExtensions::ToTitleCase("\xFF"
                                            "x"),
              "\xFF"
              "x");  // not UTF-8: left alone
}

TEST(StringExtensionsTest, SpacedDashCaseKeepsHyphenatedPartsTogether) {
    // The dash form splits at the blank but not at the hyphen, so the t of "text" stays small. The
    // spaced form splits at both.
    EXPECT_EQ(StringExtensions::ToSpacedDashCase("some-text here"), "Some-text Here");
    EXPECT_EQ(StringExtensions::ToSpacedCase("some-text here"), "Some Text Here");
    EXPECT_EQ(StringExtensions::ToTitleCase("word"), "Word");
    EXPECT_EQ(StringExtensions::ToTitleCase(""), "");
}

TEST(StringExtensionsTest, DigestsAreUpperCaseHexOfTheAsciiText) {
    struct Case {
        // The pointer type takes one argument, so for ToHash it picks the overload without an
        // algorithm name.
        std::string (*hash)(std::string_view);
        size_t length;
        const char* ofAbc;
    };
    // Lengths are two hex digits for each byte: 16 bytes for MD5, 20 for SHA-1 and 32 for SHA-256.
    for (const Case& c : {Case{&StringExtensions::ToMD5Hash, 32, "900150983CD24FB0D6963F7D28E17F72"},
                          Case{&StringExtensions::ToHash, 40, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
                          Case{&StringExtensions::ToSHA256Hash, 64,
                               "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"}}) {
        EXPECT_EQ(c.hash("abc"), c.ofAbc);
        // For these texts just the shape of the digest is checked, including that an empty text
        // gives a full-length one.
        for (const char* text : {"", "a longer text with blanks", "\xC3\xA9t\xC3\xA9"}) {
            const std::string digest = c.hash(text);
            EXPECT_EQ(digest.size(), c.length) << text;
            EXPECT_TRUE(std::ranges::all_of(digest, [](char ch) {
                return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F');
            })) << digest;
        }
        // The text is five bytes of UTF-8 but three characters, so it hashes like the three bytes
        // "?t?". Two different texts can therefore share a digest.
        EXPECT_EQ(c.hash("\xC3\xA9t\xC3\xA9"), c.hash("?t?")) << "a character outside ASCII counts as '?'";
        // Four UTF-8 bytes become a single '?', not the two that counting UTF-16 units would give.
        EXPECT_EQ(c.hash("\xF0\x9F\x98\x80!"), c.hash("?!")) << "a character above U+FFFF is one character too";
    }
    // Without a name the algorithm is SHA1. An unknown name throws instead of falling back to it.
    EXPECT_EQ(StringExtensions::ToHash("abc", "SHA1"), StringExtensions::ToHash("abc"));
    EXPECT_EQ(StringExtensions::ToHash("abc", "SHA512").size(), 128u);
    EXPECT_THROW(StringExtensions::ToHash("abc", "NOPE"), Engine::NotSupportedError);
}

TEST(StringExtensionsTest, LenientParsersTakeBlanksAndRefuseTheRest) {
    // A refused text gives the default, which each row sets against what a wrong reading
    // would give.
    struct BoolCase {
        const char* text;
        bool defaultValue;
        bool expected;
    };
    // "no" and "0" have the default true, so reading them as false would fail the row; "yes" and
    // "1" have false for the opposite reason.
    for (const BoolCase& c : {BoolCase{"true", false, true}, BoolCase{" TRUE\t", false, true},
                              BoolCase{"False", true, false}, BoolCase{"false ", true, false},
                              BoolCase{"yes", false, false}, BoolCase{"1", false, false}, BoolCase{"", false, false},
                              BoolCase{"tru e", false, false}, BoolCase{"no", true, true}, BoolCase{"0", true, true}}) {
        EXPECT_EQ(StringExtensions::ConvertToBool(c.text, c.defaultValue), c.expected) << '"' << c.text << '"';
    }

    struct IntCase {
        const char* text;
        int expected;
    };
    // The whole text must be one decimal number once the outer blanks are gone, so "4x" is refused
    // and not read as 4. 2147483648 is one past the largest int and gives the default -1, with no
    // wrapping.
    for (const IntCase& c :
         {IntCase{"42", 42}, IntCase{" 42 ", 42}, IntCase{"+7", 7}, IntCase{"-3", -3}, IntCase{"4x", -1},
          IntCase{"", -1}, IntCase{"  ", -1}, IntCase{"2147483647", 2147483647}, IntCase{"2147483648", -1},
          IntCase{"+-1", -1}, IntCase{"1e3", -1}, IntCase{"1 2", -1}, IntCase{"0x10", -1}})
        EXPECT_EQ(StringExtensions::ConvertToInt(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST(StringExtensionsTest, VersionsReadMissingOrBadPartsAsZero) {
    struct Case {
        const char* text;
        int major, minor, patch;
    };
    // A bad part becomes zero without spoiling the parts after it: "1.x.3" still has patch 3. A
    // fourth part is ignored.
    for (const Case& c : {Case{"1.2.3", 1, 2, 3}, Case{"4.5", 4, 5, 0}, Case{"1.x.3", 1, 0, 3}, Case{"", 0, 0, 0},
                          Case{"7.8.9.10", 7, 8, 9}}) {
        // Starting at -1 shows that the three outputs are written even for an empty text.
        int major = -1, minor = -1, patch = -1;
        StringExtensions::ToVersion(c.text, major, minor, patch);
        EXPECT_EQ(std::tie(major, minor, patch), std::tie(c.major, c.minor, c.patch)) << c.text;
    }
}

TEST(StringExtensionsTest, PathsRelativeToTheProjectFolder) {
    // The result begins with the project folder's own name, and a slash at the end of the folder
    // makes no difference.
    EXPECT_EQ(StringExtensions::ToRelativePath("/p/resources/UI/a.png", "/p/resources"), "resources/UI/a.png");
    EXPECT_EQ(StringExtensions::ToRelativePath("/p/resources/UI/a.png", "/p/resources/"), "resources/UI/a.png");
    EXPECT_THROW(StringExtensions::ToRelativePath("/elsewhere/a.png", "/p/resources"), Engine::ArgumentError);
    // The folder must match up to a separator: "resources2" begins with the same letters but is
    // another folder.
    EXPECT_THROW(StringExtensions::ToRelativePath("/p/resources2/a.png", "/p/resources"), Engine::ArgumentError);
    EXPECT_EQ(StringExtensions::ToAbsolutePath("resources/UI\\a.png", "/p/resources"), "/p/resources/UI/a.png");
    // Going to a relative path and back with the same folder gives the starting path.
    EXPECT_EQ(StringExtensions::ToAbsolutePath(StringExtensions::ToRelativePath("/p/resources/x/y", "/p/resources"),
                                               "/p/resources"),
              "/p/resources/x/y");

    struct Case {
        const char* path;
        const char* folder;
    };
    // The cut is at the last separator, slash or backslash, which itself is dropped. A path with
    // none has an empty folder.
    for (const Case& c : {Case{"a/b\\c.txt", "a/b"}, Case{"/abs/x/f", "/abs/x"}, Case{"file", ""}, Case{"", ""}})
        EXPECT_EQ(StringExtensions::ToFolderPath(c.path), c.folder) << c.path;
}

TEST(StringExtensionsTest, RemovalsTakeOutOnlyTheirCharacters) {
    // The dot of "2.5" and the blank stay.
    EXPECT_EQ(StringExtensions::RemoveDigits("Level10 v2.5"), "Level v.");
    EXPECT_EQ(StringExtensions::RemoveSpacesAndDots(" 1.2 . 3 "), "123");
}

}  // namespace
}  // namespace Quenby::ToolKit
