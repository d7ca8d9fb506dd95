/*
 * Exercises the loader's conversion of share links, its writing and clearing of videos in the
 * balance folder, and its download over HTTP. The fixture points the loader at a temporary data
 * folder, so the tests can check the results on disk. A download is a routine: it is started on
 * the fixture's runner, and the test steps frames until a callback has fired.
 */
#include "game/Scripts/Utilities/LoaderUtility.h"
#include "support/LocalHttpServer.h"
#include "support/BalanceFixture.h"

#include "engine/core/Errors.h"

#include <fstream>
#include <iterator>

namespace Scripts::Utilities {
// Sits in the loader's namespace and forwards to its two link converters; the tests below reach
// them only through this struct.
struct LoaderUtilityTestAccess {
    static std::string GetTextUrl(const std::string& raw) { return LoaderUtility::GetTextUrl(raw); }
    static std::string GetVideoUrl(const std::string& raw) { return LoaderUtility::GetVideoUrl(raw); }
};
}  // namespace Scripts::Utilities

namespace BalanceTests {
namespace {

using Scripts::Utilities::LoaderUtility;
using Scripts::Utilities::LoaderUtilityTestAccess;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// vector, so a comparison with expected bytes fails instead of throwing.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoaderUtilityTest : public BalanceFixture {
protected:
    std::filesystem::path Balance() const { return TempDir() / "data" / "Infrastructure/Resources/Balance"; }
};

TEST_F(LoaderUtilityTest, ShareLinksConvertToTheServicesAddresses) {
    // The addresses must be in place before a link is converted; WriteConfig also resets the
    // config document, so earlier contents do not linger. Of each link only the id is carried
    // over: ABC123 moves into an export address, VID9 into a query.
    WriteConfig(
        R"({"SpreadsheetServiceAddress": "https://sheets.example", "FileDownloadServiceAddress": "https://files.example"})");
    EXPECT_EQ(LoaderUtilityTestAccess::GetTextUrl("https://sheets.example/spreadsheets/d/ABC123/edit?usp=sharing"),
              "https://sheets.example/spreadsheets/d/ABC123/export?format=csv");
    EXPECT_EQ(LoaderUtilityTestAccess::GetVideoUrl("https://files.example/file/d/VID9/view?usp=sharing"),
              "https://files.example/uc?export=download&id=VID9");
}

TEST_F(LoaderUtilityTest, AVideoIsWrittenWholeIntoTheBalanceFolder) {
    // The zero byte and the values above 127 would show up any handling of the data as text.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 250, 255};
    LoaderUtility::CreateVideoInResources(bytes, "Level_7");
    EXPECT_EQ(ReadAll(Balance() / "Level_7.mp4"), bytes);

    // Shorter than the first video, so bytes left over from the old file would be noticed.
    const std::vector<std::uint8_t> replaced = {9, 9};
    LoaderUtility::CreateVideoInResources(replaced, "Level_7");
    EXPECT_EQ(ReadAll(Balance() / "Level_7.mp4"), replaced);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Balance()), {}), 1) << "no temporary file left";
}

TEST_F(LoaderUtilityTest, AnUnsafeFileNameIsRefusedAndNothingIsWritten) {
    // The explicit length 3 keeps the zero byte inside the name; without it the string would end
    // after "a". The last name has no separator, yet its two dots are enough for a refusal.
    const std::vector<std::string> names = {"../escape", "..", "a/b", "a\\b", "", "/tmp/x", std::string("a\0b", 3),
                                            "x..y"};
    for (const std::string& name : names) {
        EXPECT_THROW(LoaderUtility::CreateVideoInResources({1, 2, 3}, name), Engine::ArgumentError) << name;
    }
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "data" / "Infrastructure/Resources/escape.mp4", ec));
    EXPECT_FALSE(std::filesystem::exists(Balance() / "a", ec));
    // The folder may not exist after refusals alone, and iterating over a missing folder would
    // throw.
    if (std::filesystem::exists(Balance(), ec)) {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Balance()), {}), 0);
    }
}

TEST_F(LoaderUtilityTest, DeletingEmptiesTheFolderOfFilesOnly) {
    LoaderUtility::DeleteAllFilesInBalanceDirectory();  // no folder yet: nothing to do
    LoaderUtility::CreateVideoInResources({1}, "Level_1");
    LoaderUtility::CreateVideoInResources({2}, "Level_2");
    std::filesystem::create_directories(Balance() / "keep");
    const auto outside = TempDir() / "outside.mp4";
    std::ofstream(outside) << "x";
    // The link lies inside the folder and its target outside, so the test can tell removing a link
    // from following it.
    std::filesystem::create_symlink(outside, Balance() / "link.mp4");

    LoaderUtility::DeleteAllFilesInBalanceDirectory();
    EXPECT_FALSE(std::filesystem::exists(Balance() / "Level_1.mp4"));
    EXPECT_FALSE(std::filesystem::exists(Balance() / "Level_2.mp4"));
    EXPECT_FALSE(std::filesystem::is_symlink(Balance() / "link.mp4"));
    EXPECT_TRUE(std::filesystem::exists(outside)) << "a link's target is not touched";
    EXPECT_TRUE(std::filesystem::is_directory(Balance() / "keep"));
}

TEST_F(LoaderUtilityTest, DownloadVideoGivesTheBytesOrError) {
    TestSupport::LocalHttpServer server;
    server.ServeFile("/video.mp4", std::string(VL_TEST_DATA_DIR) + "/clip_1s.mp4");
    server.Start();

    // Being optional, it tells "nothing received yet" from an empty download. The callbacks hold
    // references to these locals, which therefore have to outlive the routine.
    std::optional<std::vector<std::uint8_t>> received;
    int errors = 0;
    runner->StartRoutine(LoaderUtility::DownloadVideo(
        server.Url("/video.mp4"), [&](std::vector<std::uint8_t> bytes) { received = std::move(bytes); },
        [&] { ++errors; }));
    ASSERT_TRUE(StepUntil([&] { return received.has_value(); }));
    EXPECT_EQ(*received, ReadAll(std::string(VL_TEST_DATA_DIR) + "/clip_1s.mp4"));

    // A missing file ends in the error callback, so no success callback is given here.
    runner->StartRoutine(LoaderUtility::DownloadVideo(server.Url("/missing.mp4"), nullptr, [&] { ++errors; }));
    ASSERT_TRUE(StepUntil([&] { return errors == 1; }));
}

}  // namespace
}  // namespace BalanceTests
