/*
 * Checks stored values that cache what they read: the first-run defaults, the write to the store
 * on assignment, the change event and what a restart brings back. The tests go through the static
 * accessors of Progress and Prefs and compare them with the raw entries under the same keys in
 * Store(). A value is read from the store once and then kept, so a test that plants a raw entry
 * does it before the first read or resets the cache afterwards.
 */
#include "game/Scripts/Data/Live/LiveBool.h"
#include "game/Scripts/Data/Live/LiveFloat.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Data/Progress.h"
#include "support/GameFixture.h"

namespace {

using Scripts::Data::Prefs;
using Scripts::Data::Progress;
using Scripts::Data::Live::LiveBool;

class LiveDataTest : public TestSupport::GameFixture {};

TEST_F(LiveDataTest, AFirstRunStartsAtLevelOneWithNoCoinsAndEverySwitchOn) {
    EXPECT_EQ(Progress::CurrentLevel().Value(), 1);
    EXPECT_EQ(Progress::Coins().Value(), 0);
    EXPECT_TRUE(Prefs::MusicEnabled().Value());
    EXPECT_TRUE(Prefs::SoundEffectsEnabled().Value());
    EXPECT_TRUE(Prefs::VibrationEnabled().Value());
    EXPECT_FALSE(Store().HasKey("CurrentLevel")) << "reading writes nothing";
}

TEST_F(LiveDataTest, AssigningTheSameValueWritesTheStoreAndRaisesOnce) {
    auto& coins = Progress::Coins();
    std::vector<int> seen;
    coins.Changed.Add([&](int v) { seen.push_back(v); });
    EXPECT_FALSE(Store().HasKey("Coins"));
    // Coins already reads 0, so this assigns an equal value; the handler must still run once and
    // the key must come into being.
    coins.SetValue(0);
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_TRUE(Store().HasKey("Coins"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Store().GetInt("Coins", -1), 0);
}

TEST_F(LiveDataTest, AHandlerSeesTheNewValueAlreadyInTheStore) {
    auto& level = Progress::CurrentLevel();
    std::vector<std::string> order;
    level.Changed.Add([&](int v) {
        order.push_back("first");
        // Both the cached value and the store hold 4 before the first handler runs, so a handler
        // may read either one.
        EXPECT_EQ(level.Value(), 4);
        EXPECT_EQ(Store().GetInt("CurrentLevel"), 4);
    });
    level.Changed.Add([&](int) { order.push_back("second"); });
    level.SetValue(4);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(LiveDataTest, ANonZeroIntegerUnderASwitchReadsAsOnAndSavesBackAsOne) {
    // The raw integers must be in place before the first Value() call, which caches what it finds.
    Store().SetInt("MusicEnabled", 2);
    Store().SetInt("SoundEffectsEnabled", -7);
    Store().SetInt("VibrationEnabled", 0);
    EXPECT_TRUE(Prefs::MusicEnabled().Value());
    EXPECT_TRUE(Prefs::SoundEffectsEnabled().Value());
    EXPECT_FALSE(Prefs::VibrationEnabled().Value());
    // The raw 2 reads as true, and saving true writes 1, so the odd integer is gone after one
    // round trip.
    Prefs::MusicEnabled().SetValue(Prefs::MusicEnabled().Value());
    EXPECT_EQ(Store().GetInt("MusicEnabled"), 1);
    Prefs::VibrationEnabled().SetValue(false);
    EXPECT_EQ(Store().GetInt("VibrationEnabled", -1), 0);
}

TEST_F(LiveDataTest, TheCachedValueIsNotReadAgain) {
    EXPECT_EQ(Progress::Coins().Value(), 0);
    Store().SetInt("Coins", 50);
    EXPECT_EQ(Progress::Coins().Value(), 0);
    // Without this reset the 50 written behind the cache would stay unseen.
    Progress::ResetForTests();  // a new process
    EXPECT_EQ(Progress::Coins().Value(), 50);
}

TEST_F(LiveDataTest, ValuesSurviveARestart) {
    Progress::CurrentLevel().SetValue(12);
    Progress::Coins().SetValue(300);
    Prefs::SoundEffectsEnabled().SetValue(false);
    Step();
    Restart();
    EXPECT_EQ(Progress::CurrentLevel().Value(), 12);
    EXPECT_EQ(Progress::Coins().Value(), 300);
    EXPECT_FALSE(Prefs::SoundEffectsEnabled().Value());
    // The music switch was not assigned before the restart, so it still falls back to its default.
    EXPECT_TRUE(Prefs::MusicEnabled().Value());
}

TEST_F(LiveDataTest, AFloatValueKeepsItsKeyAndDefault) {
    Scripts::Data::Live::LiveFloat volume("Volume", 0.75f);
    EXPECT_EQ(volume.Value(), 0.75f);
    volume.SetValue(0.25f);
    EXPECT_EQ(Store().GetFloat("Volume"), 0.25f);
    // A second object with the same key has no cache yet; it yields 0.25 rather than its default
    // 0.75, so the number came from the store.
    EXPECT_EQ(Scripts::Data::Live::LiveFloat("Volume", 0.75f).Value(), 0.25f);
}

}  // namespace
