/*
 * Takes a sample record through indented JSON, compact JSON and a Base64 text of CBOR, and back.
 * The JSON readers answer bad input with false or a default value, while the binary reader and the
 * integer lists let their errors out. Separated lists are tested at the end.
 */
#include "engine/core/Base64.h"
#include "engine/core/Errors.h"
#include "game/Quenby/ToolKit/Extensions/ClassSerializer.h"
#include "game/Quenby/ToolKit/Extensions/DataExtensions.h"
#include "game/Quenby/ToolKit/Extensions/DataSerializer.h"
#include "game/Scripts/Extensions/SerializationExtensions.h"

#include <gtest/gtest.h>

namespace SerializationSamples {
// Shaped like the project's settings records: an id, a key, and nested values.
struct Entry {
    // These defaults count: a failed read is expected to equal a freshly made Entry.
    int id = 0;
    std::string key;
    std::vector<float> weights;
    std::map<std::string, int> limits;
    bool operator==(const Entry&) const = default;
};
// Only the members listed here are written and read, and reading throws if one of their keys is
// missing. A new member must be added here, and the macro has to stay in the type's namespace for
// the library to find the functions.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Entry, id, key, weights, limits)

struct Unmarked {
    int id = 0;
};
// Has JSON conversions like Entry but no marker below, so the binary form must turn it away.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Unmarked, id)
}  // namespace SerializationSamples

// Opts Entry in to the binary form. The specialization must come before the first use of the
// template for Entry.
template <>
struct Quenby::ToolKit::MarkedSerializable<SerializationSamples::Entry> : std::true_type {};

namespace Quenby::ToolKit {
namespace {
using SerializationSamples::Entry;

// The key ends in a two-byte UTF-8 character, and both weights are exact in binary, so comparing
// floats for equality holds after a round trip.
const Entry kSample{7, "ad_unit_\xC3\xA9", {0.5f, 2.0f}, {{"min", 1}, {"max", 9}}};

TEST(DataSerializationTest, JsonRoundTripsThroughIndentedText) {
    const std::string json = DataExtensions::ToJson(kSample);
    EXPECT_NE(json.find("\n  \"id\": 7"), std::string::npos) << json;
    Entry read;
    ASSERT_TRUE(DataExtensions::TryToDeserialized(json, read));
    EXPECT_EQ(read, kSample);
    EXPECT_EQ(ClassSerializer().GetClass<Entry>(json), kSample);

    const std::string compact = Scripts::Extensions::SerializationExtensions::ToJson(kSample);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    EXPECT_EQ(Scripts::Extensions::SerializationExtensions::ToDeserialized<Entry>(compact), kSample);
}

TEST(DataSerializationTest, BadJsonGivesFalseAndTheDefaultNeverAnError) {
    // The inputs fail at different stages: some don't parse, others are valid JSON of the wrong
    // shape or type, and 1e400 is too large for a double.
    for (const char* bad : {"", "{", "not json", "[1, 2]", "{\"id\": \"seven\"}", "{\"id\": 1e400}", "null"}) {
        // Starts from a filled record, so a failed read that left its target untouched would show.
        Entry read = kSample;
        EXPECT_FALSE(DataExtensions::TryToDeserialized(bad, read)) << bad;
        EXPECT_EQ(read, Entry{}) << bad;
        EXPECT_EQ(ClassSerializer().GetClass<Entry>(bad), Entry{}) << bad;
        EXPECT_FALSE(ClassSerializer().TryGetClass<Entry>(bad, read)) << bad;
    }
}

TEST(DataSerializationTest, ArraysReadNullAsEmptyAndFailuresAsAbsent) {
    std::optional<std::vector<Entry>> array;
    // For an array, null counts as success with no items; for a single record the same text is a
    // failure.
    ASSERT_TRUE(DataExtensions::TryToDeserializedArray<Entry>("null", array));
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->empty());
    ASSERT_TRUE(DataExtensions::TryToDeserializedArray<Entry>("[" + DataExtensions::ToJson(kSample) + "]", array));
    EXPECT_EQ(*array, std::vector<Entry>{kSample});
    for (const char* bad : {"{}", "[1]", "[", ""}) {
        EXPECT_FALSE(DataExtensions::TryToDeserializedArray<Entry>(bad, array)) << bad;
        // The optional still held a list from the successful read above, so a failure has to clear
        // it.
        EXPECT_FALSE(array) << bad;
        EXPECT_FALSE(ClassSerializer().GetClassArray<Entry>(bad)) << bad;
    }
}

TEST(DataSerializationTest, BinaryFormRoundTripsForMarkedTypesOnly) {
    const std::string text = DataSerializer::Serialize(kSample);
    ASSERT_FALSE(text.empty());
    EXPECT_NO_THROW(Engine::Base64::Decode(text));
    EXPECT_EQ(DataSerializer::Deserialize<Entry>(text), kSample);
    EXPECT_EQ(DataSerializer::Serialize(SerializationSamples::Unmarked{3}), "");
    EXPECT_EQ(DataSerializer::Deserialize<Entry>(""), Entry{});
}

TEST(DataSerializationTest, BinaryFailuresPropagate) {
    // Each of the three stages lets its own error through: the Base64 decoding, the CBOR parsing
    // and the conversion to Entry.
    EXPECT_THROW(DataSerializer::Deserialize<Entry>("@@@@"), Engine::ArgumentError);
    const std::vector<std::uint8_t> notCbor{0xff, 0xff, 0xff};
    EXPECT_THROW(DataSerializer::Deserialize<Entry>(Engine::Base64::Encode(notCbor)), nlohmann::json::exception);
    // Well-formed CBOR, but an array where a record is expected, so only the last stage fails.
    const std::vector<std::uint8_t> wrongShape = nlohmann::json::to_cbor(nlohmann::json::array({1, 2}));
    EXPECT_THROW(DataSerializer::Deserialize<Entry>(Engine::Base64::Encode(wrongShape)), nlohmann::json::exception);
}

TEST(DataSerializationTest, SeparatedListsSplitIntoTextsOrIntegers) {
    EXPECT_EQ(DataExtensions::ToStringList("a;;b", ";"), (std::vector<std::string>{"a", "", "b"}));
    // The separator is matched as a whole text, so the blank after the comma isn't left on the
    // second item.
    EXPECT_EQ(DataExtensions::ToStringList("a, b", ", "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(DataExtensions::ToStringList(std::nullopt, ","), std::nullopt);
    EXPECT_EQ(DataExtensions::ToIntList("1,-2,30", ","), (std::vector<int>{1, -2, 30}));
    EXPECT_EQ(DataExtensions::ToIntList("1, 2, +3 ", ","), (std::vector<int>{1, 2, 3})) << "read as ConvertToInt reads";
    EXPECT_EQ(DataExtensions::ToIntList(std::nullopt, ","), std::nullopt);
    // One bad piece fails the whole list: an empty piece, a value beyond 32 bits, a blank inside a
    // number or a double sign.
    for (const char* bad : {"1,x", "1,,2", "", "99999999999", "1, 2 3", "+-1"})
        EXPECT_THROW(DataExtensions::ToIntList(std::string(bad), ","), Engine::ArgumentError) << bad;
}

}  // namespace
}  // namespace Quenby::ToolKit
