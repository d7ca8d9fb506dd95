/*
 * Checks how JSON input scripts are parsed and then how they play back against a running UI. The
 * parsing tests hand text to InputScript::Parse and compare either the whole error line or the
 * list of events that comes out. The playback tests start a player on the fixture's runtime, move
 * game time on with Advance and look at what reached components, the event pump or Reachability.
 * Recorders and callbacks are therefore in place before the first Advance of a test.
 */
#include "support/UiTestFixture.h"

#include "engine/net/Reachability.h"
#include "engine/platform/EventPump.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/InputScriptPlayer.h"
#include "engine/ui/PointerHandlers.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

namespace EngineTests {
namespace {

using Engine::DataError;
using Engine::InputScript;
using Engine::InputScriptEvent;
using ::testing::ElementsAre;

// The limits are inclusive: x may be 0 to 1080 and y 0 to 1920, so 1080 is accepted below and 1081
// is refused.
constexpr Engine::Vec2 Canvas{1080, 1920};

struct BadScript {
    const char* text;
    const char* message;  // the whole error line
};

// One test body serves every row of the table below; a new kind of mistake needs a new row and no
// new code.
class BadInputScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadInputScriptTest, IsRefusedWithOneLineNamingTheFileAndThePlace) {
    try {
        InputScript::Parse(GetParam().text, "hold.json", Canvas);
        // FAIL leaves the test at once, and the catch takes DataError alone. An exception of
        // another type escapes and fails the case too.
        FAIL() << "accepted";
    } catch (const DataError& e) {
        // Compared for equality, not for a part: the file name given to Parse, the place and the
        // wording all count, so rewording a parser message means changing its row here.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputScriptTest,
    ::testing::Values(
        BadScript{"{\"events\": [\n  {\"t\": 1,, \"type\": \"key_down\"}]}",
                  "hold.json: line 2, column 11: not valid JSON"},
        BadScript{"[]", "hold.json: /: a script is an object with a list \"events\""},
        BadScript{R"({"events": {}})", "hold.json: /events: needs a list of events"},
        BadScript{R"({"events": [], "speed": 2})", "hold.json: /: unknown field \"speed\""},
        BadScript{R"({"events": [3]})", "hold.json: /events/0: an event is an object with \"t\" and \"type\""},
        BadScript{R"({"events": [{"type": "key_down", "key": "space"}]})",
                  "hold.json: /events/0: \"t\" is missing (seconds of game time since start)"},
        BadScript{R"({"events": [{"t": -1, "type": "key_down", "key": "space"}]})",
                  "hold.json: /events/0/t: needs seconds of game time from 0, not -1"},
        BadScript{R"({"events": [{"t": "soon", "type": "key_down", "key": "space"}]})",
                  "hold.json: /events/0/t: needs seconds of game time from 0, not \"soon\""},
        BadScript{
            R"({"events": [{"t": 2, "type": "key_down", "key": "space"}, {"t": 1.5, "type": "key_up", "key": "space"}]})",
            "hold.json: /events/1/t: 1.5 comes before the event ahead of it (2); events go in time order"},
        BadScript{R"({"events": [{"t": 1, "type": "tap", "x": 1, "y": 1}]})",
                  "hold.json: /events/0/type: unknown type \"tap\" (pointer_down, pointer_move, pointer_up, key_down, "
                  "key_up, "
                  "network_down or network_up)"},
        BadScript{R"({"events": [{"t": 1, "type": "pointer_down", "x": 1}]})",
                  "hold.json: /events/0: \"y\" is missing (canvas pixels from the top left)"},
        BadScript{R"({"events": [{"t": 1, "type": "pointer_up", "x": 1081, "y": 5}]})",
                  "hold.json: /events/0/x: needs canvas pixels from 0 to 1080, not 1081"},
        BadScript{R"({"events": [{"t": 1, "type": "pointer_move", "x": 5, "y": "top"}]})",
                  "hold.json: /events/0/y: needs canvas pixels from 0 to 1920, not \"top\""},
        BadScript{R"({"events": [{"t": 1, "type": "key_up", "key": "f12"}]})",
                  "hold.json: /events/0/key: unknown key \"f12\" (escape, space, enter, tab, shift_tab, up, down, "
                  "left, right or f11)"},
        BadScript{R"({"events": [{"t": 1, "type": "key_down", "key": "space", "x": 4}]})",
                  "hold.json: /events/0: unknown field \"x\" for this type"},
        BadScript{R"({"events": [{"t": 1, "type": "network_down", "key": "space"}]})",
                  "hold.json: /events/0: unknown field \"key\" for this type"}));

TEST(InputScriptTest, ReadsEveryKindOfEventInOrder) {
    // The two events at 0.5 show that equal times are allowed; only going back in time is refused.
    // The points 0,1920 and 1080,0 lie exactly on the canvas edges.
    const InputScript script = InputScript::Parse(R"({"events": [
        {"t": 0, "type": "pointer_down", "x": 540, "y": 960},
        {"t": 0.5, "type": "pointer_move", "x": 0, "y": 1920},
        {"t": 0.5, "type": "pointer_up", "x": 1080, "y": 0},
        {"t": 41, "type": "key_down", "key": "escape"},
        {"t": 41.1, "type": "key_up", "key": "space"},
        {"t": 42, "type": "network_down"},
        {"t": 43, "type": "network_up"}]})",
                                                  "s.json", Canvas);
    // Each event becomes "time type x,y key" with both enums as numbers, so the test also pins the
    // order of their enumerators. "41 3 0,0 1" is the key_down for escape: it has no position,
    // which stays at 0,0, just as events without a key show key 0.
    std::vector<std::string> seen;
    for (const auto& e : script.Events())
        seen.push_back(fmt::format("{} {} {},{} {}", e.time, static_cast<int>(e.type), e.position.x, e.position.y,
                                   static_cast<int>(e.key)));
    EXPECT_THAT(seen, ElementsAre("0 0 540,960 0", "0.5 1 0,1920 0", "0.5 2 1080,0 0", "41 3 0,0 1", "41.1 4 0,0 2",
                                  "42 5 0,0 0", "43 6 0,0 0"));
}

TEST(InputScriptTest, AFileThatCannotBeReadIsNamed) {
    EXPECT_THROW(
        {
            try {
                InputScript::Load("/nonexistent/hold.json", Canvas);
            } catch (const DataError& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/hold.json: not found");
                // Rethrown so that EXPECT_THROW still sees the exception. Without this the message
                // would be checked, but the outer check would report that nothing was thrown.
                throw;
            }
        },
        DataError);
}

// Records the presses and releases that reach its object, with the game time they came at.
class PressRecorder : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    std::vector<std::string> seen;
    void OnPointerDown(const Engine::PointerEventData& data) override { Record("down", data); }
    void OnPointerUp(const Engine::PointerEventData& data) override { Record("up", data); }

private:
    void Record(const char* what, const Engine::PointerEventData& data) {
        // Takes the clock at the moment of handling, not the time written in the script, so a late
        // delivery shows. Rounding to whole pixels and milliseconds keeps float noise out of the
        // expected text.
        seen.push_back(fmt::format("{} {:.0f},{:.0f} at {:.3f}", what, data.position.x, data.position.y,
                                   Engine::Time::UnscaledTimeSinceStart()));
    }
};

class InputScriptPlayerTest : public UiTest {
protected:
    // Quarters of the canvas that record what reaches them.
    PressRecorder* MakeQuarter(const std::string& name, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax) {
        // The recorder goes on the image's own object, because the image is what the pointer hits.
        return MakeImage(name, nullptr, Engine::Color::White(), anchorMin, anchorMax)
            ->Object()
            .AddComponent<PressRecorder>();
    }
    void Play(const char* text) {
        Engine::InputScriptPlayer::Start(Runtime(), InputScript::Parse(text, "s.json", Canvas));
    }
};

TEST_F(InputScriptPlayerTest, PointerEventsArriveAtTheirTimeOnTheCanvasPointWithTheOriginTopLeft) {
    // UI anchors have y up: this is the top-left quarter of the picture, the other the bottom right.
    PressRecorder* topLeft = MakeQuarter("TopLeft", {0, 0.5f}, {0.5f, 1});
    // Its press waits until the first one is released. That release happens over this quarter, yet
    // it belongs to the top left one, which took the press.
    PressRecorder* bottomRight = MakeQuarter("BottomRight", {0.5f, 0}, {1, 0.5f});
    Play(R"({"events": [{"t": 0.5, "type": "pointer_down", "x": 100, "y": 200},
                        {"t": 1.0, "type": "pointer_up", "x": 900, "y": 1800},
                        {"t": 1.0, "type": "pointer_down", "x": 900, "y": 1800},
                        {"t": 1.5, "type": "pointer_up", "x": 900, "y": 1800}]})");
    Advance(2);
    // Queued in the frame whose time reaches the event's, handled in the next.
    EXPECT_THAT(topLeft->seen, ElementsAre("down 100,200 at 0.517", "up 900,1800 at 1.017"));
    // Two events share the time 1.0 and are handled in one frame, in script order: the release
    // first, then the new press. The times are the script's plus one frame of 1/60 s, so 1.0
    // becomes 1.017.
    EXPECT_THAT(bottomRight->seen, ElementsAre("down 900,1800 at 1.017", "up 900,1800 at 1.517"));
}

TEST_F(InputScriptPlayerTest, KeysGoThroughTheEventPumpEscapeAsTheBackKey) {
    int backs = 0;
    std::vector<std::string> keys;
    auto& pump = Engine::EventPump::Of(Runtime());
    pump.BackPressed.Add([&] { ++backs; });
    // Other SDL events pass through here as well. SDL_Event is a union, so the key field may be
    // read only once the type is known to be a key event.
    pump.RawEvent.Add([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            keys.push_back(
                fmt::format("{} {}", e.type == SDL_KEYDOWN ? "down" : "up", SDL_GetKeyName(e.key.keysym.sym)));
    });
    Play(R"({"events": [{"t": 0.2, "type": "key_down", "key": "space"}, {"t": 0.3, "type": "key_up", "key": "space"},
                        {"t": 0.4, "type": "key_down", "key": "escape"}, {"t": 0.4, "type": "key_up", "key": "escape"}]})");
    // Stops after the space key and before the escape at 0.4, so the zero below shows that an
    // ordinary key is not taken for the back key.
    Advance(0.3);
    EXPECT_EQ(backs, 0);
    Advance(0.2);
    // Escape sends a raw down and a raw up but counts as a single back press.
    EXPECT_EQ(backs, 1);
    EXPECT_THAT(keys, ElementsAre("down Space", "up Space", "down Escape", "up Escape"));
}

TEST_F(InputScriptPlayerTest, NetworkEventsTakeTheDevicesNetworkAwayAndGiveItBackAtTheirTime) {
    // Forced from the start, so the result does not depend on the network of the machine that runs
    // the test.
    Engine::Reachability::SetForced(true);
    Play(R"({"events": [{"t": 0.5, "type": "network_down"}, {"t": 1.0, "type": "network_up"}]})");
    // The three checks fall at 0.45, 0.55 and 1.05 s, each 0.05 s from an event. That leaves room
    // for an event to be handled a frame after its time.
    Advance(0.45);
    EXPECT_TRUE(Engine::Reachability::IsReachable());
    Advance(0.1);
    EXPECT_FALSE(Engine::Reachability::IsReachable());
    Advance(0.5);
    EXPECT_TRUE(Engine::Reachability::IsReachable());
    // network_up brings back the forced value and does not clear it, which would hand the answer
    // back to the real network.
    EXPECT_EQ(Engine::Reachability::Forced(), true);
}

}  // namespace
}  // namespace EngineTests
