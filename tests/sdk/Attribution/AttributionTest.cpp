/*
 * Drives the attribution calls from start to tracked event and checks what reaches the outbox
 * file, the log and the pending count. Most tests start with a config whose outbox lies in the
 * temporary folder, track events and read the file back through Outbox::ReadFile. The started
 * state lasts as long as the engine's runtime: a second start in the same run is turned down,
 * while RestartEngine ends the session and leaves the file for the next start to load.
 * Parameterised suites repeat the pattern for unusual outbox paths, log levels and app tokens;
 * record parsing and the default path are tested without an engine.
 */
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "sdk/Attribution/Attribution.h"
#include "sdk/Attribution/Outbox.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace Sdk::Attribution {
namespace {

class AttributionTest : public TestSupport::EngineFixture {
protected:
    // Names the outbox file explicitly, which takes precedence over a default one; a test of the
    // default file therefore has to build its config itself.
    AttributionConfig Config(std::string token = "abcdefgh1234", Environment environment = Environment::Sandbox) {
        AttributionConfig config(std::move(token), environment);
        config.SetOutboxFile(OutboxPath());
        return config;
    }
    // The folder "data" need not exist, as the outbox creates it when it first writes. Tests that
    // put a file there beforehand create the folder themselves.
    std::filesystem::path OutboxPath() const { return TempDir() / "data/attribution_outbox.jsonl"; }

    // Uses the token as callback id too, so a record made from it is expected to hold the same
    // text in both fields.
    static AttributionEvent Event(const std::string& token, std::vector<std::pair<std::string, std::string>> params) {
        AttributionEvent event(token);
        event.SetCallbackId(token);
        for (const auto& [key, value] : params) event.AddCallbackParameter(key, value);
        return event;
    }
};

TEST_F(AttributionTest, TrackedEventIsOneJsonLineInTheOutboxAndSurvivesARestart) {
    Attribution::Start(Config());
    Attribution::TrackEvent(Event("event_token_start", {{"event_param_level", "7"}, {"mode", "hold"}}));

    // The file is read while the session is still running, so the event has to be on disk by the
    // time TrackEvent returns.
    std::ifstream in(OutboxPath());
    std::string line, extra;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_FALSE(std::getline(in, extra));
    OutboxRecord record;
    ASSERT_TRUE(OutboxRecord::FromLine(line, record));
    EXPECT_EQ(record.sequence, 1);
    EXPECT_EQ(record.eventToken, "event_token_start");
    EXPECT_EQ(record.callbackId, "event_token_start");
    EXPECT_EQ(record.environment, "sandbox");
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Comparing vectors of pairs checks the order of the parameters as well as their content.
    EXPECT_EQ(record.callbackParameters, (Params{{"event_param_level", "7"}, {"mode", "hold"}}));
    EXPECT_EQ(line.find("abcdefgh1234"), std::string::npos) << "the app token is not stored";

    RestartEngine();  // the session goes with its runtime, as quitting the game does
    Attribution::Start(Config());
    // Counted from the file: this session has tracked nothing yet.
    EXPECT_EQ(Attribution::PendingEvents(), 1);
    Attribution::TrackEvent(Event("event_token_end", {}));
    auto records = Outbox::ReadFile(OutboxPath());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].eventToken, "event_token_start");
    EXPECT_EQ(records[1].sequence, 2) << "sequence numbers continue across runs";
    EXPECT_TRUE(records[1].callbackParameters.empty());
}

TEST_F(AttributionTest, ADefaultOutboxFileServesAConfigThatNamesNoneAndIsFixedOnceStarted) {
    const std::filesystem::path chosen = TempDir() / "chosen/outbox.jsonl";
    // The default has to be set before the start. Once started, the same call only logs that the
    // file is not changed, as the second call below shows.
    Attribution::SetDefaultOutboxFile(chosen);
    Attribution::Start(AttributionConfig("abcdefgh1234", Environment::Sandbox));
    EXPECT_EQ(Attribution::OutboxFile(), chosen);
    Attribution::TrackEvent(Event("event_token_start", {}));
    EXPECT_EQ(Outbox::ReadFile(chosen).size(), 1u);

    Attribution::SetDefaultOutboxFile(TempDir() / "other.jsonl");
    EXPECT_EQ(Attribution::OutboxFile(), chosen);
    EXPECT_TRUE(Log().Contains("outbox file not changed"));

    RestartEngine();
    // After the restart the default can be set again, but this config names its own file.
    Attribution::SetDefaultOutboxFile(TempDir() / "other.jsonl");
    Attribution::Start(Config());
    EXPECT_EQ(Attribution::OutboxFile(), OutboxPath()) << "a file named by the config wins";
}

TEST_F(AttributionTest, FullOutboxDropsTheOldestWithOneWarning) {
    AttributionConfig config = Config();
    config.SetOutboxCapacity(3);
    Attribution::Start(config);
    // e1 to e3 fill the outbox; e4 then pushes out e1, and e5 pushes out e2. That is two drops but
    // a single warning, because the warning announces the later ones too.
    for (int i = 1; i <= 5; ++i) Attribution::TrackEvent(Event("e" + std::to_string(i), {}));

    auto records = Outbox::ReadFile(OutboxPath());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.front().eventToken, "e3");
    EXPECT_EQ(records.back().eventToken, "e5");
    EXPECT_EQ(Log().CountContaining("outbox full (3 events); from now on each new event drops the oldest"), 1);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 1);
}

TEST_F(AttributionTest, DamagedLinesAreDroppedAndTheFileRewrittenClean) {
    std::filesystem::create_directories(OutboxPath().parent_path());
    {
        // The inner block closes the stream at its end, so the whole content is on disk before
        // Start reads it. One line is valid, one is no JSON, and the last breaks off without a
        // newline.
        OutboxRecord good;
        good.sequence = 4;
        good.eventToken = "kept";
        good.environment = "sandbox";
        good.createdAt = "2024-01-01T00:00:00Z";
        std::ofstream out(OutboxPath());
        out << good.ToLine() << "\nnot json\n{\"sequence\": 5, \"event_tok";  // torn by a crash
    }
    Attribution::Start(Config());
    EXPECT_EQ(Attribution::PendingEvents(), 1);
    EXPECT_TRUE(Log().Contains("2 damaged or surplus entries dropped"));

    Attribution::TrackEvent(Event("next", {}));
    auto records = Outbox::ReadFile(OutboxPath());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].eventToken, "kept");
    EXPECT_EQ(records[1].eventToken, "next");
    // Numbering goes on from the last valid record, 4 + 1 = 5; the 5 in the torn line does not
    // count as used.
    EXPECT_EQ(records[1].sequence, 5);
    std::ifstream in(OutboxPath());
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One newline per record shows that the torn tail is gone; had it stayed, the next event would
    // have been appended to the same line.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 2);
}

TEST_F(AttributionTest, UnwritableOutboxKeepsEventsInMemoryAndWritesThemOnceItCan) {
    // A regular file takes the name of the outbox's folder, so the folder cannot be created and
    // the first write fails.
    std::ofstream(TempDir() / "data") << "a file where the folder should be";
    Attribution::Start(Config());
    Attribution::TrackEvent(Event("first", {}));
    EXPECT_TRUE(Log().Contains("event first kept in memory only"));
    EXPECT_EQ(Attribution::PendingEvents(), 1);

    std::filesystem::remove(TempDir() / "data");
    // The next tracked event writes the held one along with its own, oldest first; no restart is
    // needed.
    Attribution::TrackEvent(Event("second", {}));
    auto records = Outbox::ReadFile(OutboxPath());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].eventToken, "first");
    EXPECT_EQ(records[1].eventToken, "second");
}

TEST(OutboxRecordTest, ALineReadsBackWithItsParametersInOrderAndAnythingElseIsNoRecord) {
    OutboxRecord record;
    record.sequence = 7;
    record.eventToken = "t";
    // The keys are deliberately not in alphabetical order, since a JSON object that sorts its keys
    // would turn them round.
    record.callbackParameters = {{"zeta", "1"}, {"alpha", "2"}};
    OutboxRecord back;
    ASSERT_TRUE(OutboxRecord::FromLine(record.ToLine(), back));
    EXPECT_EQ(back.sequence, 7);
    EXPECT_EQ(back.callbackParameters, record.callbackParameters);

    // The remaining fields in valid form, so that the first four lines below fail only because of
    // their sequence or their parameters.
    const std::string fields = R"("event_token": "t", "callback_id": "", "environment": "sandbox", "created_at": "")";
    // The lines fail in turn for a sequence above the signed 64-bit range, a fraction, a parameter
    // that is no string, parameters that are no object, missing fields, a top level that is no
    // object, and a number too large for a double. Each must give false; an exception would fail
    // the test as well.
    for (const std::string& line : {
             std::string(R"({"sequence": 18446744073709551615, "callback_params": {}, )") + fields + "}",
             std::string(R"({"sequence": 1.5, "callback_params": {}, )") + fields + "}",
             std::string(R"({"sequence": 1, "callback_params": {"k": 3}, )") + fields + "}",
             std::string(R"({"sequence": 1, "callback_params": [], )") + fields + "}",
             std::string(R"({"sequence": 1, "callback_params": {}})"),
             std::string("[1]"),
             std::string(R"({"sequence": 1e400})"),
         })
        EXPECT_FALSE(OutboxRecord::FromLine(line, back)) << line;
}

// One kind of path that is no regular file, with the text the warning must have after the path.
struct RefusedOutbox {
    const char* kind;  // "fifo", "device" or "folder"
    const char* warning;
};

class RefusedOutboxTest : public AttributionTest, public ::testing::WithParamInterface<RefusedOutbox> {};

TEST_P(RefusedOutboxTest, IsNeverReadNorWrittenAndEventsStayInMemoryWithOneWarning) {
    const std::string kind = GetParam().kind;
    // The device never reaches an end when read, so a reader that went on to the end of the file
    // would hang here. The folder is the test's own and exists already; only the FIFO has to be
    // made.
    std::filesystem::path file = kind == "device"   ? "/dev/zero"
                                 : kind == "folder" ? TempDir()
                                                    : TempDir() / "fifo.jsonl";
    if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    // Taken before the start and compared at the end, because a writer that renames a new file
    // over the path would change the type.
    const auto type = std::filesystem::status(file).type();
    AttributionConfig config = Config();
    config.SetOutboxFile(file);
    Attribution::Start(config);
    Attribution::TrackEvent(Event("first", {}));  // would block on a FIFO without a reader
    Attribution::TrackEvent(Event("second", {}));
    EXPECT_EQ(Attribution::PendingEvents(), 2);
    // Two events were tracked, yet the warning may appear only once. On failure all log texts are
    // printed.
    EXPECT_EQ(Log().CountContaining("outbox " + file.string() + " " + GetParam().warning), 1)
        << ::testing::PrintToString(Log().Texts());
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 1) << ::testing::PrintToString(Log().Texts());
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), 0) << ::testing::PrintToString(Log().Texts());
    EXPECT_EQ(std::filesystem::status(file).type(), type) << "not replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedOutboxTest,
    ::testing::Values(RefusedOutbox{"fifo", "is a FIFO, not a regular file; events are kept in memory only"},
                      RefusedOutbox{"device", "is a device, not a regular file; events are kept in memory only"},
                      RefusedOutbox{"folder", "is a folder, not a file; events are kept in memory only"}));

TEST_F(AttributionTest, AnOutboxBeyondTheBoundIsMovedAsideUnread) {
    std::filesystem::create_directories(OutboxPath().parent_path());
    // The file has to exist before resize_file can change its size.
    std::ofstream(OutboxPath()).close();
    // Sparse: as large as a runaway outbox, without the disk space.
    std::filesystem::resize_file(OutboxPath(), 300ull << 20);
    Attribution::Start(Config());
    // None of the old file's content is loaded; the next event goes into a fresh outbox with a
    // single record.
    EXPECT_EQ(Attribution::PendingEvents(), 0);
    EXPECT_EQ(Log().CountContaining("is larger than 16 MiB; moved it to attribution_outbox.jsonl.damaged-"), 1);
    Attribution::TrackEvent(Event("next", {}));
    ASSERT_EQ(Outbox::ReadFile(OutboxPath()).size(), 1u);
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(OutboxPath().parent_path())) {
        // rfind with position 0 tests for a prefix; this skips the new outbox, whose name lacks
        // the ".damaged-" part.
        if (entry.path().filename().string().rfind("attribution_outbox.jsonl.damaged-", 0) != 0) continue;
        ++asides;
        // The full size shows that the old file was moved and not cut short.
        EXPECT_EQ(entry.file_size(), 300ull << 20);
    }
    EXPECT_EQ(asides, 1);
}

TEST_F(AttributionTest, TemporaryFilesOfAKilledWriterAreRemovedAtStart) {
    std::filesystem::create_directories(OutboxPath().parent_path());
    // Named after the outbox file with a ".tmp-" ending. The second file has the same ending but
    // another base name, so the clean-up must leave it alone.
    const auto left = OutboxPath().string() + ".tmp-4242-0";
    std::ofstream(left) << std::string(1000, 'x');
    const auto unrelated = OutboxPath().parent_path() / "other.tmp-4242-0";
    std::ofstream(unrelated) << "y";
    Attribution::Start(Config());
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}

TEST_F(AttributionTest, RefusesToStartWithoutTokenAndToTrackBeforeStartOrWithoutEventToken) {
    // An event tracked before the start is dropped, not queued: the outbox is still empty at the
    // end of the test.
    Attribution::TrackEvent(Event("early", {}));
    EXPECT_TRUE(Log().Contains("not started; event early not tracked"));
    // A start without a token leaves the session unstarted, so the proper start below still works.
    Attribution::Start(Config(""));
    EXPECT_FALSE(Attribution::IsStarted());
    EXPECT_TRUE(Log().Contains("no app token; not started"));

    Attribution::Start(Config());
    // A repeated start only logs; the session already running goes on.
    Attribution::Start(Config());
    EXPECT_TRUE(Log().Contains("already started"));
    Attribution::TrackEvent(Event("", {}));
    EXPECT_TRUE(Log().Contains("event without an event token not tracked"));
    EXPECT_TRUE(Outbox::ReadFile(OutboxPath()).empty());
}

TEST_F(AttributionTest, CallbackParametersRefuseEmptyPartsAndReplaceRepeatedKeys) {
    AttributionEvent event("e");
    // Only "level" is kept, with its latest value. The three warnings come from the empty key, the
    // empty value and the repeated key, so replacing a value is reported too.
    event.AddCallbackParameter("level", "1");
    event.AddCallbackParameter("", "x");
    event.AddCallbackParameter("y", "");
    event.AddCallbackParameter("level", "2");
    using Params = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(event.CallbackParameters(), (Params{{"level", "2"}}));
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 3);
}

// One log level and how many lines of each sort it lets through. PrintTo makes GoogleTest show the
// name in its messages instead of the raw bytes.
struct LevelCase {
    const char* name;
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
    LogLevel level;
    int startLines;    // info line of the start
    int verboseLines;  // one per callback parameter
    int debugLines;    // one per tracked event
};

class AttributionLogLevelTest : public AttributionTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AttributionLogLevelTest, LinesFollowTheLogLevel) {
    AttributionConfig config = Config();
    config.SetLogLevel(GetParam().level);
    Attribution::Start(config);
    // Two parameters, hence two parameter lines at the Verbose level.
    Attribution::TrackEvent(Event("e", {{"a", "1"}, {"b", "2"}}));
    Attribution::TrackEvent(Event("", {}));  // an error line

    EXPECT_EQ(Log().CountContaining("started: environment"), GetParam().startLines);
    EXPECT_EQ(Log().CountContaining("callback parameter"), GetParam().verboseLines);
    EXPECT_EQ(Log().CountContaining("tracked event e"), GetParam().debugLines);
    // The event without a token gives one error line at every level but Suppress.
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Error), GetParam().level == LogLevel::Suppress ? 0 : 1);
}

// Each level lets its own lines and the more severe ones through: Debug loses the parameter lines,
// Info also the line per event, and Error also the start line. The lambda names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(Levels, AttributionLogLevelTest,
                         ::testing::Values(LevelCase{"Verbose", LogLevel::Verbose, 1, 2, 1},
                                           LevelCase{"Debug", LogLevel::Debug, 1, 0, 1},
                                           LevelCase{"Info", LogLevel::Info, 1, 0, 0},
                                           LevelCase{"Error", LogLevel::Error, 0, 0, 0},
                                           LevelCase{"Suppress", LogLevel::Suppress, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A token with the text that must follow "app token " in the log.
struct TokenCase {
    const char* name;
    friend void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }
    std::string token;
    Environment environment;
    std::string shown;  // what the start line says of the token
};

class AttributionTokenTest : public AttributionTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(AttributionTokenTest, TheAppTokenNeverAppearsWhole) {
    AttributionConfig config = Config(GetParam().token, GetParam().environment);
    // The most talkative level, so that as many lines as possible are searched for the token.
    config.SetLogLevel(LogLevel::Verbose);
    Attribution::Start(config);
    Attribution::TrackEvent(Event("e", {{"k", "v"}}));
    // The repeated start adds its own log line to those searched.
    Attribution::Start(config);

    EXPECT_TRUE(Log().Contains("app token " + GetParam().shown));
    for (const std::string& text : Log().Texts()) EXPECT_EQ(text.find(GetParam().token), std::string::npos) << text;
}

// In the sandbox the last four characters are shown, and the comma after them shows that the text
// ends there. Production hides the token entirely, and so does a token of only nine characters, of
// which four would give away too much.
INSTANTIATE_TEST_SUITE_P(
    Tokens, AttributionTokenTest,
    ::testing::Values(TokenCase{"Sandbox", "SECRET-app-token-9876", Environment::Sandbox, "...9876,"},
                      TokenCase{"Production", "SECRET-app-token-9876", Environment::Production, "(hidden)"},
                      TokenCase{"ShortToken", "short-tok", Environment::Sandbox, "(hidden)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Values for the two environment variables and the path that must result; a null dataHome is the
// case of an unset variable.
struct PathCase {
    const char* name;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
    const char* dataHome;
    const char* home;
    std::string expected;
};

class OutboxDefaultFileTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(OutboxDefaultFileTest, LivesInTheUsersDataFolder) {
    TestSupport::ScopedEnv dataHome("XDG_DATA_HOME", GetParam().dataHome);
    TestSupport::ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(Outbox::DefaultFile().string(), GetParam().expected);
}

// Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
// .local/share under HOME, so the outbox does not depend on the working directory.
INSTANTIATE_TEST_SUITE_P(
    Environments, OutboxDefaultFileTest,
    ::testing::Values(
        PathCase{"DataHome", "/data", "/home/u", "/data/video-levels/attribution_outbox.jsonl"},
        PathCase{"Unset", nullptr, "/home/u", "/home/u/.local/share/video-levels/attribution_outbox.jsonl"},
        PathCase{"Empty", "", "/home/u", "/home/u/.local/share/video-levels/attribution_outbox.jsonl"},
        PathCase{"Relative", "relative", "/home/u", "/home/u/.local/share/video-levels/attribution_outbox.jsonl"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Sdk::Attribution
