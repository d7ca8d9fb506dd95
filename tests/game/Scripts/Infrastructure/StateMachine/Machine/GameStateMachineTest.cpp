/*
 * Checks the order in which the game state machine calls its states when they are entered,
 * re-entered, entered from inside one another or not registered. The states append each call to
 * one global list, which the tests compare whole. A change of state unsubscribes and exits the
 * active state first, then enters and subscribes the new one.
 */
#include "engine/core/Errors.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Scripts::Infrastructure::StateMachine::Machine::GameStateMachine;
using Scripts::Infrastructure::StateMachine::Machine::IGameStateMachine;
using Scripts::Infrastructure::StateMachine::StateBase::PayloadedState;
using Scripts::Infrastructure::StateMachine::StateBase::SimpleState;

// Outlives the single test, so SetUp has to clear it.
std::vector<std::string> g_calls;

// Each name makes a separate type, which is needed because the machine finds its states by type.
template <const char* Name>
class Recording : public SimpleState {
public:
    explicit Recording(IGameStateMachine& machine) : SimpleState(machine) {}
    // Runs inside OnEnter, after the call is recorded, so that a test can change state from there.
    std::function<void()> onEnter;

protected:
    void OnEnter() override {
        g_calls.push_back(std::string(Name) + ".OnEnter");
        if (onEnter) onEnter();
    }
    void SubscribeEvents() override { g_calls.push_back(std::string(Name) + ".Subscribe"); }
    void UnsubscribeEvents() override { g_calls.push_back(std::string(Name) + ".Unsubscribe"); }
    void OnExit() override { g_calls.push_back(std::string(Name) + ".OnExit"); }
};

// A string literal cannot be a template argument, so the names are constexpr arrays.
constexpr char NameA[] = "A";
constexpr char NameB[] = "B";
using StateA = Recording<NameA>;
using StateB = Recording<NameB>;

// Takes an int on entry and does not record subscribing, so only its enter and exit calls appear
// in the list.
class WithLevel : public PayloadedState<int> {
public:
    explicit WithLevel(IGameStateMachine& machine) : PayloadedState(machine) {}
    int visits = 0;
    int last = 0;

protected:
    void OnEnter(int level) override {
        ++visits;
        last = level;
        g_calls.push_back("Level.OnEnter " + std::to_string(level));
    }
    void OnExit() override { g_calls.push_back("Level.OnExit"); }
};

// Never added to a machine, so entering it has to fail.
class NotRegistered : public SimpleState {
public:
    using SimpleState::SimpleState;

protected:
    void OnEnter() override {}
};

class GameStateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    GameStateMachine machine{GameStateMachine::Empty{}};
};

TEST_F(GameStateMachineTest, TheFirstEnterExitsNothing) {
    machine.AddState<StateA>();
    machine.Enter<StateA>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.OnEnter", "A.Subscribe"}));
}

TEST_F(GameStateMachineTest, AnEnterFromInsideOnEnterCompletesBeforeTheOuterSubscribes) {
    auto& a = machine.AddState<StateA>();
    machine.AddState<StateB>();
    // A is already the active state when its OnEnter runs, so entering B from there takes A
    // through its full exit. Only when B is entered and subscribed does the outer Enter go on and
    // subscribe A, while B stays active.
    a.onEnter = [&] { machine.Enter<StateB>(); };
    machine.Enter<StateA>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.OnEnter", "A.Unsubscribe", "A.OnExit", "B.OnEnter", "B.Subscribe",
                                                 "A.Subscribe"}));
    EXPECT_NE(dynamic_cast<StateB*>(machine.ActiveState()), nullptr);
}

TEST_F(GameStateMachineTest, ReenteringTheActiveStateExitsAndEntersTheSameInstance) {
    auto& level = machine.AddState<WithLevel>();
    g_calls.clear();
    machine.Enter<WithLevel>(3);
    machine.Enter<WithLevel>(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Level.OnEnter 3", "Level.OnExit", "Level.OnEnter 4"}));
    EXPECT_EQ(level.visits, 2);
    EXPECT_EQ(level.last, 4);
    EXPECT_EQ(machine.ActiveState(), &level);
}

TEST_F(GameStateMachineTest, AnUnknownStateFailsAfterTheActiveStateWasExited) {
    auto& a = machine.AddState<StateA>();
    machine.Enter<StateA>();
    g_calls.clear();
    try {
        machine.Enter<NotRegistered>();
        FAIL() << "expected an error";
    } catch (const Engine::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(),
                     "The given key '(anonymous namespace)::NotRegistered' was not present in the dictionary.");
    }
    // The active state is exited before the new one is looked up. After the error A has been
    // unsubscribed and exited, yet ActiveState still returns it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Unsubscribe", "A.OnExit"}));
    EXPECT_EQ(machine.ActiveState(), &a);
}

}  // namespace
