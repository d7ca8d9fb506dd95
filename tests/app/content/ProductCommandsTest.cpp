/*
 * Creates product folders with RunNew and inspects them with RunProductCheck, both through
 * Capture(), which collects the report and resets the process state after each run. The tests
 * follow a folder from fresh to filled with clips, try requests that must be refused, and damage
 * one part at a time to see it named. One test instead checks the sample product kept in the
 * source tree.
 */
#include "app/content/NewCommand.h"
#include "app/content/ProductCheck.h"
#include "tests/app/content/ContentFixture.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

namespace ContentTests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class ProductCommandsTest : public ContentFixture {
protected:
    // The fixture does not create this folder, so New() starts from a path that does not exist
    // unless a test makes it first.
    fs::path Product() const { return Folder() / "my-game"; }
    // The options are taken by value so that an empty dir can be filled in with Product(); a test
    // that sets its own dir keeps it.
    Outcome New(App::Content::NewOptions options) {
        if (options.dir.empty()) options.dir = Product();
        return Capture([&](std::FILE* out) { return App::Content::RunNew(options, out); });
    }
    Outcome CheckProduct(const fs::path& dir) {
        return Capture([&](std::FILE* out) { return App::Content::RunProductCheck(dir, out); });
    }
    // Throws on malformed JSON, which fails the calling test. Being static, it can be called from
    // the capture-less lambdas in the damage table.
    static nlohmann::json ReadJson(const fs::path& file) { return nlohmann::json::parse(ReadFile(file)); }
    // New() must have run first: copy_file does not create the Balance folder and throws if it is
    // absent. It also throws if a target file already exists, so this can run only once per
    // product folder.
    void AddClips() {
        fs::copy_file(std::string(VL_TEST_DATA_DIR) + "/clip_1s.mp4", Product() / "Balance" / "Level_1.mp4");
        fs::copy_file(std::string(VL_TEST_DATA_DIR) + "/clip_3s.mp4", Product() / "Balance" / "Level_2.mp4");
    }
};

TEST_F(ProductCommandsTest, ANewFolderChecksOutAndPlaysItsOwnClipsOnceItHasThem) {
    const Outcome made = New({.name = "Sky Runner", .maintainer = "Studio <games@studio.com>"});
    // Stops the test on failure, since the lines below read files that would not be there.
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_THAT(made.output, HasSubstr("program sky-runner"));
    const nlohmann::json product = ReadJson(Product() / "product.json");
    EXPECT_EQ(product["name"], "Sky Runner");
    EXPECT_EQ(product["executable"], "sky-runner");
    EXPECT_EQ(product["maintainer"], "Studio <games@studio.com>");
    EXPECT_EQ(ReadJson(Product() / "project_settings.json")["AppName"], "Sky Runner");
    EXPECT_THAT(ReadFile(Product() / "icon.svg"), HasSubstr("<svg"));
    EXPECT_TRUE(fs::is_directory(Product() / "Balance"));

    // An empty Balance folder is no error: the check still exits with 0 and reports that the
    // default game's clips will play.
    const Outcome empty = CheckProduct(Product());
    EXPECT_EQ(empty.exitCode, 0) << empty.output;
    EXPECT_THAT(empty.output, HasSubstr("Balance holds no clips yet: the product plays the default game's"));

    AddClips();
    const Outcome filled = CheckProduct(Product());
    EXPECT_EQ(filled.exitCode, 0) << filled.output;
    EXPECT_THAT(filled.output, HasSubstr("Balance: 2 clips"));
    EXPECT_THAT(filled.output, HasSubstr("all 2 levels can be played"));
    EXPECT_THAT(filled.output, Not(HasSubstr("holds no clips yet")));
    EXPECT_THAT(filled.output, HasSubstr("the product can be built and played (1 warnings)"));  // the placeholder id
}

TEST_F(ProductCommandsTest, NewWritesNothingWhereItWouldOverwriteOrMakeAProductTheBuildRefuses) {
    fs::create_directories(Product());
    std::ofstream(Product() / "notes.txt") << "mine";
    const Outcome occupied = New({.name = "Sky Runner"});
    EXPECT_EQ(occupied.exitCode, 1);
    EXPECT_THAT(occupied.output, HasSubstr("already exists and is not an empty folder: nothing written"));
    // A count of one means that only notes.txt is in the folder, so the refused command added
    // nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Product()), fs::directory_iterator()), 1);

    const fs::path other = Folder() / "other";
    // Each row carries one unacceptable value: a name, a summary ending in a dot, an id without
    // dots. By the rule that makes sky-runner from Sky Runner, the first name would give
    // video-levels. All rows share one path, which must still be absent afterwards; files left
    // there would get the next row refused for an occupied folder instead of its own value.
    for (const App::Content::NewOptions& options :
         {App::Content::NewOptions{.dir = other, .name = "Video Levels"},
          App::Content::NewOptions{.dir = other, .name = "Sky", .summary = "Ends with a dot."},
          App::Content::NewOptions{.dir = other, .name = "Sky", .id = "nodots"}}) {
        const Outcome refused = New(options);
        EXPECT_EQ(refused.exitCode, 1) << options.name;
        EXPECT_THAT(refused.output, HasSubstr("nothing written")) << refused.output;
        EXPECT_FALSE(fs::exists(other)) << options.name;
    }
}

TEST_F(ProductCommandsTest, TheSampleProductInTheTreeChecksOutWithoutWarnings) {
    // The examples folder is a sibling of the resources folder. VL_RESOURCES_DIR must not end in a
    // slash, or parent_path() would strip only the slash and stay inside resources.
    const Outcome checked = CheckProduct(fs::path(VL_RESOURCES_DIR).parent_path() / "examples" / "night-lights");
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_THAT(checked.output, HasSubstr("product \"Night Lights\""));
    EXPECT_THAT(checked.output, HasSubstr("all 3 levels can be played (0 warnings)"));
    EXPECT_THAT(checked.output, HasSubstr("the product can be built and played (0 warnings)"));
}

TEST_F(ProductCommandsTest, EachFaultOfAProductFolderIsNamed) {
    // An exit code of 1 marks a fault that makes the product unusable; 0 marks a warning that is
    // reported but lets the check pass.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        int exitCode;
        const char* expected;
    };
    // Broken JSON is reported one column past the text where it ends too early: the first row
    // writes 7 characters and expects column 8, and the settings row writes a single brace and
    // expects column 2.
    const std::vector<Case> cases = {
        {"broken product.json", [](const fs::path& p) { std::ofstream(p / "product.json") << "{\"id\": "; }, 1,
         "product.json: line 1, column 8: not valid JSON"},
        {"sample game's program",
         [](const fs::path& p) {
             // The valid file is read, changed in one field and written back, so that the
             // executable name is the only thing the check can object to.
             nlohmann::json product = ReadJson(p / "product.json");
             product["executable"] = "video-levels";
             std::ofstream(p / "product.json") << product.dump();
         },
         1, "error: product.json: /executable: \"video-levels\" is the sample game's program"},
        {"no icon", [](const fs::path& p) { fs::remove(p / "icon.svg"); }, 1, "icon.svg: missing"},
        {"icon not SVG", [](const fs::path& p) { std::ofstream(p / "icon.svg") << "\x89PNG"; }, 1,
         "icon.svg: not an SVG picture"},
        {"broken settings", [](const fs::path& p) { std::ofstream(p / "project_settings.json") << "{"; }, 1,
         "project_settings.json: line 1, column 2: not valid JSON"},
        {"broken clip", [](const fs::path& p) { std::ofstream(p / "Balance" / "Level_2.mp4") << "not a video"; }, 1,
         "Level_2.mp4: cannot be played"},
        {"another title",
         [](const fs::path& p) {
             nlohmann::json settings = ReadJson(p / "project_settings.json");
             settings["AppName"] = "Something Else";
             std::ofstream(p / "project_settings.json") << settings.dump();
         },
         0, "/AppName is not \"Sky Runner\": the window's title differs from the menu's"},
    };
    for (const Case& c : cases) {
        // New() refuses a folder that is not empty, so the previous row's product has to go first.
        // On the first row there is nothing to remove, which remove_all accepts.
        fs::remove_all(Product());
        // The id is given here so that the placeholder's warning does not join the fault under
        // test.
        ASSERT_EQ(New({.name = "Sky Runner", .id = "com.studio.SkyRunner", .maintainer = "Studio <games@studio.com>"})
                      .exitCode,
                  0);
        AddClips();
        // Damage follows the clips because one row overwrites Level_2.mp4; the other way round,
        // AddClips() would throw on finding that file already there.
        c.damage(Product());
        const Outcome checked = CheckProduct(Product());
        EXPECT_EQ(checked.exitCode, c.exitCode) << c.name << "\n" << checked.output;
        EXPECT_THAT(checked.output, HasSubstr(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace ContentTests
