#include "app/content/PullManifest.h"
#include "tests/app/content/ContentFixture.h"
#include "support/ChildProcess.h"
#include "support/WallClockWait.h"

#include <gmock/gmock.h>

#include <signal.h>

namespace ContentTests {
namespace {

using ::testing::HasSubstr;

// The content program as a process of its own, so that it can be killed; its output goes
// to `output`, its data folder is `dataHome`.
TestSupport::ChildProcess ContentProcess(std::vector<std::string> args, const std::filesystem::path& output,
                                         const std::filesystem::path& dataHome) {
    args.insert(args.begin(), VL_CONTENT_PROGRAM);
    return TestSupport::ChildProcess(args, {{"XDG_DATA_HOME", dataHome.string()}},
                                     TestSupport::ChildProcess::Output::ToFile, output);
}

// A pull of changed clips is stopped while level 1 is half-way through; the folder of the
// earlier pull must be as it was, and the game must still be able to read it.
class PullInterruptTest : public ContentFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        server.Routes().Get("/slow/clip", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                slowRanges.push_back(req.get_header_value("Range"));
            }
            res.set_header("ETag", "\"slow-v2\"");
            const std::string& clip = slowClip;
            res.set_content_provider(
                clip.size(), "video/mp4", [this, &clip](size_t offset, size_t length, httplib::DataSink& sink) {
                    const size_t half = clip.size() / 2;
                    if (offset >= half && !release) {
                        halfSent = true;
                        TestSupport::WaitFor([this] { return release.load(); }, 20);
                        return false;  // this connection belonged to the stopped pull
                    }
                    sink.write(clip.data() + offset, std::min(length, offset < half ? half - offset : length));
                    return true;
                });
        });
    }
    void TearDown() override {
        release = true;
        ContentFixture::TearDown();
    }

    std::string slowClip = TestClip("clip_3s");
    std::atomic<bool> halfSent{false};
    std::atomic<bool> release{false};
    // The Range header of each request for the slow clip, in order of arrival; empty if the
    // request had none. Guarded by mutex.
    std::vector<std::string> slowRanges;
};

TEST_P(PullInterruptTest, AStoppedPullLeavesTheEarlierFolderUntouchedAndTheNextOneResumes) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(Clips()))
        before[entry.path().filename().string()] = ReadFile(entry.path());

    SetClip("b", TestClip("clip_1s"));
    SetClip("c", TestClip("clip_1s"));
    SetList({server.Url("/slow/clip?dl=0"), Link("b"), Link("c")});
    TestSupport::ChildProcess pull = ContentProcess(
        {"pull", "--config", config.string(), "--into", Resources().string()}, Folder() / "out.txt", Folder() / "data");
    ASSERT_TRUE(TestSupport::WaitFor([this] { return halfSent.load(); }, 20)) << ReadFile(Folder() / "out.txt");
    ASSERT_TRUE(TestSupport::WaitFor([this] { return Seen().size() >= 5; }, 20)) << "levels 2 and 3 arrived meanwhile";
    ASSERT_TRUE(TestSupport::WaitFor(
        [this] {
            return std::filesystem::exists(Clips() / ".pull" / "Level_2.mp4") &&
                   std::filesystem::exists(Clips() / ".pull" / "Level_3.mp4");
        },
        20))
        << "and were checked";
    // The server has sent half; the stop must come after the pull has it on disk, and after
    // the body has run long enough to have its resume note, which a kill leaves too.
    const std::filesystem::path part = Clips() / ".pull" / "Level_1.part";
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] {
            std::error_code ec;
            return std::filesystem::file_size(part, ec) == slowClip.size() / 2 &&
                   std::filesystem::exists(Clips() / ".pull" / "Level_1.part.json");
        },
        20))
        << ReadFile(Folder() / "out.txt");

    pull.Signal(GetParam());
    const int exitCode = pull.Wait(10).value_or(-1);
    const std::string output = ReadFile(Folder() / "out.txt");
    if (GetParam() == SIGKILL) {
        EXPECT_EQ(exitCode, 128 + SIGKILL);
    } else {
        EXPECT_EQ(exitCode, 130) << output;
        EXPECT_THAT(output, HasSubstr("was not changed"));
        EXPECT_THAT(output, HasSubstr("the next pull puts levels 2-3 (fetched and checked"));
        EXPECT_THAT(output, HasSubstr("it goes on with level 1 where this pull stopped"));
    }

    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(Clips()))
        if (entry.is_regular_file()) after[entry.path().filename().string()] = ReadFile(entry.path());
    EXPECT_EQ(after, before);
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << check.output;

    release = true;
    ForgetSeen();
    const Outcome resumed = Pull();
    EXPECT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_1.mp4"), slowClip);
    std::string problem;
    EXPECT_EQ(App::Content::PullManifest::Read(Clips(), problem).Find(1)->sha256, Sha256Of(slowClip))
        << "the record is of the whole clip, the part from the stopped pull included";
    EXPECT_EQ(ReadFile(Clips() / "Level_3.mp4"), TestClip("clip_1s"));
    // Levels 2 and 3 were finished and checked before the stop: the next pull only asks.
    for (const auto& request : Seen()) {
        EXPECT_EQ(request.status, 304) << request.path;
        EXPECT_EQ(request.bodyBytes, 0u) << request.path;
    }
    std::lock_guard lock(mutex);
    ASSERT_EQ(slowRanges.size(), 2u);
    EXPECT_EQ(slowRanges[1], "bytes=" + std::to_string(slowClip.size() / 2) + "-") << "goes on where it stopped";
}

INSTANTIATE_TEST_SUITE_P(Signals, PullInterruptTest, ::testing::Values(SIGINT, SIGTERM, SIGKILL), [](const auto& info) {
    return info.param == SIGINT ? "CtrlC" : info.param == SIGTERM ? "Terminated" : "Killed";
});

}  // namespace
}  // namespace ContentTests
