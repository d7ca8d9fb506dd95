/*
 * Pins down the JSON reading layer by the exact error text it gives and by the values it hands
 * out. Faulty input runs through a table: each row's text is parsed under the name "d.json", its
 * read is applied to the root value, and the DataError that comes out is compared as a whole line.
 * The other tests cover fallbacks for absent fields and the refusal of paths that are not regular
 * files of bounded size. ErrorOf turns a throw into a string, so that both tables need nothing
 * more than an equality check.
 */
#include "engine/core/DataFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Gives back the message of the DataError that the call throws, or "accepted" when it throws
// nothing, so a read that wrongly succeeds shows up as a mismatched text. An exception of another
// type is not caught here and fails the test.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DataError& e) {
        return e.what();
    }
    return "accepted";
}

struct BadRead {
    const char* text;
    // Receives the root value. It stays an empty lambda in the rows where the parse itself has to
    // throw, since it is not reached there.
    std::function<void(const DataValue&)> read;
    const char* message;  // the whole error line
};

TEST(DataFileTest, EveryFailureIsOneLineWithTheFileThePlaceAndWhatWasExpected) {
    // Number rows sit just past a limit: 2147483648 is one more than the largest int, and
    // 18446744073709551615 fits an unsigned 64-bit integer but not a long long. Places are written
    // as a path of names and zero-based indexes, so the second element's x is /list/1/x.
    const BadRead cases[] = {
        {"{\"a\": 1,,}", [](const DataValue&) {}, "d.json: line 1, column 9: not valid JSON"},
        {"{\"a\": 1e400}", [](const DataValue&) {},
         "d.json: number overflow parsing '1e400': numbers go up to about 1.8e308"},
        {"[1]", [](const DataValue& r) { r.Get<int>("a", 0); }, "d.json: /: expected an object, not [1]"},
        {R"({"ConfigUrl": 42})", [](const DataValue& r) { r.Get<std::string>("ConfigUrl", ""); },
         "d.json: /ConfigUrl: expected a text, not 42"},
        {R"({"t": "five"})", [](const DataValue& r) { r.Get<double>("t", 3); },
         "d.json: /t: expected a number, not \"five\""},
        {R"({"n": 1.5})", [](const DataValue& r) { r.Get<int>("n", 0); },
         "d.json: /n: expected a whole number, not 1.5"},
        {R"({"n": 2147483648})", [](const DataValue& r) { r.Get<int>("n", 0); },
         "d.json: /n: 2147483648 is out of range (-2147483648 to 2147483647)"},
        {R"({"n": -1})", [](const DataValue& r) { r.Get<std::uint32_t>("n", 0); },
         "d.json: /n: -1 is out of range (0 to 4294967295)"},
        {R"({"n": 18446744073709551615})", [](const DataValue& r) { r.Get<long long>("n", 0); },
         "d.json: /n: 18446744073709551615 is out of range (-9223372036854775808 to 9223372036854775807)"},
        {R"({"f": 1e300})", [](const DataValue& r) { r.Get<float>("f", 0); }, "d.json: /f: 1e+300 is out of range"},
        {R"({"b": 1})", [](const DataValue& r) { r.Get<bool>("b", false); },
         "d.json: /b: expected true or false, not 1"},
        {R"({"t": 0})", [](const DataValue& r) { r.Field("t").Within(0.1, 60.0); },
         "d.json: /t: 0 is outside 0.1 to 60"},
        {R"({})", [](const DataValue& r) { r.Require<int>("n"); }, "d.json: /: \"n\" is missing"},
        {R"({})", [](const DataValue& r) { r.Field("n", "a count"); }, "d.json: /: \"n\" is missing (a count)"},
        {R"({"n": null})", [](const DataValue& r) { r.Get<int>("n", 0); },
         "d.json: /n: expected a whole number, not null"},
        {R"({"list": {}})", [](const DataValue& r) { r.Field("list").Size(); },
         "d.json: /list: expected a list, not {}"},
        {R"({"list": [{"x": 1}, {"x": "no"}]})", [](const DataValue& r) { r.Field("list")[1].Require<int>("x"); },
         "d.json: /list/1/x: expected a whole number, not \"no\""},
        {R"({"a": 1, "b": 2})", [](const DataValue& r) { r.AllowOnly({"a"}); }, "d.json: /: unknown field \"b\""},
        {R"({"v": [[1, 2], [3, "x"]]})", [](const DataValue& r) { r.Get<std::vector<std::vector<int>>>("v", {}); },
         "d.json: /v/1/1: expected a whole number, not \"x\""},
        {R"({"r": {}})", [](const DataValue& r) { r.Field("r").FailAt("gone", "was wanted"); },
         "d.json: /r/gone: was wanted"},
    };
    // Parsing and reading share one lambda, so an error from either step reaches ErrorOf. The
    // parsed file is a temporary that lives until the whole call ends, which keeps it alive while
    // the read uses its root.
    for (const BadRead& c : cases)
        EXPECT_EQ(ErrorOf([&] { c.read(DataFile::Parse(c.text, "d.json").Root()); }), c.message) << c.text;
}

TEST(DataFileTest, AbsentFieldsGiveTheFallbackAndPresentOnesTheirValue) {
    const DataFile file = DataFile::Parse(R"({"s": "x", "n": -3, "u": 4000000000, "f": 0.5, "b": true})", "d.json");
    const DataValue root = file.Root();
    EXPECT_EQ(root.Get<std::string>("s", "none"), "x");
    EXPECT_EQ(root.Get<int>("n", 0), -3);
    // 4000000000 is above the largest int, so this passes only if the value is read as unsigned
    // and does not go through an int on the way.
    EXPECT_EQ(root.Get<std::uint32_t>("u", 0), 4000000000u);
    // 0.5 has an exact binary form, so a plain equality holds here and in the Within check below.
    EXPECT_EQ(root.Get<float>("f", 0), 0.5f);
    EXPECT_TRUE(root.Get<bool>("b", false));
    EXPECT_EQ(root.Get<int>("absent", 8), 8);
    EXPECT_TRUE(root.Has("b"));
    EXPECT_FALSE(root.Has("absent"));
    EXPECT_EQ(root.Field("f").Within(0.0, 1.0), 0.5);
    const DataFile lists = DataFile::Parse(R"({"v": [[1, 2], []]})", "d.json");
    // The empty inner list has to come back as an empty vector in its own place, not be dropped.
    EXPECT_EQ(lists.Root().Require<std::vector<std::vector<int>>>("v"), (std::vector<std::vector<int>>{{1, 2}, {}}));
}

TEST(DataFileTest, LoadReadsOnlyRegularFilesWithinTheBound) {
    TestSupport::TempFolder folder;
    const auto fifo = folder / "fifo.json";
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
    // it without looking at its kind first would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Two brackets and 100 spaces make 102 bytes, over the bound of 64 used below. The JSON itself
    // is valid, so size is the one reason to refuse it; good.json has 8 bytes.
    std::ofstream(folder / "big.json") << "[" << std::string(100, ' ') << "]";
    std::ofstream(folder / "good.json") << R"({"a": 2})";
    const struct {
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {fifo, fifo.string() + ": is a FIFO, not a regular file"},
        {folder.Path(), folder.Path().string() + ": is a folder, not a file"},
        {"/dev/zero", "/dev/zero: is a device, not a regular file"},
        {folder / "none.json", (folder / "none.json").string() + ": not found"},
        {folder / "big.json", (folder / "big.json").string() + ": is larger than 64 bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { DataFile::Load(c.file, 64); }), c.message);
    EXPECT_EQ(DataFile::Load(folder / "good.json", 64).Root().Require<int>("a"), 2);
}

}  // namespace
}  // namespace Engine
