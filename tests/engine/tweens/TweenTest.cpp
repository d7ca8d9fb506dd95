/*
 * Plays tweens on an alpha group and a transform and samples the values frame by frame. Each test
 * starts a tween, steps the engine and checks the value reached and whether the completion
 * callback ran. Expected values follow from frames of 1/60 s, and fades here run on unscaled time.
 */
#include "support/UiTestFixture.h"

#include "engine/tweens/Tweens.h"
#include "engine/ui/AlphaGroup.h"

#include <vector>

namespace EngineTests {
namespace {

class TweenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        object = MakeRect("Popup", nullptr);
        group = object->AddComponent<Engine::AlphaGroup>();
    }
    Engine::SceneObject* object = nullptr;
    Engine::AlphaGroup* group = nullptr;
};

TEST_F(TweenTest, AFadeRunsOnUnscaledTimeWhileGameTimeIsStopped) {
    Runtime().GetClock().SetTimeScale(0);
    group->SetAlpha(0);
    int completions = 0;
    // No ease is set, so the checks on the curve below describe the default one.
    Engine::Tweens::Fade(*group, 1, 0.3f).OnComplete([&] { ++completions; });
    std::vector<float> seen;
    for (int frame = 0; frame < 25; ++frame) {
        Step();
        seen.push_back(group->Alpha());
    }
    // Smooth and rising; done after 0.3 s (18 frames of 1/60 s), completed once.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GT(seen[0], 0.0f);
    EXPECT_GT(seen[8], 0.5f);  // an ease out: more than half way before half the time
    EXPECT_LT(seen[16], 1.0f);
    // Index 17 is the 18th frame; checking the 19th leaves room for rounding in the summed frame
    // times.
    EXPECT_FLOAT_EQ(seen[18], 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AScaleTweenStartsFromTheCurrentScaleAndCompletesAtItsEnd) {
    object->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
    bool completed = false;
    Engine::Tweens::Scale(object->GetTransform(), {1, 1, 1}, 0.1f).SetEase(Engine::Ease::Linear).OnComplete([&] {
        completed = true;
    });
    // Three frames are 0.05 s, half of the 0.1 s: 0.6 + 0.4 * 0.5 = 0.8. Four more make about
    // 0.117 s, past the end.
    Step(3);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 0.8f, 0.01f);
    EXPECT_FALSE(completed);
    Step(4);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().y, 1.0f);
}

TEST_F(TweenTest, KilledTweensAndTweensOfDestroyedObjectsNeverComplete) {
    int completions = 0;
    auto handle = Engine::Tweens::Fade(*group, 0, 0.2f).OnComplete([&] { ++completions; });
    Step(2);
    handle.Kill();
    // Kill leaves the alpha where it was, neither reset nor moved to the end value.
    const float where = group->Alpha();
    Step(20);
    EXPECT_FLOAT_EQ(group->Alpha(), where);

    Engine::Tweens::Fade(*group, 0, 0.2f).OnComplete([&] { ++completions; });
    // The tween is still playing when its target goes; it must drop out of the tweener without
    // touching the group or calling back.
    object->Destroy();
    Step(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Engine::Tweener::Of(Runtime()).PlayingCount(), 0);
}

TEST_F(TweenTest, ATweenStartedByACompletionMovesFromTheNextFrame) {
    // Both tweens have zero length and end in the first frame that moves them. The inner one
    // starts during that frame's update, so alpha is 0 after one step and 1 after two.
    Engine::Tweens::Fade(*group, 0, 0).OnComplete([&] { Engine::Tweens::Fade(*group, 1, 0); });
    Step();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

}  // namespace
}  // namespace EngineTests
