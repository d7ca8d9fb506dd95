/*
 * Runs pulls against a local HTTP server and judges them by exit code, report text, requests
 * received and the files left in the clip folder. A typical test sets clips and a level list,
 * pulls once to get a known folder, changes the server, the list or a local file, and pulls again.
 * The manifest in the clip folder links the two pulls, since it records the tag and hash of each
 * level; .pull holds unfinished work. Where a test counts requests, it calls ForgetSeen between
 * the pulls so that only the later one is counted.
 */
#include "app/content/PullManifest.h"
#include "tests/app/content/ContentFixture.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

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
    EXPECT_FALSE(std::filesystem::exists(Clips() / ".pull")) << "nothing staged is left behind";

    std::string problem;
    const auto manifest = App::Content::PullManifest::Read(Clips(), problem);
    // The problem text is streamed so that a manifest that could not be read explains the wrong
    // count.
    ASSERT_EQ(manifest.Levels().size(), 3u) << problem;
    EXPECT_EQ(manifest.Find(2)->sha256, Sha256Of(TestClip("clip_3s")));
    EXPECT_EQ(manifest.Find(2)->etag, clips["b"].etag);
    EXPECT_EQ(manifest.Find(2)->link, server.Url("/clips/b?dl=1")) << "the loader's direct-download form";

    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(PullCommandTest, ASecondPullAsksConditionallyAndTransfersNoBody) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    ForgetSeen();

    const Outcome again = Pull();
    EXPECT_EQ(again.exitCode, 0) << again.output;
    const auto requests = Seen();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        // 304 is the answer to a conditional request whose tag still matches. Together with the
        // sent If-None-Match and the empty body, it shows that the clip was confirmed, not
        // transferred.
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
    // The link stays the same and only the content behind it changes, so the list alone cannot
    // reveal the difference.
    SetClip("b", TestClip("clip_1s"));
    ForgetSeen();

    const Outcome again = Pull();
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("clip_1s"));
    int bodies = 0;
    // Adds 1 for each request that carried a body; unchanged levels add 0.
    for (const auto& request : Seen()) bodies += request.bodyBytes > 0;
    EXPECT_EQ(bodies, 1);
    std::string problem;
    EXPECT_EQ(App::Content::PullManifest::Read(Clips(), problem).Find(2)->sha256, Sha256Of(TestClip("clip_1s")));
}

TEST_F(PullCommandTest, AConnectionDroppedHalfWayIsResumedByARangeRequest) {
    const std::string clip = TestClip("clip_3s");
    const size_t half = clip.size() / 2;
    // Atomic because the handler runs on a server thread, not on the test's own.
    std::atomic<int> served{0};
    std::vector<std::string> ranges;
    server.Routes().Get("/drop/clip", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex);
            ranges.push_back(req.get_header_value("Range"));
        }
        // Both answers carry the same tag, so the second half belongs to the same version of the
        // clip as the first.
        res.set_header("ETag", "\"v1\"");
        // Taken once per request and copied into the provider, so the first answer is cut however
        // often its provider is called, and later answers are served in full.
        const bool first = served++ == 0;
        // The full length is announced up front, which is what makes the early end recognisable as
        // a broken transfer.
        res.set_content_provider(clip.size(), "video/mp4",
                                 [&clip, half, first](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (first && offset >= half) return false;  // the connection breaks here
                                     // With a clip of 1000 bytes, the first answer writes 0 to 499
                                     // and breaks when called again at offset 500. The resumed
                                     // request arrives with offset 500 and gets the remaining 500
                                     // bytes.
                                     const size_t end = first ? std::min(offset + length, half) : offset + length;
                                     sink.write(clip.data() + offset, end - offset);
                                     return true;
                                 });
    });
    SetList({server.Url("/drop/clip?dl=0")});

    const Outcome pull = Pull();
    ASSERT_EQ(pull.exitCode, 0) << pull.output;
    EXPECT_EQ(Sha256Of(ReadFile(Clips() / "Level_1.mp4")), Sha256Of(clip));
    std::lock_guard lock(mutex);
    // Exactly two requests: the first without a Range header, the second open-ended from the first
    // byte not yet received. A third would mean that the resume itself did not hold.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    EXPECT_EQ(ranges[1], "bytes=" + std::to_string(half) + "-");
    EXPECT_THAT(pull.output, HasSubstr("resumed 1 time)"));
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
    // The last two rows claim to be video, so the declared type cannot be what gives them away.
    // The cut clip is sent as a complete answer of 9000 bytes, so the transfer succeeds and only a
    // look at the content can fail it.
    const std::vector<Case> cases = {
        {"a web page", "<!doctype html><html><body>Sign in to download</body></html>", "text/html; charset=utf-8",
         "web page"},
        {"garbage", std::string(20000, '\x5a'), "video/mp4", "not a playable video"},
        {"a cut clip", TestClip("clip_3s").substr(0, 9000), "video/mp4", "not a playable video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each round without earlier clips. An older Level_2.mp4 would be kept after a
        // failure and spoil the check that none exists.
        std::filesystem::remove_all(Clips());
        SetClip("a", TestClip("clip_1s"));
        SetClip("bad", c.body, c.type);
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
    // Counts connections, so a redirect that was followed to this address would show up even
    // though the level fails either way.
    TestSupport::SilentListener canary;
    server.Routes().Get("/to-file",
                        [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("file://" + local); });
    server.Routes().Get("/to-ftp", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://" + canary.Address() + "/clip.mp4");
    });
    SetClip("a", TestClip("clip_1s"));

    // Level 1 is a good link, so the failures of levels 2 and 3 are down to their redirects and
    // not to the list or the server.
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
    // In contrast to the redirects above, the file address is in the list itself, and even the
    // good first link must then go unused.
    SetList({Link("a"), "file://" + local + "?127.0.0.1"});
    const Outcome listed = Pull();
    EXPECT_EQ(listed.exitCode, 1) << listed.output;
    EXPECT_THAT(listed.output, HasSubstr("the level list could not be fetched"));
    EXPECT_FALSE(std::filesystem::exists(Clips() / "Level_1.mp4"));
}

TEST_F(PullCommandTest, LevelsDroppedFromTheListGoOnlyAfterAPullInWhichEveryLevelArrived) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    const std::string oldSecond = ReadFile(Clips() / "Level_2.mp4");

    // The new list has two levels, and its second one answers 404. Level 3 is no longer listed,
    // yet its clip must outlast this pull.
    SetList({Link("a"), Link("missing")});
    const Outcome failing = Pull();
    EXPECT_EQ(failing.exitCode, 1) << failing.output;
    EXPECT_THAT(failing.output, HasSubstr("HTTP 404"));
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), oldSecond) << "a failed level keeps its old clip";
    EXPECT_TRUE(std::filesystem::exists(Clips() / "Level_3.mp4")) << "not removed after a failed pull";

    // Level numbers follow the position in the list: the clip that was level 3 is now level 2, and
    // the old Level_3.mp4 has to go.
    SetList({Link("a"), Link("c")});
    const Outcome complete = Pull();
    EXPECT_EQ(complete.exitCode, 0) << complete.output;
    EXPECT_EQ(ReadFile(Clips() / "Level_2.mp4"), TestClip("landscape_1s"));
    EXPECT_FALSE(std::filesystem::exists(Clips() / "Level_3.mp4"));
    std::string problem;
    EXPECT_EQ(App::Content::PullManifest::Read(Clips(), problem).Levels().size(), 2u);
}

// The folder a pull leaves is always one the game plays: a new level that fails holds
// back the levels after it, which wait checked in the staging folder; the next pull puts
// them in place after asking whether they changed, without fetching them again.
TEST_F(PullCommandTest, AFailedLevelWithoutAnOlderClipHoldsBackTheLevelsAfterIt) {
    SetClip("a", TestClip("clip_1s"));
    SetClip("b", TestClip("clip_3s"));
    SetClip("d", TestClip("landscape_1s"));
    SetClip("e", TestClip("rotated_90"));
    // Positions give a and b levels 1 and 2, the missing link level 3, and d and e levels 4 and 5.
    SetList({Link("a"), Link("b"), Link("missing"), Link("d"), Link("e")});

    const Outcome failed = Pull();
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_THAT(failed.output, HasSubstr("1 level of 5 failed:"));
    EXPECT_THAT(failed.output, HasSubstr("level 3: HTTP 404"));
    // The line break pins the end of the range, so a longer list of levels after "1-2" would not
    // match.
    EXPECT_THAT(failed.output, HasSubstr(": levels 1-2\n"));
    EXPECT_THAT(failed.output, HasSubstr("level 3 has no older clip, so levels 4-5 wait"));
    EXPECT_THAT(failed.output, HasSubstr("warning: level 4: landscape (96 x 64)"))
        << "the check's word on a clip it fetched";
    EXPECT_TRUE(std::filesystem::exists(Clips() / "Level_2.mp4"));
    for (const char* name : {"Level_3.mp4", "Level_4.mp4", "Level_5.mp4"})
        EXPECT_FALSE(std::filesystem::exists(Clips() / name)) << name;
    // A waiting clip already has its final name inside .pull, which sets it apart from an
    // unfinished .part file.
    EXPECT_EQ(ReadFile(Clips() / ".pull" / "Level_4.mp4"), TestClip("landscape_1s"));
    const Outcome check = Check(Resources());
    EXPECT_EQ(check.exitCode, 0) << "check and the game's start-up accept it:\n" << check.output;

    // Puts a clip behind the same link that failed, so the list stays as it was and only the
    // server's answer changes.
    SetClip("missing", TestClip("clip_1s"));
    ForgetSeen();
    const Outcome complete = Pull();
    EXPECT_EQ(complete.exitCode, 0) << complete.output;
    EXPECT_THAT(complete.output, HasSubstr("all 5 levels in place"));
    EXPECT_EQ(ReadFile(Clips() / "Level_4.mp4"), TestClip("landscape_1s"));
    EXPECT_EQ(ReadFile(Clips() / "Level_5.mp4"), TestClip("rotated_90"));
    EXPECT_FALSE(std::filesystem::exists(Clips() / ".pull"));
    for (const auto& request : Seen()) {
        const bool fetchedNow = request.path == "/clips/missing";
        // Checks both directions: the formerly missing clip must bring a body, and the others must
        // not.
        EXPECT_EQ(request.bodyBytes > 0, fetchedNow) << request.path << " " << request.status;
    }
    EXPECT_EQ(Check(Resources()).exitCode, 0);
}

TEST_F(PullCommandTest, ADamagedManifestMeansEveryLevelIsFetchedWhole) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    const std::string whole = ReadFile(Clips() / "manifest.json");
    // Edits a copy, so each damage starts from the intact text. If the searched text is not in the
    // manifest, find returns npos and replace throws, so a changed format cannot pass unnoticed.
    // The size edit keeps the JSON well formed: "size": 1200 becomes "size": 5.5e26, "x": 1200.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Cut, or numbers no integer holds: read by the checked reader, never converted.
    for (const std::string& damaged :
         {std::string("{\"levels\": [ {\"level\": "), replaced("\"level\": 1", "\"level\": 4.4e68"),
          replaced("\"level\": 2", "\"level\": -2"), replaced("\"size\": ", "\"size\": 5.5e26, \"x\": ")}) {
        SCOPED_TRACE(damaged);
        // The pull of the previous round has written a good manifest again, so each round has to
        // damage it anew.
        std::ofstream(Clips() / "manifest.json", std::ios::trunc) << damaged;
        ForgetSeen();
        const Outcome again = Pull();
        EXPECT_EQ(again.exitCode, 0) << again.output;
        EXPECT_THAT(again.output, HasSubstr("manifest.json"));
        // Without a usable record there is no tag to send, so the requests must be unconditional
        // even though the clips are still in the folder.
        for (const auto& request : Seen()) EXPECT_TRUE(request.ifNoneMatch.empty()) << request.path;
        std::string problem;
        EXPECT_EQ(App::Content::PullManifest::Read(Clips(), problem).Levels().size(), 3u) << "written whole again";
    }
}

TEST_F(PullCommandTest, TheListOrItsSettingsFailingChangesNothing) {
    ServeThreeLevels();
    ASSERT_EQ(Pull().exitCode, 0);
    const std::string manifest = ReadFile(Clips() / "manifest.json");

    // A list without links must count as a failure. Taken as a list of zero levels, it would allow
    // every clip to be removed.
    SetList({"no link in this list"});
    const Outcome empty = Pull();
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_THAT(empty.output, HasSubstr("level list has no video link; nothing was changed"));

    std::ofstream(config) << "{ broken";
    const Outcome broken = Pull();
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_THAT(broken.output, HasSubstr(config.string()));

    // Compared after both failures, so neither the empty list nor the broken settings may have
    // touched the manifest or the clips.
    EXPECT_EQ(ReadFile(Clips() / "manifest.json"), manifest);
    EXPECT_EQ(ReadFile(Clips() / "Level_3.mp4"), TestClip("landscape_1s"));
}

TEST_F(PullCommandTest, WhatAMakerMeetsSaysWhatHappened) {
    // The address a failed list names is the export address the loader fetched.
    const std::string settings = ReadFile(config);
    // The settings hold the address as copied from a browser, ending in /edit?usp=sharing, while
    // the message must name the /export?format=csv address that was actually requested.
    std::ofstream(config, std::ios::trunc)
        << "{\"ConfigUrl\": \"" << server.Url("/spreadsheets/d/GONE/edit?usp=sharing")
        << "\", \"SpreadsheetServiceAddress\": \"" << server.Url("") << "\", \"VideoLinkHost\": \"127.0.0.1\"}";
    const Outcome gone = Pull();
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_THAT(gone.output, HasSubstr("could not be fetched: level list request to " +
                                       server.Url("/spreadsheets/d/GONE/export?format=csv") + " failed: HTTP 404"));
    EXPECT_THAT(gone.output, HasSubstr("nothing was changed"));
    EXPECT_FALSE(std::filesystem::exists(Clips() / ".pull")) << "no lock or staging folder is left";

    // A settings file that is not a file.
    const std::filesystem::path fifo = Folder() / "settings.fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
    // file type has to be noticed first, or the pull would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    App::Content::PullOptions options;
    options.config = fifo;
    options.into = Resources();
    // Calls RunPull directly because this case needs its own settings path.
    const Outcome fromFifo = Capture([&](std::FILE* out) { return App::Content::RunPull(options, out, false, stop); });
    EXPECT_EQ(fromFifo.exitCode, 1);
    EXPECT_THAT(fromFifo.output, HasSubstr("not a regular file"));

    // --into a folder that is not there yet is made; the report counts in words.
    std::ofstream(config, std::ios::trunc) << settings;
    SetClip("a", TestClip("clip_1s"));
    SetList({Link("a")});
    options.config = config;
    // Two folder levels are missing, and the clips go one deeper still, into Balance.
    options.into = Folder() / "new" / "release";
    const Outcome made = Capture([&](std::FILE* out) { return App::Content::RunPull(options, out, false, stop); });
    EXPECT_EQ(made.exitCode, 0) << made.output;
    const std::string& report = made.output;
    EXPECT_TRUE(std::filesystem::exists(options.into / "Balance" / "Level_1.mp4")) << report;
    EXPECT_THAT(report, HasSubstr("1 level in the list"));
    // With a single level the noun must stay singular, in the count as well as in the closing
    // line.
    EXPECT_THAT(report, HasSubstr("all 1 level in place"));
    EXPECT_THAT(report, HasSubstr("; took "));
    EXPECT_THAT(report, Not(HasSubstr("link 0")));
}

}  // namespace
}  // namespace ContentTests
