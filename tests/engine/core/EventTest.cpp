#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    void OnEvent(int value) { calls->push_back(name + std::to_string(value)); }
};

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
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
}

TEST_F(EventTest, TheEventMayBeDestroyedByItsOwnHandler) {
    auto owned = std::make_unique<Engine::Event<int>>();
    owned->Add([&](int) { owned.reset(); });
    owned->Add([&](int v) { calls.push_back("late" + std::to_string(v)); });
    owned->Invoke(5);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"late5"}));
}

}  // namespace
