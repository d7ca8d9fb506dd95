/*
 * Runs the pull command against the local server of ContentFixture and checks what it leaves on
 * disk, what it reports and which requests it made. Many tests pull once to reach a good state,
 * change the server, the list or a local file, and pull again. The manifest in the clip folder
 * links the two runs: it keeps the entity tag and hash of each level, and the second run sends
 * those tags as conditions. Across the failure cases the expected rule is that a level which does
 * not arrive leaves existing clips in place.
 */
#include "app/content/PullManifest.h"
#include "tests/app/content/ContentFixture.h"

#include <gmock/gmock.h>

namespace ContentTests {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class PullCommandTest : public ContentFixture {};

TEST_F(PullCommandTest, ThreeLinksArePulledIntoAnEmptyFolderThatThenChecksOut) {
    ServeThreeLevels();
    const Outcome pull = Pull();
    ASSERT_EQ(pull.exitCode, 0) << pull.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_1.mp4"), TestClip("clip_1s"));
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("clip_3s"));
    EXPECT_EQ(ReadFile(Clips() / "Level_3.mp4"), TestClip("landscape_1s"));
    // Clips are gathered in this subfolder before they take their final names, so its absence
    // shows that the pull finished tidying up.
    EXPECT_FALSE(std::filesystem::exists(Clips() / ".pull")) << "nothing staged is left behind";

    std::string problem;
    const auto manifest = App::Content::PullManifest::Read(Clips(), problem);
    // The size is asserted first because the lines below dereference what Find(2) returns.
    ASSERT_EQ(manifest.Levels().size(), 3u) << problem;
    EXPECT_EQ(manifest.Find(2)->sha256, Sha256Of(TestClip("clip_3s")));
    // The tag is stored exactly as sent, quotes included, because it must match character for
    // character when it goes back to the server.
    EXPECT_EQ(manifest.Find(2)->etag, clips["b"].etag);
    EXPECT_EQ(manifest.Find(2)->link, server.Url("/clips/b?dl=1")) << "the loader's direct-download form";

    // The folder a pull produces has to satisfy the check command too, which ties the two commands
    // together.
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(PullCommandTest, ASecondPullAsksConditionallyAndTransfersNoBody) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    // Drops the three requests of the first pull, so the count of 3 below belongs to the second.
    ForgetSeen();

    const Outcome again = Pull();
    EXPECT_EQ(again.exitCode, 0) << again.output;
    const auto requests = Seen();
    ASSERT_EQ(requests.size(), 3u);
    // A 304 alone would not show why it was sent, so the condition header and the empty body are
    // checked as well.
    for (const auto& request : requests) {
        EXPECT_EQ(request.status, 304) << request.path;
        EXPECT_FALSE(request.ifNoneMatch.empty()) << request.path;
        EXPECT_EQ(request.bodyBytes, 0u) << request.path;
    }
    EXPECT_THAT(again.output, HasSubstr("0 fetched, 3 unchanged"));
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("clip_3s"));
}

TEST_F(PullCommandTest, AClipChangedOnTheServerIsFetchedAgainAndOnlyThatOne) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    // New bytes give clip "b" a new entity tag. The tag kept from the first pull no longer
    // matches, so this clip is sent in full while the other two still answer 304.
    SetClip("b", TestClip("clip_1s"));
    ForgetSeen();

    const Outcome again = Pull();
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("clip_1s"));
    int bodies = 0;
    // Adds 1 for each answer that carried a body, since the comparison converts to 0 or 1.
    for (const auto& request : Seen()) bodies += request.bodyBytes > 0;
    EXPECT_EQ(bodies, 1);
    std::string problem;
    EXPECT_EQ(App::Content::PullManifest::Read(Clips(), problem).Find(2)->sha256, Sha256Of(TestClip("clip_1s")));
}

TEST_F(PullCommandTest, AConnectionDroppedHalfWayIsResumedByARangeRequest) {
    const std::string clip = TestClip("clip_3s");
    const size_t half = clip.size() / 2;
    // Atomic because the handler runs on a server thread while the counter lives in the test.
    std::atomic<int> served{0};
    std::vector<std::string> ranges;
    server.Routes().Get("/drop/clip", [&](const httplib::Request& req, httplib::Response& res) {
        {
            // The extra braces release the lock before the rest of the answer is prepared.
            std::lock_guard lock(mutex);
            ranges.push_back(req.get_header_value("Range"));
        }
        res.set_header("ETag", "\"v1\"");
        // The counter is raised after it is read, so only the first request sees 0 and gets the
        // broken answer.
        const bool first = served++ == 0;
        // The server calls this after the handler has returned. `first` belongs to the handler and
        // is therefore copied, while `clip` and `half` live in the test and can be referenced.
        res.set_content_provider(clip.size(), "video/mp4", [&clip, half, first](size_t offset, size_t length, httplib::DataSink& sink) {
            if (first && offset >= half) return false;  // the connection breaks here
            // The first answer is cut exactly at the half. For a clip of 1000 bytes it delivers
            // bytes 0 to 499 and then breaks, and the second request asks for "bytes=500-".
            const size_t end = first ? std::min(offset + length, half) : offset + length;
            sink.write(clip.data() + offset, end - offset);
            return true;
        });
    });
    SetList({server.Url("/drop/clip?dl=0")});

    const Outcome pull = Pull();
    ASSERT_EQ(pull.exitCode, 0) << pull.output;
    // Comparing hashes keeps a failure message short, where comparing the clips would print their
    // raw bytes.
    EXPECT_EQ(Sha256Of(ReadFile(Clips() / "Level_1.mp4")), Sha256Of(clip));
    std::lock_guard lock(mutex);
    // Exactly two requests: a complete restart or a further attempt would show up here.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    EXPECT_EQ(ranges[1], "bytes=" + std::to_string(half) + "-");
    EXPECT_THAT(pull.output, HasSubstr("resumed 1 times"));
}

// A link that does not give a video fails its level only: the other levels are in place,
// nothing of it is left in the folder, and the exit code says so.
TEST_F(PullCommandTest, ALinkThatServesAPageOrGarbageFailsThatLevelAndLeavesNoFile) {
    struct Case {
        const char* name;
        std::string body;
        const char* type;
        const char* why;
    };
    // The garbage and the cut clip are served as video/mp4, so only a look at the content can
    // reveal them, while the page is also given away by its type.
    const std::vector<Case> cases = {
        {"a web page", "<!doctype html><html><body>Sign in to download</body></html>", "text/html; charset=utf-8", "web page"},
        {"garbage", std::string(20000, '\x5a'), "video/mp4", "not a playable video"},
        {"a cut clip", TestClip("clip_3s").substr(0, 9000), "video/mp4", "not a playable video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the results of the previous case, because its Level_1.mp4 would satisfy the
        // check below without a new download.
        std::filesystem::remove_all(Clips());
        SetClip("a", TestClip("clip_1s"));
        SetClip("bad", c.body, c.type);
        // Level 1 has a good link, which shows that the failure of level 2 stays with level 2.
        SetList({Link("a"), Link("bad")});

        const Outcome pull = Pull();
        EXPECT_EQ(pull.exitCode, 1) << pull.output;
        EXPECT_THAT(pull.output, HasSubstr("level 2: failed: "));
        EXPECT_THAT(pull.output, HasSubstr(c.why));
        EXPECT_TRUE(std::filesystem::exists(Clips() / "Level_1.mp4"));
        EXPECT_FALSE(std::filesystem::exists(Clips() / "Level_2.mp4"));
        EXPECT_FALSE(std::filesystem::exists(Clips() / ".pull" / "Level_2.part"));
    }
}

TEST_F(PullCommandTest, HostileLinksAreRefusedAndNothingLocalIsOpened) {
    // A real clip on this machine: had it been opened, its level would have succeeded.
    const std::string local = std::filesystem::absolute(std::string(VL_TEST_DATA_DIR) + "/clip_1s.mp4").string();
    // Listens in place of an FTP server. Its count of accepted connections shows whether the
    // redirect was followed, even if the download then failed.
    TestSupport::SilentListener canary;
    server.Routes().Get("/to-file", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("file://" + local); });
    server.Routes().Get("/to-ftp", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://" + canary.Address() + "/clip.mp4");
    });
    SetClip("a", TestClip("clip_1s"));

    // The links themselves point to the allowed host and pass as list entries; the forbidden
    // schemes appear only in the redirects.
    SetList({Link("a"), server.Url("/to-file?dl=0"), server.Url("/to-ftp?dl=0")});
    const Outcome redirected = Pull();
    EXPECT_EQ(redirected.exitCode, 1) << redirected.output;
    EXPECT_THAT(redirected.output, HasSubstr("level 2: failed"));
    EXPECT_THAT(redirected.output, HasSubstr("level 3: failed"));
    EXPECT_FALSE(std::filesystem::exists(Clips() / "Level_2.mp4"));
    EXPECT_FALSE(std::filesystem::exists(Clips() / "Level_3.mp4"));
    EXPECT_EQ(canary.Accepted(), 0);

    // A list with a file: line is the game's own rule: no link of it is used at all.
    std::filesystem::remove_all(Clips());
    // The local path carries the configured video host in its query, so a mere search for the host
    // name in the line would accept it.
    SetList({Link("a"), "file://" + local + "?127.0.0.1"});
    const Outcome listed = Pull();
    EXPECT_EQ(listed.exitCode, 1) << listed.output;
    EXPECT_THAT(listed.output, HasSubstr("the level list could not be fetched"));
    // Level 1 is missing although its link is good, because the list is refused as a whole.
    EXPECT_FALSE(std::filesystem::exists(Clips() / "Level_1.mp4"));
}

TEST_F(PullCommandTest, LevelsDroppedFromTheListGoOnlyAfterAPullInWhichEveryLevelArrived) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    const std::string oldSecond = ReadFile(Clips() / "Level_2.mp4");

    // No clip is registered under "missing", so the server answers 404. The list is also one level
    // shorter than before.
    SetList({Link("a"), Link("missing")});
    const Outcome failing = Pull();
    EXPECT_EQ(failing.exitCode, 1) << failing.output;
    EXPECT_THAT(failing.output, HasSubstr("HTTP 404"));
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), oldSecond) << "a failed level keeps its old clip";
    // Level 3 is no longer in the list, but the clean-up waits for a pull without failures.
    EXPECT_TRUE(std::filesystem::exists(Clips() / "Level_3.mp4")) << "not removed after a failed pull";

    // Now both links work. Level 2 changes from clip "b" to clip "c", and the old third level can
    // go.
    SetList({Link("a"), Link("c")});
    const Outcome complete = Pull();
    EXPECT_EQ(complete.exitCode, 0) << complete.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("landscape_1s"));
    EXPECT_FALSE(std::filesystem::exists(Clips() / "Level_3.mp4"));
    std::string problem;
    EXPECT_EQ(App::Content::PullManifest::Read(Clips(), problem).Levels().size(), 2u);
}

TEST_F(PullCommandTest, ADamagedManifestMeansEveryLevelIsFetchedWhole) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    // Overwrites the manifest with JSON that breaks off inside an entry, while the three clips
    // stay as they were.
    std::ofstream(Clips() / "manifest.json") << "{\"levels\": [ {\"level\": ";
    ForgetSeen();

    const Outcome again = Pull();
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_THAT(again.output, HasSubstr("manifest.json"));
    // Without a readable manifest there are no stored tags, so no condition may be sent even
    // though the clips are on disk.
    for (const auto& request : Seen()) EXPECT_TRUE(request.ifNoneMatch.empty()) << request.path;
    std::string problem;
    EXPECT_EQ(App::Content::PullManifest::Read(Clips(), problem).Levels().size(), 3u) << "written whole again";
}

TEST_F(PullCommandTest, TheListOrItsSettingsFailingChangesNothing) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    // Kept as text to compare after both failures, so a manifest rewritten with different contents
    // would be noticed.
    const std::string manifest = ReadFile(Clips() / "manifest.json");

    // The server delivers this list normally, but it holds no link. It must not be read as a list
    // of zero levels, which would mean removing the clips.
    SetList({"no link in this list"});
    const Outcome empty = Pull();
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_THAT(empty.output, HasSubstr("level list has no video link; nothing was changed"));

    // From here on the config itself cannot be parsed, so the pull fails before it knows where the
    // list is, and the message names the file.
    std::ofstream(config) << "{ broken";
    const Outcome broken = Pull();
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_THAT(broken.output, HasSubstr(config.string()));

    // Checked after both failed pulls, so neither of them may have touched the manifest or the
    // last clip.
    EXPECT_EQ(ReadFile(Clips() / "manifest.json"), manifest);
    EXPECT_EQ(ReadFile(Clips() / "Level_3.mp4"), TestClip("landscape_1s"));
}

}  // namespace
}  // namespace ContentTests
