/*
 * Checks the observable value types: ReactiveProperty with its signals, ReactiveList with its add
 * and remove announcements, and ReactiveSaveLoadProperty, which ties a property to a saver. Most
 * tests subscribe recorders first, then change the value, and compare the recorded order with the
 * expected one. An assignment updates the current and old values, then fires Changed, the set
 * signals and, if the value differs, the change signals. Observers that receive the property
 * itself read its fields at the time of the call, which matters when assignments nest.
 */
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveActionExtensions.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveList.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveProperty.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveSaveLoadProperty.h"
#include "support/ToolKitFixture.h"

#include <map>

using namespace Quenby::ToolKit;
using Rx = ReactiveActionExtensions;

namespace QuenbyTests {
namespace {

class ReactivePropertyTest : public ToolKitFixture {
protected:
    // Records every signal of a property as "signal:value(old)".
    void Watch(ReactiveProperty<int>& property) {
        // One token serves the four observed signals, so they stay subscribed while the fixture's
        // source is uncancelled, without any handles to keep. Changed takes its callback directly
        // and needs no token.
        auto token = cts.Token();
        property.Changed.Add([this](int v, int old) { calls.push_back(fmt::format("Changed:{}({})", v, old)); });
        Rx::Subscribe(
            property.ObserveValueSet(), [this](int v) { calls.push_back(fmt::format("Set:{}", v)); }, token);
        Rx::Subscribe(
            property.ObserveValueSet2(),
            [this](const IReactivePropertyValuesContainer<int>& p) {
                // Reads both values from the property when the signal arrives, whereas the plain
                // set signal passes the value as an argument. The two can differ if an observer
                // assigns again.
                calls.push_back(fmt::format("Set2:{}({})", p.Value(), p.OldValue()));
            },
            token);
        Rx::Subscribe(
            property.ObserveValueChange(), [this](int v) { calls.push_back(fmt::format("Change:{}", v)); }, token);
        Rx::Subscribe(
            property.ObserveValueChange2(),
            [this](const IReactivePropertyValuesContainer<int>& p) {
                calls.push_back(fmt::format("Change2:{}({})", p.Value(), p.OldValue()));
            },
            token);
    }
    // Outlives the properties and lists declared in the test bodies, since fixture members are
    // destroyed after a test's locals.
    Engine::CancellationTokenSource cts;
};

// Keeps values in a map and counts calls of Save, so a test can tell a value that was merely
// written from one that was followed by a Save.
class MemorySaver : public ISaver {
public:
    void ClearAll() override { values.clear(); }
    // Does nothing but count: the values are already in the map from SerializeJson.
    void Save() override { ++saves; }
    std::map<std::string, nlohmann::json> values;
    int saves = 0;

protected:
    void SerializeJson(const nlohmann::json& data, const std::string& key) override { values[key] = data; }
    std::optional<nlohmann::json> DeserializeJson(const std::string& key) override {
        auto it = values.find(key);
        // A missing key gives no value at all, which keeps it distinct from a key that holds a
        // JSON null.
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool HasKey(const std::string& key) override { return values.contains(key); }
    void ClearKey(const std::string& key) override { values.erase(key); }
};

}  // namespace

TEST_F(ReactivePropertyTest, ConstructedValueIsBothValuesAndFiresNothing) {
    ReactiveProperty<int> property(5);
    // Subscribing does not replay the current value, so the recorders stay silent until something
    // is assigned.
    Watch(property);
    EXPECT_EQ(property.Value(), 5);
    EXPECT_EQ(property.OldValue(), 5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ReactivePropertyTest, AssignmentFiresEverySignalInOrder) {
    ReactiveProperty<int> property;
    Watch(property);
    // The default value is 0, so this goes from 0 to 1 and fires all five signals. The next
    // assignment reports 1 as the old value.
    property.SetValue(1);
    property.SetValue(2);
    EXPECT_EQ(calls, (Calls{"Changed:1(0)", "Set:1", "Set2:1(0)", "Change:1", "Change2:1(0)", "Changed:2(1)", "Set:2",
                            "Set2:2(1)", "Change:2", "Change2:2(1)"}));
    EXPECT_EQ(property.OldValue(), 1);
}

TEST_F(ReactivePropertyTest, AssigningTheSameValueFiresOnlyTheSetSignals) {
    ReactiveProperty<int> property(3);
    Watch(property);
    // Changed fires despite its name, as do both set signals. The two change signals stay silent
    // because 3 equals 3.
    property.SetValue(3);
    EXPECT_EQ(calls, (Calls{"Changed:3(3)", "Set:3", "Set2:3(3)"}));
    EXPECT_EQ(property.OldValue(), property.Value());
}

TEST_F(ReactivePropertyTest, ObserverThatAssignsAgainHasTheInnerSequenceRunFirst) {
    ReactiveProperty<int> property;
    // Subscribed before Watch, so on the same signal it runs ahead of the recorder. That is why
    // the whole inner sequence is recorded before "Set:1".
    Rx::Subscribe(
        property.ObserveValueSet(),
        [&](int v) {
            // Reacts to 1 alone, so the inner assignment of 2 does not start another.
            if (v == 1) property.SetValue(2);
        },
        cts.Token());
    Watch(property);
    property.SetValue(1);
    // The outer Set2 and change steps read the fields the inner assignment left.
    EXPECT_EQ(calls, (Calls{"Changed:1(0)", "Changed:2(1)", "Set:2", "Set2:2(1)", "Change:2", "Change2:2(1)", "Set:1",
                            "Set2:2(1)", "Change:2", "Change2:2(1)"}));
}

TEST_F(ReactivePropertyTest, SetupChangesBothValuesSilently) {
    ReactiveProperty<int> property;
    Watch(property);
    // Old and current value both become 8, as if the property had been constructed with it, and
    // the recorders hear nothing.
    Rx::Setup(property, 8);
    EXPECT_EQ(property.Value(), 8);
    EXPECT_EQ(property.OldValue(), 8);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ReactivePropertyTest, InvokeAndSubscribeCallsWithTheCurrentValueFirst) {
    ReactiveProperty<int> property(4);
    std::vector<int> seen;
    // The callback runs with 4 during this call and then with 6 on the assignment.
    DisposableStruct handle = Rx::InvokeAndSubscribe<int>(
        property, [&](int v) { seen.push_back(v); }, cts.Token());
    property.SetValue(6);
    EXPECT_EQ(seen, (std::vector<int>{4, 6}));

    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // With a token that is already cancelled neither half happens: the callback is not called, and
    // the returned handle is empty, with no source.
    DisposableStruct none = Rx::InvokeAndSubscribe<int>(
        property, [&](int v) { seen.push_back(v); }, cancelled.Token());
    EXPECT_EQ(none.Source(), nullptr);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ReactivePropertyTest, ListAnnouncesAdditionsAndRemovals) {
    ReactiveList<std::string> list;
    Rx::Subscribe(
        list.ObserveAdd(), [&](std::string s) { calls.push_back("+" + s); }, cts.Token());
    Rx::Subscribe(
        list.ObserveRemove(), [&](std::string s) { calls.push_back("-" + s); }, cts.Token());
    list.Add("a");
    list.Add("c");
    // Turns a, c into a, b, c. Removing "a" then leaves b, c, so index 1 below stands for "c".
    list.Insert(1, "b");
    // A miss returns false and announces nothing, so no "-zzz" appears in the record.
    EXPECT_FALSE(list.Remove("zzz"));
    EXPECT_TRUE(list.Remove("a"));
    list.RemoveAt(1);
    EXPECT_EQ(calls, (Calls{"+a", "+c", "+b", "-a", "-c"}));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "b");
}

// Equal by id only, so that the stored element and the one asked for can be told apart.
struct Tagged {
    int id;
    std::string tag;
    bool operator==(const Tagged& other) const { return id == other.id; }
};

TEST_F(ReactivePropertyTest, RemoveAnnouncesTheItemAskedForAndRemoveAtTheOneThatStood) {
    ReactiveList<Tagged> list;
    list.Add({1, "stored"});
    list.Add({2, "stored"});
    Rx::Subscribe(
        list.ObserveRemove(), [&](Tagged t) { calls.push_back(std::to_string(t.id) + " " + t.tag); }, cts.Token());
    // Matches the stored element by id 1 but announces the argument, hence the tag "asked".
    EXPECT_TRUE(list.Remove({1, "asked"}));
    // The argument is the very element being erased, so its content must still be intact when the
    // removal is announced.
    EXPECT_TRUE(list.Remove(list[0]));  // the stored element itself
    list.Add({3, "stored"});
    // Given just an index, the list has to announce the element it held there.
    list.RemoveAt(0);
    EXPECT_EQ(calls, (Calls{"1 asked", "2 stored", "3 stored"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ReactivePropertyTest, ClearAndReplacingAnItemAnnounceNothing) {
    ReactiveList<int> list;
    for (int i : {1, 2, 3}) list.Add(i);
    Rx::Subscribe(
        list.ObserveAdd(), [&](int) { calls.push_back("add"); }, cts.Token());
    Rx::Subscribe(
        list.ObserveRemove(), [&](int) { calls.push_back("remove"); }, cts.Token());
    // Replaces 1 with 9, giving 9, 2, 3, and counts as neither a removal nor an addition.
    list.Set(0, 9);
    EXPECT_EQ(list.IndexOf(9), 0);
    EXPECT_TRUE(list.Contains(3));
    // Room for the three elements plus the one slot skipped by the start index 1. The result is 0,
    // 9, 2, 3.
    int copy[4] = {};
    list.CopyTo(copy, 1);
    EXPECT_EQ(copy[1], 9);
    EXPECT_EQ(copy[3], 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(list.IsReadOnly());
    // The list is empty after Clear, so even index 0 is out of range.
    EXPECT_THROW(list.RemoveAt(0), Engine::ArgumentOutOfRangeError);
}

TEST_F(ReactivePropertyTest, SaveLoadPropertyStartsFromTheSaverOrTheDefault) {
    MemorySaver saver;
    ReactiveSaveLoadProperty<int> fresh(saver, "coins", 10, false);
    // Nothing is stored under the key yet, so the default 10 becomes both the current and the old
    // value.
    EXPECT_EQ(fresh.Value(), 10);
    EXPECT_EQ(fresh.OldValue(), 10);
    saver.Serialize<int>(25, "coins");
    ReactiveSaveLoadProperty<int> loaded(saver, "coins", 10, false);
    EXPECT_EQ(loaded.Value(), 25);
    // Text cannot be read as an int. The property must then fall back to its default and not let
    // the failure out of the constructor.
    saver.Serialize<std::string>("not a number", "coins");
    ReactiveSaveLoadProperty<int> unreadable(saver, "coins", 10, false);
    EXPECT_EQ(unreadable.Value(), 10);
}

TEST_F(ReactivePropertyTest, SaveLoadPropertyWithoutAutoSaveReachesTheSaverOnlyOnSave) {
    MemorySaver saver;
    ReactiveSaveLoadProperty<int> property(saver, "level", 1, false);
    property.SetValue(2);
    // Without auto-save an assignment changes the property alone and leaves the saver without the
    // key.
    EXPECT_FALSE(saver.Has<int>("level"));
    property.Save(false);
    EXPECT_EQ(saver.Deserialize<int>("level", 0), 2);
    // Save(false) has written the value but not called the saver's own Save. The call with true
    // does both.
    EXPECT_EQ(saver.saves, 0);
    property.Save(true);
    EXPECT_EQ(saver.saves, 1);
}

TEST_F(ReactivePropertyTest, AutoSaveWritesBeforeAnyObserverHears) {
    MemorySaver saver;
    ReactiveSaveLoadProperty<int> property(saver, "level", 1, true);
    Rx::Subscribe(
        property.ObserveValueSet(),
        [&](int) {
            // Reads the saver from inside the notification: 3 and a count of 1 can be seen there
            // only if writing and saving came before the observers were told.
            calls.push_back(fmt::format("stored {} saves {}", saver.Deserialize<int>("level", 0), saver.saves));
        },
        cts.Token());
    property.SetValue(3);
    // Assigning an equal value still saves and still fires the set signal, so the count reaches 2.
    property.SetValue(3);
    EXPECT_EQ(calls, (Calls{"stored 3 saves 1", "stored 3 saves 2"}));
}

}  // namespace QuenbyTests
