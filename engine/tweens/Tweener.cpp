/*
 * Moves the running tweens one step per frame from a hook in the Tweens phase. Start puts a shared
 * State into the list and returns a handle to that same State, so what a handle sets is seen by
 * the next step. Ending a tween only sets its `finished` flag; Tick erases such entries after its
 * loop, so callbacks may kill tweens while the list is being walked.
 */
#include "engine/tweens/Tweener.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (_state) _state->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (_state) _state->ease = ease;
    return *this;
}

void TweenHandle::Kill() {
    if (_state) _state->finished = true;
}

Tweener& Tweener::Of(Runtime& runtime) {
    if (auto* tweener = runtime.Find<Tweener>()) return *tweener;
    return runtime.Attach(std::make_unique<Tweener>(runtime.Loop()));
}

Tweener::Tweener(FrameLoop& loop) : _loop(loop) {
    _hook = _loop.AddHook(FramePhase::Tweens, [this] { Tick(); });
}

// The hook captures `this`, so it must not outlive the tweener.
Tweener::~Tweener() { _loop.RemoveHook(_hook); }

TweenHandle Tweener::Start(float seconds, std::function<void(float)> apply, std::function<bool()> alive) {
    auto state = std::make_shared<TweenHandle::State>();
    state->duration = std::max(0.0f, seconds);
    state->apply = std::move(apply);
    state->alive = std::move(alive);
    state->startFrame = _loop.GetClock().FrameCount();
    _tweens.push_back(state);
    return TweenHandle(state);
}

int Tweener::PlayingCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return !t->finished; }));
}

void Tweener::Tick() {
    const float delta = _loop.GetClock().UnscaledDeltaTime();
    // By index over the tweens that existed when the phase began: a completion may start
    // new tweens, which move from the next frame.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference: a callback that starts a tween can make the
        // vector reallocate.
        std::shared_ptr<TweenHandle::State> tween = _tweens[i];
        if (tween->finished) continue;
        if (tween->startFrame == _loop.GetClock().FrameCount()) continue;
        // Asked before apply, which may use the target without a check of its own.
        if (tween->alive && !tween->alive()) {
            tween->finished = true;
            continue;
        }
        tween->elapsed += delta;
        // True on the first step when the duration is 0, so the division below is never by zero. A
        // step that overshoots, say 0.27 of 0.25 seconds, applies exactly 1.
        const bool done = tween->elapsed >= tween->duration;
        tween->apply(Evaluate(tween->ease, done ? 1.0f : tween->elapsed / tween->duration));
        if (done) {
            // Set before the callback, so that a handle asked there no longer reports the tween as
            // playing.
            tween->finished = true;
            if (tween->onComplete) tween->onComplete();
        }
    }
    std::erase_if(_tweens, [](const auto& t) { return t->finished; });
}

}  // namespace Engine
