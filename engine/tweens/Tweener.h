#pragma once
#include "engine/loop/FrameLoop.h"
#include "engine/tweens/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Runtime;

// A running tween, as its starter sees it. Copies refer to the same tween.
class TweenHandle {
public:
    struct State {
        float duration = 0;  // seconds of unscaled time
        float elapsed = 0;
        long long startFrame = 0;  // moves from the frame after this one
        Ease ease = Ease::OutQuad;
        std::function<void(float)> apply;  // with the eased progress
        std::function<bool()> alive;       // false once the target is gone
        std::function<void()> onComplete;
        bool finished = false;
    };

    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}

    // Called once, right after the last step, in the tweens phase.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    // Stops where it is; the completion is not called.
    void Kill();
    bool IsPlaying() const { return _state && !_state->finished; }

private:
    std::shared_ptr<State> _state;
};

// Runs tweens in the tweens phase of each frame, on unscaled time, so they play while
// game time is stopped. A tween starts moving in the frame after the one that started
// it, and stops quietly, without completing, once its target is destroyed.
class Tweener {
public:
    static Tweener& Of(Runtime& runtime);

    explicit Tweener(FrameLoop& loop);
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Each frame calls `apply` with the eased progress (0 to 1) over `seconds`; a tween of
    // no length applies 1 in its first frame. `alive` tells whether the target still exists.
    TweenHandle Start(float seconds, std::function<void(float)> apply, std::function<bool()> alive);
    int PlayingCount() const;

private:
    void Tick();

    FrameLoop& _loop;
    FrameLoop::HookId _hook = 0;
    std::vector<std::shared_ptr<TweenHandle::State>> _tweens;
};

}  // namespace Engine
