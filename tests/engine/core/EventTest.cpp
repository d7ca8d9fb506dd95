/*
 * Exercises an event, an ordered list of delegates called in turn, with most weight on what
 * happens when handlers change that list while it is being called. Handlers append a name and the
 * passed value to a shared vector of strings, so each test can compare the complete call order.
 * The rule behind the tests is that an invocation walks the list as it stood when it began, even
 * if handlers are added, removed or cleared, or the event itself is destroyed. A long random run
 * compares the event with a plain vector that follows the same rules.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Target for member function delegates. Two recorders with the same function but different
// addresses must count as different handlers.
struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    void OnEvent(int value) { calls->push_back(name + std::to_string(value)); }
};

// Lets the free function below reach the current test's vector, since a plain function has no
// target object. SetUp points it at the new fixture before each test, so FreeHandler must not be
// called outside one.
std::vector<std::string>* g_calls = nullptr;
void FreeHandler(int value) { g_calls->push_back("free" + std::to_string(value)); }

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    std::vector<std::string> calls;
    Engine::Event<int> event;
};

TEST_F(EventTest, DelegatesCompareByFunctionAndTarget) {
    Recorder a{&calls, "a"}, b{&calls, "b"};
    using D = Engine::Delegate<void(int)>;
    EXPECT_EQ(D::Bind<&Recorder::OnEvent>(&a), D::Bind<&Recorder::OnEvent>(&a));
    EXPECT_FALSE(D::Bind<&Recorder::OnEvent>(&a) == D::Bind<&Recorder::OnEvent>(&b));
    EXPECT_EQ(D(&FreeHandler), D(&FreeHandler));
    // A lambda has no function and target to compare, so equality follows the delegate it was
    // copied from: a copy is equal, while a separately made delegate is not, even with the same
    // body.
    D lambda([](int) {});
    D copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == D([](int) {}));
}

TEST_F(EventTest, AddingTwiceCallsTwiceAndRemoveTakesTheLastEqualEntry) {
    Recorder a{&calls, "a"}, b{&calls, "b"};
    auto ha = Engine::Delegate<void(int)>::Bind<&Recorder::OnEvent>(&a);
    auto hb = Engine::Delegate<void(int)>::Bind<&Recorder::OnEvent>(&b);
    event.Add(ha);
    event.Add(hb);
    event.Add(ha);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

    calls.clear();
    EXPECT_TRUE(event.Remove(ha));  // the last "a" goes; the first stays before "b"
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));

    // This takes the first "a", the last one left. The next call finds none, returns false and
    // leaves "b" in place.
    EXPECT_TRUE(event.Remove(ha));
    EXPECT_FALSE(event.Remove(ha));
    calls.clear();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b3"}));
}

TEST_F(EventTest, InvokingWithNoHandlersDoesNothing) {
    event.Invoke(1);
    EXPECT_FALSE(event.Remove(&FreeHandler));
    EXPECT_EQ(event.Count(), 0);
}

TEST_F(EventTest, ChangesDuringAnInvocationTakeEffectFromTheNextOne) {
    // The two delegates are declared ahead of the first handler because its lambda names them.
    // Removing works by identity, so the very delegate that was added has to be passed again.
    Engine::Delegate<void(int)> second([&](int v) { calls.push_back("second" + std::to_string(v)); });
    Engine::Delegate<void(int)> added([&](int v) { calls.push_back("added" + std::to_string(v)); });
    Engine::Delegate<void(int)> first([&](int v) {
        calls.push_back("first" + std::to_string(v));
        if (v == 1) {
            event.Remove(second);  // still called in this invocation
            event.Add(added);      // not called in this invocation
        }
    });
    event.Add(first);
    event.Add(second);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
}

TEST_F(EventTest, AHandlerRemovingItselfStillFinishesAndIsGoneNextTime) {
    // Declared empty and assigned afterwards, so that the lambda can capture the variable and find
    // its own identity in it when it runs.
    Engine::Delegate<void(int)> self;
    self = Engine::Delegate<void(int)>([&](int v) {
        event.Remove(self);
        calls.push_back("self" + std::to_string(v));
    });
    event.Add(self);
    event.Add(&FreeHandler);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "free1", "free2"}));
}

TEST_F(EventTest, AThrowingHandlerEndsTheInvocationAndPropagates) {
    event.Add([&](int) { calls.push_back("before"); });
    event.Add([](int) { throw std::runtime_error("boom"); });
    event.Add([&](int) { calls.push_back("after"); });
    // The exception reaches the caller of Invoke, and the third handler is skipped: "after" is
    // missing from the calls.
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
}

TEST_F(EventTest, TheEventMayBeDestroyedByItsOwnHandler) {
    auto owned = std::make_unique<Engine::Event<int>>();
    // Destroys the event while its Invoke is still on the stack. The list must outlive the event
    // for the second handler to be called at all, and Invoke must not touch the event's members
    // afterwards.
    owned->Add([&](int) { owned.reset(); });
    owned->Add([&](int v) { calls.push_back("late" + std::to_string(v)); });
    owned->Invoke(5);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"late5"}));
}

TEST_F(EventTest, TheListLastsUntilTheOutermostInvocationEndsAlsoWhenAHandlerThrows) {
    auto owned = std::make_unique<Engine::Event<int>>();
    // With 0 the outer call starts a nested one with 1, which destroys the event and still reaches
    // the second handler: "after1". Control then returns to the outer call, whose second handler
    // adds "after0" and throws. The list therefore has to last through both levels and be released
    // while the exception unwinds.
    owned->Add([&](int v) {
        if (v == 0) owned->Invoke(1);
        else owned.reset();  // inside the nested invocation
    });
    owned->Add([&](int v) {
        calls.push_back("after" + std::to_string(v));
        if (v == 0) throw std::runtime_error("boom");
    });
    EXPECT_THROW(owned->Invoke(0), std::runtime_error);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"after1", "after0"}));

    // A copy that shares the list keeps it when the invoking event goes.
    auto first = std::make_unique<Engine::Event<int>>();
    first->Add([&](int v) {
        calls.push_back("shared" + std::to_string(v));
        // During the copy's invocation the pointer is already null, and resetting it again does
        // nothing.
        first.reset();
    });
    Engine::Event<int> copy = *first;
    calls.clear();
    first->Invoke(2);
    copy.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"shared2", "shared3"}));
    EXPECT_EQ(copy.Count(), 1);
}

// A plain list with the documented rules, to hold the event against.
struct ReferenceList {
    std::vector<int> entries;  // handler numbers, in order
    void Add(int h) { entries.push_back(h); }
    // Searches from the back, so the last equal entry goes, as in the event. The index is tested
    // before it is lowered, which keeps the unsigned counter from wrapping inside the loop and
    // skips an empty list.
    bool Remove(int h) {
        for (size_t i = entries.size(); i-- > 0;)
            if (entries[i] == h) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
};

TEST_F(EventTest, LongListsWithDuplicatesKeepTheOrderOfAPlainListThroughAddsRemovesAndClears) {
    std::vector<int> order;
    // Each number is one identity, which may stand many times.
    std::vector<Engine::Delegate<void(int)>> handlers;
    // Captures the number by value, so each delegate reports its own identity, and the recorded
    // order can be compared directly with the reference entries.
    for (int i = 0; i < 40; ++i) handlers.emplace_back([&order, i](int) { order.push_back(i); });
    ReferenceList reference;
    // A fixed seed gives the same sequence on every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        const int h = static_cast<int>(random() % handlers.size());
        const unsigned what = random() % 100;
        // Out of 100, 55 values add, 44 remove and one clears. The list thus tends to grow between
        // clears, and removals often meet duplicates or handlers that are not there.
        if (what < 55) {
            event.Add(handlers[h]);
            reference.Add(h);
        } else if (what < 99) {
            // The real removal and the reference removal both happen inside the comparison. They
            // must agree on whether an entry was found, or the two lists would drift apart from
            // here on.
            ASSERT_EQ(event.Remove(handlers[h]), reference.Remove(h)) << "step " << step;
        } else {
            event.Clear();
            reference.entries.clear();
        }
        ASSERT_EQ(event.Count(), static_cast<int>(reference.entries.size())) << "step " << step;
        // Checking the order at every seventh step lets several changes pile up between
        // invocations.
        if (step % 7 == 0) {
            order.clear();
            event.Invoke(0);
            ASSERT_EQ(order, reference.entries) << "step " << step;
        }
    }
}

TEST_F(EventTest, RemovalsFromTheFrontMiddleAndBackDuringAnInvocationWaitForTheNextOne) {
    constexpr int N = 100;
    std::vector<int> order;
    std::vector<Engine::Delegate<void(int)>> handlers;
    for (int i = 0; i < N; ++i) handlers.emplace_back([&order, i](int) { order.push_back(i); });
    for (const int removed : {0, N / 2, N - 1}) {
        Engine::Event<int> local;
        bool first = true;
        local.Add([&](int) {
            // The flag is swapped to false on the first call, so the removal happens once. This
            // handler is added first, so the change is made before any numbered handler has run,
            // and it does not add to the recorded order itself.
            if (std::exchange(first, false)) local.Remove(handlers[removed]);
        });
        for (const auto& h : handlers) local.Add(h);
        order.clear();
        local.Invoke(0);
        EXPECT_EQ(order.size(), static_cast<size_t>(N)) << "removed " << removed << ": still called this time";
        order.clear();
        local.Invoke(0);
        ASSERT_EQ(order.size(), static_cast<size_t>(N - 1)) << "removed " << removed;
        // The count finds no call of the removed number, and since the numbers were added in
        // rising order, a sorted result shows that the other 99 kept their places.
        EXPECT_EQ(std::count(order.begin(), order.end(), removed), 0);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
}

TEST_F(EventTest, ANestedInvocationSeesTheChangesMadeBeforeItBegan) {
    Engine::Delegate<void(int)> removed([&](int v) { calls.push_back("removed" + std::to_string(v)); });
    Engine::Delegate<void(int)> added([&](int v) { calls.push_back("added" + std::to_string(v)); });
    event.Add([&](int v) {
        calls.push_back("outer" + std::to_string(v));
        // Stops the nested call, which passes 2, from making the changes again and starting yet
        // another invocation.
        if (v != 1) return;
        event.Remove(removed);
        event.Add(added);
        event.Invoke(2);  // begins after both changes
    });
    event.Add(removed);
    event.Invoke(1);
    // The nested call walks the changed list, giving "outer2" and "added2". The outer call then
    // goes on with the list it began with, so "removed1" still comes last and there is no
    // "added1".
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer2", "added2", "removed1"}));
}

TEST_F(EventTest, ClearingDuringAnInvocationFinishesItAndCopiesKeepTheirOwnList) {
    event.Add([&](int v) {
        calls.push_back("clear" + std::to_string(v));
        event.Clear();
    });
    event.Add([&](int v) { calls.push_back("next" + std::to_string(v)); });
    event.Invoke(1);
    // The list is empty by now, so this call adds nothing to the record.
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear1", "next1"}));
    EXPECT_EQ(event.Count(), 0);

    Engine::Event<int> original;
    original.Add(&FreeHandler);
    Engine::Event<int> copy = original;
    // Clearing and refilling the original must not reach the copy: the copy still calls the free
    // function, and the original calls its new handler.
    original.Clear();
    original.Add([&](int v) { calls.push_back("new" + std::to_string(v)); });
    calls.clear();
    copy.Invoke(3);
    original.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"free3", "new4"})) << "a copy shares the list only until either changes";
}

}  // namespace
