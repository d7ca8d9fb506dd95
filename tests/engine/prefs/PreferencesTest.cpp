/*
 * Exercises the preferences store against real files in a temporary folder. A test opens a store,
 * changes values, runs a frame or destroys the store to make it save, then opens the file again or
 * parses it directly to see what reached the disk. Damaged, unreadable, locked and unwritable
 * files are covered as well, with the captured log showing what was reported. Writes may finish
 * after the frame that caused them, so a test waits for them before it looks at the file of a
 * store that is still open.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/core/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <fstream>
#include <limits>
#include <regex>

namespace {

using Engine::LogLevel;
using Engine::Preferences;

std::string ReadText(const std::filesystem::path& file) { return Engine::AtomicFile::Read(file); }

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Finds the copies set aside from damaged files by the marker in their names. Directory order is
// unspecified, hence the sort.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class PreferencesTest : public ::testing::Test {
protected:
    // Many tests provoke errors on purpose, so the console stays quiet for the life of the fixture
    // while _log still captures the lines.
    PreferencesTest() { Engine::Log::SetConsoleEnabled(false); }
    ~PreferencesTest() override { Engine::Log::SetConsoleEnabled(true); }

    // Reads _file at the time of the call, so a test can point _file elsewhere first. Destroying
    // the returned store is how the tests imitate quitting the game.
    std::unique_ptr<Preferences> Open() { return std::make_unique<Preferences>(_loop, _file); }
    void Frame() { _loop.RunFrame(1.0f / 60.0f); }

    // Declaration order matters: _file is built from _folder and _loop from _clock, and
    // destruction runs the other way round.
    TestSupport::TempFolder _folder;
    std::filesystem::path _file = _folder / "prefs.json";
    Engine::Clock _clock;
    Engine::FrameLoop _loop{_clock};
    Engine::LogCapture _log;
};

TEST_F(PreferencesTest, FirstRunGivesDefaultsAndWritesNothingUntilAChange) {
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
    EXPECT_FLOAT_EQ(prefs->GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_FALSE(prefs->HasKey("CurrentLevel"));
    Frame();
    // Without this wait the missing file could merely mean that a write had not finished yet.
    prefs->WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(_file));
    EXPECT_EQ(prefs->SavesWritten(), 0);
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        auto prefs = Open();
        prefs->SetInt("CurrentLevel", 7);
        // The extreme ints must come back exactly, with no clamping or rounding on the way through
        // text.
        prefs->SetInt("Low", std::numeric_limits<int>::min());
        prefs->SetInt("High", std::numeric_limits<int>::max());
        prefs->SetFloat("Volume", 0.1f);
        // JSON numbers cannot express NaN or infinity, yet both have to survive the round trip.
        prefs->SetFloat("Odd", std::numeric_limits<float>::quiet_NaN());
        prefs->SetFloat("Far", -std::numeric_limits<float>::infinity());
        Frame();
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 7);
    EXPECT_EQ(prefs->GetInt("Low"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetInt("High"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetFloat("Volume"), 0.1f);  // exactly the float that was stored
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("Odd")));
    EXPECT_EQ(prefs->GetFloat("Far"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(PreferencesTest, SavesAtTheEndOfAFrameInWhichSomethingChanged) {
    auto prefs = Open();
    prefs->SetInt("Coins", 5);
    // Waiting first rules out a write already under way, so the absence of the file shows that
    // SetInt alone starts none.
    prefs->WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(_file)) << "nothing is written before the frame ends";
    Frame();
    prefs->WaitForWrites();
    EXPECT_EQ(prefs->SavesWritten(), 1);
    Frame();
    Frame();
    prefs->WaitForWrites();
    EXPECT_EQ(prefs->SavesWritten(), 1) << "frames without changes write nothing";
    EXPECT_EQ(Engine::PrefsDocument::Parse(ReadText(_file), "prefs.json").ints.at("Coins"), 5);
}

TEST_F(PreferencesTest, SavesAtQuitWithoutAFrame) {
    // The temporary store dies at the end of this statement, so its destructor has to complete the
    // save before the next line opens the file.
    Open()->SetInt("Coins", 9);
    EXPECT_EQ(Open()->GetInt("Coins"), 9);
}

TEST_F(PreferencesTest, AKeyHoldsOneTypeAtATime) {
    auto prefs = Open();
    prefs->SetInt("Key", 3);
    prefs->SetFloat("Key", 2.5f);
    // Setting the float removed the int, so the lookup falls back to the given default of -1.
    EXPECT_EQ(prefs->GetInt("Key", -1), -1);
    EXPECT_EQ(prefs->GetFloat("Key"), 2.5f);
    prefs->DeleteKey("Key");
    EXPECT_FALSE(prefs->HasKey("Key"));
    // Closing saves the deletion as well; the reopened store shows that the key did not come back
    // from disk.
    prefs.reset();
    EXPECT_FALSE(Open()->HasKey("Key"));
}

// A file that cannot be used as a whole; name labels the test instance and content is the exact
// bytes written.
struct DamagedCase {
    const char* name;
    std::string content;
};

// GoogleTest finds this overload by argument type and prints the short name in place of the raw
// contents, one of which is over two million characters long.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedFileTest : public PreferencesTest, public ::testing::WithParamInterface<DamagedCase> {};

// The damaged file is moved, not copied: afterwards the original path is free and the copy holds
// the same bytes. The next save then creates a new file under the old name.
TEST_P(DamagedFileTest, StartsFromTheDefaultsAndKeepsTheFileAside) {
    const std::string content = GetParam().content;
    WriteText(_file, content);
    auto prefs = Open();

    EXPECT_EQ(prefs->GetInt("CurrentLevel", 1), 1);
    EXPECT_FALSE(prefs->HasKey("Coins"));
    ASSERT_EQ(_log.CountLevel(LogLevel::Error), 1) << ::testing::PrintToString(_log.Texts());
    EXPECT_TRUE(_log.Contains("is damaged"));
    const auto aside = DamagedCopies(_folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    // The suffix is eight digits, a dash and six digits, as in prefs.json.damaged-20200131-235959.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(prefs\.json\.damaged-\d{8}-\d{6})")))
        << aside[0];
    EXPECT_EQ(ReadText(aside[0]), content);
    EXPECT_FALSE(std::filesystem::exists(_file));

    prefs->SetInt("Coins", 3);
    prefs.reset();
    EXPECT_EQ(Open()->GetInt("Coins"), 3) << "a fresh file replaces the damaged one";
    // Still one error: neither the save nor the reopening found anything new to complain about.
    EXPECT_EQ(_log.CountLevel(LogLevel::Error), 1);
}

// "\x7f" is a literal of its own because the E of "ELF" is a hex digit and would be taken into the
// escape. 1e400 is too large even for a double, so here the whole file is rejected, its good Coins
// value included. The last case pads valid JSON with 2 << 20 = 2,097,152 spaces, so only its size
// can be the objection.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedFileTest,
    ::testing::Values(DamagedCase{"Garbage",
                                  "\x7f"
                                  "ELF\x01\x02 not json at all"},
                      DamagedCase{"Empty", ""}, DamagedCase{"Truncated", "{\"ints\": {\"Coins\": 12, \"CurrentLev"},
                      DamagedCase{"TopLevelArray", "[1, 2, 3]"}, DamagedCase{"IntsNotAnObject", "{\"ints\": 4}"},
                      DamagedCase{"NumberBeyondJson", "{\"floats\": {\"Volume\": 1e400}, \"ints\": {\"Coins\": 7}}"},
                      DamagedCase{"LargerThanAPreferencesFile",
                                  "{\"ints\": {}, \"pad\": \"" + std::string(2 << 20, ' ') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

// One value that does not read costs that key only: the others are kept, a copy of the
// file is set aside and the cleaned file is on disk before the first frame.
TEST_F(PreferencesTest, AKeyThatDoesNotReadIsDroppedAndTheRestKept) {
    struct Case {
        const char* name;
        std::string content;
        const char* badKey;
    };
    // Each value is valid JSON but does not fit its section. 4294967296 is 2 to the power 32, too
    // large for an int; 1e300 fits a double but not a float, whose largest value is about 3.4e38.
    // In the last case the key stands in both sections, and both entries are dropped since neither
    // can be preferred.
    const Case cases[] = {
        {"TextWhereAnIntBelongs", R"({"ints": {"Coins": 5, "CurrentLevel": "three"}})", "CurrentLevel"},
        {"FractionWhereAnIntBelongs", R"({"ints": {"Coins": 5, "CurrentLevel": 1.5}})", "CurrentLevel"},
        {"IntOutOfRange", R"({"ints": {"Coins": 5, "CurrentLevel": 4294967296}})", "CurrentLevel"},
        {"FloatOutOfRange", R"({"ints": {"Coins": 5}, "floats": {"Volume": 1e300}})", "Volume"},
        {"ObjectWhereAFloatBelongs", R"({"ints": {"Coins": 5}, "floats": {"Volume": {}}})", "Volume"},
        {"BothSections", R"({"ints": {"Coins": 5, "Volume": 1}, "floats": {"Volume": 0.5}})", "Volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.Clear();
        // Starts each case in an empty folder; a copy set aside by the case before would break the
        // count of one below.
        std::filesystem::remove_all(_folder.Path());
        std::filesystem::create_directories(_folder.Path());
        WriteText(_file, c.content);
        auto prefs = Open();
        EXPECT_EQ(prefs->GetInt("Coins"), 5);
        EXPECT_FALSE(prefs->HasKey(c.badKey));
        ASSERT_EQ(_log.CountLevel(LogLevel::Error), 1) << ::testing::PrintToString(_log.Texts());
        // The log line must name the dropped key in quotes, so a reader can tell which value was
        // lost.
        EXPECT_TRUE(_log.Contains(std::string("'") + c.badKey + "'"));
        const auto aside = DamagedCopies(_folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.content);
        // No frame has run and nothing was waited for, so the cleaned file must have been written
        // while the store was opening.
        const Engine::PrefsDocument onDisk =
            Engine::PrefsDocument::Parse(ReadText(_file), "prefs.json");  // reads whole again
        EXPECT_EQ(onDisk.ints.at("Coins"), 5);
        // Counts the key in both sections; a sum of zero means it is in neither.
        EXPECT_EQ(onDisk.ints.count(c.badKey) + onDisk.floats.count(c.badKey), 0u);
    }
}

// Paths that are not a preferences file to read: nothing is read, moved or written, one
// line says so, and the game plays on from the defaults.
TEST_F(PreferencesTest, APathThatIsNotARegularFileIsNeitherReadNorMovedNorWritten) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path()> make;
        const char* says;
    };
    // Each make function creates its path only when its turn comes and returns it. The fifo shows
    // that opening does not block on a pipe without a writer, and the device that an endless
    // source is not read.
    const std::vector<Case> cases = {
        {"Folder",
         [&] {
             std::filesystem::create_directory(_folder / "dir");
             WriteText(_folder / "dir" / "keep.txt", "mine");
             return _folder / "dir";
         },
         "is not a regular file"},
        {"Fifo",
         [&] {
             ::mkfifo((_folder / "fifo").c_str(), 0600);
             return _folder / "fifo";
         },
         "is not a regular file"},
        {"Device", [] { return std::filesystem::path("/dev/zero"); }, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.Clear();
        _file = c.make();
        // Taken before the store opens, so that the later comparison shows whether the path was
        // replaced by something else.
        const auto kind = std::filesystem::status(_file).type();
        auto prefs = Open();
        EXPECT_FALSE(prefs->Saving());
        EXPECT_EQ(prefs->GetInt("Coins", 4), 4);
        ASSERT_EQ(_log.Lines().size(), 1u) << ::testing::PrintToString(_log.Texts());
        EXPECT_TRUE(_log.Contains(c.says)) << _log.Texts()[0];
        // A change followed by closing would normally save; here it must leave the path as it was.
        prefs->SetInt("Coins", 9);
        prefs.reset();
        EXPECT_EQ(std::filesystem::status(_file).type(), kind);
        EXPECT_TRUE(DamagedCopies(_folder.Path()).empty());
        // Not even a lock file may appear beside a path the store does not use.
        EXPECT_FALSE(std::filesystem::exists(_file.string() + ".lock"));
    }
    EXPECT_EQ(ReadText(_folder / "dir" / "keep.txt"), "mine");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
    // Root ignores permission bits, so the file would be readable and the test would show nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WriteText(_file, R"({"ints": {"Coins": 12}})");
    std::filesystem::permissions(_file, std::filesystem::perms::none);
    auto prefs = Open();
    EXPECT_FALSE(prefs->Saving());
    EXPECT_TRUE(_log.Contains("cannot be read"));
    prefs->SetInt("Coins", 1);
    prefs.reset();
    // Gives read access back so that the test itself can check the contents: still 12, not the 1
    // set above.
    std::filesystem::permissions(_file, std::filesystem::perms::owner_read);
    EXPECT_EQ(Engine::PrefsDocument::Parse(ReadText(_file), "prefs.json").ints.at("Coins"), 12);
    EXPECT_TRUE(DamagedCopies(_folder.Path()).empty());
}

TEST_F(PreferencesTest, ASecondCopyOnTheSameFileSaysSoOnceAndSavesNothing) {
    auto first = Open();
    first->SetInt("Coins", 1);
    // Puts the value on disk now, so that the second store has something to read.
    first->Flush();
    auto second = Open();
    EXPECT_TRUE(first->Saving());
    EXPECT_FALSE(second->Saving());
    EXPECT_EQ(second->GetInt("Coins"), 1) << "it still reads the progress";
    EXPECT_EQ(_log.CountContaining("another copy of the game is using"), 1);
    second->SetInt("Coins", 99);
    // Both stores share this loop, so the frame gives the second one its chance to save, and the
    // reset below gives it another.
    Frame();
    second.reset();
    EXPECT_EQ(Engine::PrefsDocument::Parse(ReadText(_file), "prefs.json").ints.at("Coins"), 1);

    // The third store can only save if the lock was released here, and the count of one shows that
    // it raised no new complaint.
    first.reset();  // the lock goes with the first copy
    auto third = Open();
    EXPECT_TRUE(third->Saving());
    EXPECT_EQ(_log.CountContaining("another copy of the game is using"), 1);
}

TEST_F(PreferencesTest, AnotherWritersTemporaryFileIsNeverTouched) {
    // What a second writer of the same file leaves while it writes.
    WriteText(_file.string() + ".tmp", "another writer, half-way");
    // The write has to use some other temporary name than the plain ".tmp", or it would overwrite
    // the file planted above.
    Engine::AtomicFile::Write(_file, "mine");
    EXPECT_EQ(ReadText(_file), "mine");
    EXPECT_EQ(ReadText(_file.string() + ".tmp"), "another writer, half-way");
}

TEST_F(PreferencesTest, ASecondDamagedFileInTheSameSecondKeepsTheFirstCopy) {
    WriteText(_file, "first");
    // The unnamed store is destroyed at once, which frees the path for the next damaged file. The
    // two copies may fall in the same second, so the time in the name is not enough to keep them
    // apart.
    Open();
    WriteText(_file, "second");
    Open();
    const auto aside = DamagedCopies(_folder.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadText(aside[0]), ReadText(aside[1])};
    // Sorted by content, because the order of the file names need not follow the order in which
    // the copies were made.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PreferencesTest, AFolderThatCannotBeWrittenLogsOnceAndTheGameGoesOn) {
    const auto blocker = _folder / "data";
    // A regular file stands where the parent folder should be, so each save fails, and it does so
    // for root too, unlike a permission bit.
    WriteText(blocker, "a file where the folder should be");
    _file = blocker / "prefs.json";
    auto prefs = Open();
    // Five changes cause five failing saves, with the values 0 to 4, yet the log may hold only one
    // error.
    for (int i = 0; i < 5; ++i) {
        prefs->SetInt("Coins", i);
        Frame();
        prefs->WaitForWrites();
    }
    Frame();
    EXPECT_EQ(prefs->GetInt("Coins"), 4) << "values stay usable in memory";
    EXPECT_EQ(_log.CountContaining("progress is not being saved"), 1) << ::testing::PrintToString(_log.Texts());
    EXPECT_EQ(_log.CountLevel(LogLevel::Error), 1);

    // The folder becomes writable: the next change is saved and says so.
    std::filesystem::remove(blocker);
    // A real folder takes the place of the blocker, but nothing is retried by hand; the next
    // change triggers the save.
    std::filesystem::create_directory(blocker);
    prefs->SetInt("Coins", 10);
    Frame();
    prefs->WaitForWrites();
    // One more frame after the write has finished, before the log is checked for the message about
    // the recovery.
    Frame();
    EXPECT_EQ(_log.CountContaining("progress is being saved again"), 1);
    EXPECT_EQ(Engine::PrefsDocument::Parse(ReadText(_file), "prefs.json").ints.at("Coins"), 10);
}

TEST_F(PreferencesTest, AFailedSaveIsTriedOnceMoreAtQuit) {
    const auto blocker = _folder / "data";
    WriteText(blocker, "");
    _file = blocker / "prefs.json";
    auto prefs = Open();
    prefs->SetInt("Coins", 8);
    Frame();
    prefs->WaitForWrites();
    // Only the blocker goes and no folder is made in its place, so the save at quit has to create
    // "data" itself. No value changes after the failure either, so the store must remember that it
    // still has something to save.
    std::filesystem::remove(blocker);
    prefs.reset();
    EXPECT_EQ(Open()->GetInt("Coins"), 8);
}

TEST(PreferencesDefaultFile, FollowsTheDataHomeOfTheUser) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv may invalidate the pointer that getenv returned. Later savedXdg
    // only tells whether the variable was set.
    const std::string saved = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Preferences::DefaultFile(), "/data/home/video-levels/prefs.json");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/root", 1);
    // A relative XDG_DATA_HOME is ignored, and the path falls back to .local/share under HOME.
    EXPECT_EQ(Preferences::DefaultFile(),
              std::filesystem::path(::getenv("HOME")) / ".local/share/video-levels/prefs.json");
    // The environment belongs to the whole process, so the variable is put back, or removed if it
    // was not set before.
    if (savedXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
