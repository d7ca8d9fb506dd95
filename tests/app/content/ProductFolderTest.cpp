/*
 * Feeds product descriptions and display names to the App::Content functions and compares the
 * findings, names and files that come back. JudgeProduct is driven from one valid description that
 * each test copies and then spoils or edits, so a finding can be traced to the edited field.
 * ExecutableFor and IdFor are checked against fixed results, and their output goes back through
 * JudgeProduct to show that the two sides agree. LayOver is the one function tested here on disk,
 * inside a temporary folder.
 */
#include "app/content/ProductFolder.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using App::Content::JudgeProduct;
using ::testing::HasSubstr;

// Returns a fresh object on each call, so a test may edit its copy freely. It has to stay free of
// errors and warnings: the other tests change one or two fields and blame the result on those.
Engine::DataJson GoodProduct() {
    return {{"id", "com.studio.SkyRunner"},    {"name", "Sky Runner"},
            {"executable", "sky-runner"},      {"version", "1.2.0"},
            {"summary", "Run across the sky"}, {"maintainer", "Studio <games@studio.com>"}};
}

TEST(ProductFolderTest, AGoodDescriptionHasNoFindings) {
    const App::Content::Findings findings = JudgeProduct(GoodProduct());
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(findings.errors.empty()) << findings.errors.front();
    EXPECT_TRUE(findings.warnings.empty()) << findings.warnings.front();
}

TEST(ProductFolderTest, EachFaultOfTheDescriptionIsAnErrorAtItsField) {
    struct Case {
        const char* key;
        Engine::DataJson value;  // null: the field is left out
        const char* expected;
    };
    // The expected text is matched as a part of the message, so some rows give only the field and
    // others the reason. The description row differs from the valid summary by its final '.' alone
    // and must still count as a repeat.
    const std::vector<Case> cases = {
        {"id", nullptr, "/id: missing"},
        {"id", "SkyRunner", "/id: \"SkyRunner\" is not a reverse domain name"},
        {"name", 7, "/name: a text is expected"},
        {"name", "", "/name: \"\" is not"},
        {"executable", "Sky Runner", "/executable: \"Sky Runner\" is not a program name"},
        {"executable", "video-levels", "is the sample game's program"},
        {"version", "v1", "/version: \"v1\" is not a version"},
        {"summary", "Run across the sky.", "/summary: \"Run across the sky.\" is not one line, without a final '.'"},
        {"summary", "two\nlines", "/summary:"},
        {"maintainer", "Studio", "/maintainer: \"Studio\" is not \"Name <email@address>\""},
        {"maintainer", nullptr, "/maintainer: missing"},
        {"homepage", "ftp://studio.com", "/homepage:"},
        {"description", "Run across the sky.", "/description: repeats the summary"},
        {"license", "my own terms", "/license: \"my own terms\" is not an SPDX licence"},
    };
    for (const Case& c : cases) {
        Engine::DataJson product = GoodProduct();
        // A null row removes the key instead of storing null, because a key that holds null is a
        // different input from a missing one.
        if (c.value.is_null()) product.erase(c.key);
        else product[c.key] = c.value;
        const App::Content::Findings findings = JudgeProduct(product);
        // Stops here when there is no error, since front() on an empty list is undefined. Only the
        // first error is compared, so further ones would go unnoticed.
        ASSERT_FALSE(findings.errors.empty()) << c.key << " = " << c.value;
        EXPECT_THAT(findings.errors.front(), HasSubstr(c.expected)) << c.key;
    }
    EXPECT_THAT(JudgeProduct(Engine::DataJson::array()).errors, ::testing::ElementsAre("/: a JSON object is expected"));
}

TEST(ProductFolderTest, PlaceholdersAreWarnings) {
    Engine::DataJson product = GoodProduct();
    product["id"] = "org.example.SkyRunner";
    product["maintainer"] = "Sky Runner developers <maintainer@example.org>";
    const App::Content::Findings findings = JudgeProduct(product);
    EXPECT_TRUE(findings.errors.empty());
    // Asserted, not just expected, because the next two lines index the list. They also fix the
    // order: id before maintainer.
    ASSERT_EQ(findings.warnings.size(), 2u);
    EXPECT_THAT(findings.warnings[0], HasSubstr("/id:"));
    EXPECT_THAT(findings.warnings[1], HasSubstr("/maintainer:"));
}

TEST(ProductFolderTest, NamesBecomeProgramNamesAndIdsTheBuildAccepts) {
    struct Case {
        const char* name;
        const char* executable;
        const char* id;
    };
    // Runs of spaces and signs act as one separator and vanish at the ends: "  Sky -- Runner 2!"
    // gives sky-runner-2 and SkyRunner2. A name that starts with a digit gets "game" in front, and
    // one with nothing usable becomes just "game".
    for (const Case& c : std::vector<Case>{{"Night Lights", "night-lights", "org.example.NightLights"},
                                           {"  Sky -- Runner 2!", "sky-runner-2", "org.example.SkyRunner2"},
                                           {"3D Race", "game-3d-race", "org.example.Game3DRace"},
                                           {"!!!", "game", "org.example.Game"}}) {
        EXPECT_EQ(App::Content::ExecutableFor(c.name), c.executable) << c.name;
        EXPECT_EQ(App::Content::IdFor(c.name), c.id) << c.name;
        Engine::DataJson product = GoodProduct();
        product["executable"] = App::Content::ExecutableFor(c.name);
        // Cuts off the 12 characters of "org.example." and puts another domain in front:
        // org.example.NightLights becomes com.studio.NightLights. The last part is what has to be
        // acceptable for each name.
        product["id"] = "com.studio." + App::Content::IdFor(c.name).substr(std::string("org.example.").size());
        EXPECT_TRUE(JudgeProduct(product).errors.empty()) << c.name;
    }
}

TEST(ProductFolderTest, TheProductsFilesReplaceTheDefaultsAndItsClipsReplaceThemAll) {
    TestSupport::TempFolder root;
    const auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // LayOver reads it.
        std::ofstream(file) << text;
    };
    // Each file holds its origin and path as text, which later shows whose copy ended up in the
    // result.
    for (const char* file : {"a.json", "Balance/Level_1.mp4", "Balance/Level_2.mp4", "UI/x.png", "UI/y.png"})
        write(root / "defaults" / file, std::string("default ") + file);
    // The product has only Level_1 in Balance, so the default Level_2 must not survive, whereas UI
    // is merged file by file. product.json, icon.svg and the .pull content must not be carried
    // over.
    for (const char* file :
         {"product.json", "icon.svg", "a.json", "Balance/Level_1.mp4", "Balance/.pull/part", "UI/y.png"})
        write(root / "product" / file, std::string("product ") + file);

    App::Content::LayOver(root / "defaults", root / "product", root / "into");

    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "into"))
        if (!entry.is_directory()) {
            const std::string name = entry.path().lexically_relative(root / "into").string();
            std::ifstream in(entry.path());
            std::string text;
            std::getline(in, text);
            files.insert(name + " <- " + text);
        }
    // Comparing whole sets makes a surplus file fail the test as surely as a missing or wrong one.
    EXPECT_EQ(files,
              (std::set<std::string>{"a.json <- product a.json", "Balance/Level_1.mp4 <- product Balance/Level_1.mp4",
                                     "UI/x.png <- default UI/x.png", "UI/y.png <- product UI/y.png"}));
}

}  // namespace
