/*
 * Converts preference values to text and back, and pins down which documents are accepted.
 */
#include "engine/prefs/PrefsDocument.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefsDocument, ReadsWhatItWrites) {
    Engine::PrefsDocument document;
    document.ints = {{"CurrentLevel", 3}, {"Coins", -2}};
    document.floats = {{"Volume", 0.3f}};
    auto back = Engine::PrefsDocument::Parse(document.Serialize());
    EXPECT_EQ(back.ints, document.ints);
    EXPECT_EQ(back.floats, document.floats);
}

TEST(PrefsDocument, MissingSectionsAreEmptyAndWholeNumbersServeAsFloats) {
    auto document = Engine::PrefsDocument::Parse(R"({"floats": {"Volume": 1}})");
    EXPECT_TRUE(document.ints.empty());
    // JSON written as 1 rather than 1.0 still counts as a float.
    EXPECT_EQ(document.floats.at("Volume"), 1.0f);
}

TEST(PrefsDocument, AKeyInBothSectionsIsDamage) {
    // Parse refuses the whole document here, whereas a store that loads such a file drops the key
    // and keeps the rest.
    EXPECT_THROW(Engine::PrefsDocument::Parse(R"({"ints": {"K": 1}, "floats": {"K": 1.5}})"), Engine::PrefsFormatError);
}

}  // namespace
