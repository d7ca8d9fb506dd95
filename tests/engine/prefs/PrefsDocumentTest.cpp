/*
 * Checks that preferences survive being written and read back, and that values which cannot be
 * read are reported by their place. Parse works in two ways, chosen by its last argument: without
 * a list it throws Engine::DataError for a bad value, and with one it adds the bad key to the list
 * and carries on. Error messages are compared whole, so the file name, the path and the wording
 * are all fixed here.
 */
#include "engine/prefs/PrefsDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(PrefsDocument, ReadsWhatItWrites) {
    Engine::PrefsDocument document;
    document.ints = {{"CurrentLevel", 3}, {"Coins", -2}};
    // 0.3f has no exact binary form, so the exact comparison below holds only if Serialize writes
    // enough digits to give the same float back.
    document.floats = {{"Volume", 0.3f}};
    auto back = Engine::PrefsDocument::Parse(document.Serialize(), "prefs.json");
    EXPECT_EQ(back.ints, document.ints);
    EXPECT_EQ(back.floats, document.floats);
}

TEST(PrefsDocument, MissingSectionsAreEmptyAndWholeNumbersServeAsFloats) {
    auto document = Engine::PrefsDocument::Parse(R"({"floats": {"Volume": 1}})", "prefs.json");
    EXPECT_TRUE(document.ints.empty());
    EXPECT_EQ(document.floats.at("Volume"), 1.0f);
}

TEST(PrefsDocument, AValueThatDoesNotReadNamesItsPlace) {
    // Paths follow JSON Pointer, where ~ is written ~0 and / is written ~1, so the key a/b~c
    // appears as a~1b~0c.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"ints": {"K": 1}, "floats": {"K": 1.5}})",
         "prefs.json: /floats/K: is an integer too; a key lives in one section"},
        {R"({"ints": {"Coins": 2147483648}})",
         "prefs.json: /ints/Coins: 2147483648 is out of range (-2147483648 to 2147483647)"},
        {R"({"ints": {"a/b~c": 1.5}})", "prefs.json: /ints/a~1b~0c: expected a whole number, not 1.5"},
        {R"({"floats": {"Volume": "loud"}})",
         "prefs.json: /floats/Volume: expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", not \"loud\""},
        {R"({"floats": {"Volume": 1e39}})", "prefs.json: /floats/Volume: 1e+39 is out of range"},
        {R"({"ints": 4})", "prefs.json: /ints: expected an object, not 4"},
        {R"([1])", "prefs.json: /: expected an object of sections, not [1]"},
    };
    for (const auto& c : cases) {
        try {
            Engine::PrefsDocument::Parse(c.text, "prefs.json");
            // Reached only when Parse returns, so a case that throws nothing fails instead of
            // passing unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Engine::DataError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(PrefsDocument, WithBadKeysOnlyTheBadValuesAreLeftOut) {
    std::vector<std::string> bad;
    const auto document = Engine::PrefsDocument::Parse(R"({"ints": {"A": 1, "B": "x"}, "floats": {"A": 2, "C": 0.5}})",
                                                       "prefs.json", &bad);
    // B fails as a string among the ints, then A fails because it is in both sections. A is
    // dropped from both, so its valid int 1 goes too and only C remains.
    EXPECT_EQ(bad, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(document.ints.empty());
    EXPECT_EQ(document.floats, (std::map<std::string, float>{{"C", 0.5f}}));
}

}  // namespace
