/*
 * Checks the download of a level list: a share link becomes a request for a spreadsheet's CSV
 * export, its rows become direct video links, and OnlineBalanceService keeps those as levels. A
 * local HTTP server answers in place of the spreadsheet service, choosing its reply by document id
 * from the sheets map. Its handler shares that map and the request log with the test, so both are
 * guarded by one mutex once requests can be running. Results reach the callbacks as the test steps
 * frames, so the tests step until one has run.
 */
#include "game/Scripts/Config/ConfigDocument.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Game/Videos/OnlineVideoData.h"
#include "game/Scripts/Infrastructure/Services/Balance/OnlineBalanceService.h"
#include "game/Scripts/Utilities/LoaderUtility.h"
#include "support/LocalHttpServer.h"
#include "support/BalanceFixture.h"

#include "engine/core/Errors.h"

#include <gmock/gmock.h>

#include <atomic>
#include <map>
#include <mutex>

namespace BalanceTests {
namespace {

using Scripts::Game::Videos::OnlineVideoData;
using Scripts::Infrastructure::Services::Balance::OnlineBalanceService;
using Scripts::Utilities::LoaderUtility;
using ::testing::ElementsAre;

// A stand-in spreadsheet service: the CSV export of each document id.
class OnlineListTest : public BalanceFixture {
protected:
    // The route is in place before the server starts, and the config is written after that because
    // it carries the server's address.
    void SetUp() override {
        BalanceFixture::SetUp();
        // The group in the pattern captures the document id: /spreadsheets/d/DOC42/export gives
        // DOC42.
        server.Routes().Get(R"(/spreadsheets/d/([^/]+)/export)",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                // The lock is held until the handler returns, including the wait
                                // for "slow" below. A test that has asked for "slow" must set
                                // release before it takes the mutex itself, or it is held up too.
                                std::lock_guard lock(mutex);
                                requested.push_back(req.path + "?format=" + req.get_param_value("format"));
                                const std::string id = req.matches[1];
                                if (id == "slow") {
                                    // Keeps the reply back past the 0.4 second limit set in the
                                    // config, until the test sets release or the wait runs out.
                                    TestSupport::WaitFor([this] { return release.load(); }, 5);
                                    res.set_content("https://www.dropbox.com/s/late.mp4?dl=0\n", "text/csv");
                                } else if (auto it = sheets.find(id); it != sheets.end()) {
                                    res.set_content(it->second, "text/csv");
                                } else {
                                    // An id with no sheet is a server error, so a test gets a
                                    // failing download just by leaving its id out of the map.
                                    res.status = 500;
                                }
                            });
        server.Start();
        WriteConfig(R"({"SpreadsheetServiceAddress": ")" + server.Url("") +
                    R"(", "VideoLinkHost": "dropbox.com", "ListTimeoutSeconds": 0.4})");
    }
    void TearDown() override {
        // Set before anything is torn down, so that a handler still waiting on "slow" can end and
        // does not hold up the server's stop.
        release = true;
        BalanceFixture::TearDown();
    }

    // The host here is not the one contacted. Only the document id is carried over into the
    // request, whose address comes from SpreadsheetServiceAddress in the config.
    static std::string ShareLink(const std::string& id) {
        return "https://sheets.example/spreadsheets/d/" + id + "/edit?usp=sharing";
    }

    // What the callbacks of one GetUrls call left behind. Either callback sets done, while links
    // stays empty unless the success callback ran.
    struct Outcome {
        bool done = false;
        std::optional<std::vector<std::string>> links;
        int errors = 0;
        int successes = 0;
    };
    Outcome RunGetUrls(const std::string& id) {
        // Shared with both callbacks, so that one running after this function has returned still
        // has an object to write to.
        auto outcome = std::make_shared<Outcome>();
        runner->StartRoutine(LoaderUtility::GetUrls(
            ShareLink(id),
            [outcome](std::vector<std::string> links) {
                outcome->links = std::move(links);
                ++outcome->successes;
                outcome->done = true;
            },
            [outcome] {
                ++outcome->errors;
                outcome->done = true;
            }));
        EXPECT_TRUE(StepUntil([&] { return outcome->done; })) << id;
        Step(3);  // nothing more comes
        return *outcome;
    }

    std::map<std::string, std::string> sheets;
    std::mutex mutex;
    std::vector<std::string> requested;
    std::atomic<bool> release{false};
    // Last, so that it stops (and its handlers end) before what they use goes.
    TestSupport::LocalHttpServer server;
};

TEST_F(OnlineListTest, TheListComesFromTheSpreadsheetsCsvExport) {
    sheets["DOC42"] = "https://www.dropbox.com/s/a/one.mp4?dl=0\n";
    Outcome outcome = RunGetUrls("DOC42");
    ASSERT_EQ(outcome.successes, 1);
    // The request list is filled by the server's handler, outside the test's own thread, so
    // reading it needs the lock.
    std::lock_guard lock(mutex);
    EXPECT_THAT(requested, ElementsAre("/spreadsheets/d/DOC42/export?format=csv"));
}

TEST_F(OnlineListTest, CsvRowsBecomeDirectDownloadLinks) {
    struct Case {
        const char* csv;
        std::vector<std::string> links;
    };
    // Turning ?dl=0 into ?dl=1 is done by replacing the last character. White space has to be
    // trimmed first: in the third case the last character would otherwise be a tab or line end and
    // not the 0.
    const std::vector<Case> cases = {
        // a header, a blank line, Windows line ends
        {"video\r\nhttps://www.dropbox.com/s/a/one.mp4?dl=0\r\n\r\nhttps://www.dropbox.com/s/b/two.mp4?dl=0\r\n",
         {"https://www.dropbox.com/s/a/one.mp4?dl=1", "https://www.dropbox.com/s/b/two.mp4?dl=1"}},
        {"https://dl.dropbox.com/x?dl=0", {"https://dl.dropbox.com/x?dl=1"}},
        {"  https://www.dropbox.com/c?dl=0 \t\r\n", {"https://www.dropbox.com/c?dl=1"}},
        // whatever the last character, it becomes "1"
        {"https://www.dropbox.com/d.mp4\n", {"https://www.dropbox.com/d.mp1"}},
        // the host test is case-sensitive; other lines are dropped
        {"https://www.DROPBOX.com/e?dl=0\nnotes\nhttps://www.dropbox.com/f?dl=0\n", {"https://www.dropbox.com/f?dl=1"}},
        // the link is a row's first column: notes beside it, quoted or not, are left out, and
        // a row whose first column is no link is dropped
        {"https://www.dropbox.com/g?dl=0,extra\n\"https://www.dropbox.com/h?dl=0\",\"notes, \"\"more\"\"\"\n"
         "no link,https://www.dropbox.com/i?dl=0\n",
         {"https://www.dropbox.com/g?dl=1", "https://www.dropbox.com/h?dl=1"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case has its own document id, csv0, csv1 and so on, so no reply can be mistaken for
        // that of another case.
        const std::string id = "csv" + std::to_string(i);
        {
            std::lock_guard lock(mutex);
            sheets[id] = cases[i].csv;
        }
        Outcome outcome = RunGetUrls(id);
        ASSERT_TRUE(outcome.links) << cases[i].csv;
        EXPECT_EQ(*outcome.links, cases[i].links) << cases[i].csv;
        EXPECT_EQ(outcome.errors, 0);
        // Links are logged by an index that starts at 0, and in their converted form.
        EXPECT_EQ(Log().Count("link 0 - " + cases[i].links[0]), 1);
    }
}

TEST_F(OnlineListTest, AnUnusableListRunsErrorAndNeverSuccess) {
    sheets["header"] = "video link\n\n";
    // One row with another scheme spoils the whole list: the first row alone would be a usable
    // link, yet the outcome is an error.
    sheets["file"] = "https://www.dropbox.com/s/a.mp4?dl=0\nfile:///etc/passwd?dropbox.com=0\n";
    sheets["concat"] = "concat:/etc/passwd|dropbox.com0\n";
    // The first column ends at the first comma, which leaves "subfile:" here and "data:text/plain"
    // in the next sheet. Neither contains the host name, so both count as having no link.
    sheets["subfile"] = "subfile:,,start,0,end,0,:/etc/passwd#dropbox.com0\n";
    sheets["data"] = "data:text/plain,dropbox.com0\n";
    sheets["ftp"] = "ftp://127.0.0.1:2121/dropbox.com0\n";
    sheets["playlist"] = "#EXTM3U dropbox.com\n";
    for (const char* id : {"missing", "header", "file", "concat", "subfile", "data", "ftp", "playlist"}) {
        Outcome outcome = RunGetUrls(id);
        EXPECT_EQ(outcome.errors, 1) << id;
        EXPECT_EQ(outcome.successes, 0) << id;
    }
    // Holds for the "file" sheet too, whose first row is good, so no link is logged from a list
    // that is going to be refused.
    EXPECT_EQ(Log().CountContaining("link 0 - "), 0);
    // The header, and the two whose first column holds no link at all.
    EXPECT_EQ(Log().CountContaining("level list has no video link"), 3);
    // These are file, concat, ftp and playlist: the host name is in their first column, but the
    // text does not start as a web address.
    EXPECT_GE(Log().CountContaining("is not http or https"), 4);
}

TEST_F(OnlineListTest, ARequestSlowerThanTheTimeOutEndsInErrorNeverSuccess) {
    Outcome outcome = RunGetUrls("slow");
    EXPECT_EQ(outcome.errors, 1);
    // Set only after the error has been seen, so it was the time limit that ended the request and
    // not a reply.
    release = true;
    Step(5);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_FALSE(outcome.links);
}

TEST_F(OnlineListTest, TheListTimeOutIsThreeSecondsUnlessConfigured) {
    EXPECT_DOUBLE_EQ(LoaderUtility::ListTimeoutSeconds(), 0.4);
    // An empty document takes away the 0.4 written by SetUp, which lets the default show.
    WriteConfig("{}");
    EXPECT_DOUBLE_EQ(LoaderUtility::ListTimeoutSeconds(), 3.0);
}

TEST_F(OnlineListTest, AShareLinkWithoutAPathRunsError) {
    auto errors = std::make_shared<int>(0);
    // No frame is stepped before the check, so a link that cannot be parsed is reported inside
    // StartRoutine itself. The success callback may be null.
    runner->StartRoutine(LoaderUtility::GetUrls("nonsense", nullptr, [errors] { ++*errors; }));
    EXPECT_EQ(*errors, 1);
}

class OnlineBalanceServiceTest : public OnlineListTest {};

TEST_F(OnlineBalanceServiceTest, LoadStoresTheLinksThenRunsSuccessOnALaterFrame) {
    sheets["levels"] = "https://www.dropbox.com/s/1.mp4?dl=0\nhttps://www.dropbox.com/s/2.mp4?dl=0\n";
    // Load takes no address; it uses the configured URL, so this has to be set first.
    Scripts::Config::Settings::SetConfigUrl(ShareLink("levels"));
    auto service = std::make_shared<OnlineBalanceService>();
    int successes = 0, errors = 0;
    service->Load([&] { ++successes; }, [&] { ++errors; });
    EXPECT_EQ(successes + errors, 0) << "nothing runs inside Load";
    ASSERT_TRUE(StepUntil([&] { return successes + errors > 0; }));
    // A few more frames, to show that neither callback runs a second time.
    Step(3);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(service->LevelsCount(), 2);

    auto first = std::dynamic_pointer_cast<OnlineVideoData>(service->GetLevelBalance(1));
    auto again = std::dynamic_pointer_cast<OnlineVideoData>(service->GetLevelBalance(1));
    ASSERT_TRUE(first && again);
    // Each call builds a new object, unlike the offline service, which returns the same one.
    // Callers must compare the Url and not the pointer.
    EXPECT_NE(first, again);
    EXPECT_EQ(first->Url(), again->Url());
    EXPECT_EQ(first->Url(), "https://www.dropbox.com/s/1.mp4?dl=1");
    for (int level : {0, 3}) EXPECT_THROW(service->GetLevelBalance(level), Engine::IndexOutOfRangeError);
}

TEST_F(OnlineBalanceServiceTest, AFailedLoadRunsErrorAndAnotherLoadReplacesTheLinks) {
    // No sheet is stored under this id yet, so the first Load meets a server error and leaves the
    // list empty.
    Scripts::Config::Settings::SetConfigUrl(ShareLink("later"));
    auto service = std::make_shared<OnlineBalanceService>();
    int successes = 0, errors = 0;
    service->Load([&] { ++successes; }, [&] { ++errors; });
    ASSERT_TRUE(StepUntil([&] { return errors == 1; }));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(service->LevelsCount(), 0);
    EXPECT_THROW(service->GetLevelBalance(1), Engine::IndexOutOfRangeError);

    {
        std::lock_guard lock(mutex);
        sheets["later"] = "https://www.dropbox.com/s/a.mp4?dl=0\n";
    }
    service->Load([&] { ++successes; }, [&] { ++errors; });
    ASSERT_TRUE(StepUntil([&] { return successes == 1; }));
    EXPECT_EQ(service->LevelsCount(), 1);
    {
        std::lock_guard lock(mutex);
        sheets["later"] = "https://www.dropbox.com/s/b.mp4?dl=0\nhttps://www.dropbox.com/s/c.mp4?dl=0\n";
    }
    // Both callbacks may be null. The end of this load shows only in the count going from 1 to 2,
    // which also proves that the new links replace the old one and are not added to it.
    service->Load(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return service->LevelsCount() == 2; }));
    EXPECT_EQ(errors, 1);
}

TEST_F(OnlineBalanceServiceTest, TheConfigUrlIsASettingOfTheConfigDocument) {
    EXPECT_EQ(Scripts::Config::Settings::ConfigUrl(), Scripts::Config::Settings::DefaultConfigUrl);
    WriteConfig(R"({"ConfigUrl": "https://sheets.example/spreadsheets/d/X/edit?usp=sharing"})");
    EXPECT_EQ(Scripts::Config::Settings::ConfigUrl(), "https://sheets.example/spreadsheets/d/X/edit?usp=sharing");
    // A URL set in code wins over the one in the document.
    Scripts::Config::Settings::SetConfigUrl("https://other.example/spreadsheets/d/Y/edit");
    EXPECT_EQ(Scripts::Config::Settings::ConfigUrl(), "https://other.example/spreadsheets/d/Y/edit");
    WriteConfig("{ not json");
    // Drops the URL set above, which would otherwise hide what happens when the document cannot be
    // read.
    Scripts::Config::Settings::ResetForTests();
    EXPECT_EQ(Scripts::Config::Settings::ConfigUrl(), Scripts::Config::Settings::DefaultConfigUrl);
    // The fallback is not silent: the problem names the file and the place, for the start-up to stop on.
    const std::string problem = Scripts::Config::ConfigDocument::Problem();
    EXPECT_NE(problem.find("config.json"), std::string::npos) << problem;
    EXPECT_NE(problem.find("line 1"), std::string::npos) << problem;
}

}  // namespace
}  // namespace BalanceTests
