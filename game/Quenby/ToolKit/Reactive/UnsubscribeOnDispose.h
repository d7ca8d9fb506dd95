#pragma once
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/Quenby/ToolKit/Reactive/Action.h"
#include "game/Quenby/ToolKit/Reactive/Field.h"
#include "game/Quenby/ToolKit/Reactive/InternalFactoryItemBase.h"
#include "game/Quenby/ToolKit/Reactive/LeakReport.h"

#include <fmt/format.h>

namespace Quenby::ToolKit {

// Removes a callback from a shared callback list when disposed. The callback is kept by
// identity only, so the item never keeps what the callback owns alive.
template <typename... Args>
class UnsubscribeOnDispose final : public InternalFactoryItemBase {
    static_assert(sizeof...(Args) <= 1, "one value at most; several travel as a tuple");

public:
    // With `skipInRunning`, invocations in progress when it is disposed do not call the
    // callback either.
    UnsubscribeOnDispose* Setup(Engine::Ref<Field<Action<Args...>>> source, Engine::DelegateKey action,
                                bool skipInRunning = false) {
        _source = std::move(source);
        _action = action;
        _skipInRunning = skipInRunning;
        return this;
    }

    ~UnsubscribeOnDispose() override {
        if (!ShouldReportLeak()) return;
        Engine::DelegateKey sourceCallback;
        if (_source)
            if (const auto* last = _source->field.Last()) sourceCallback = last->Key();
        Engine::Log::Error(fmt::format("UnsubscribeOnDispose memory leak( source-method: {}, source-target:{}",
                                       LeakReport::Method(sourceCallback), LeakReport::Target(sourceCallback)) +
                           fmt::format(" \n  action-method: {}, action-target:{})", LeakReport::Method(_action),
                                       LeakReport::Target(_action)));
    }

protected:
    void OnDispose() override {
        Engine::Ref<Field<Action<Args...>>> source = std::move(_source);
        if (source) _skipInRunning ? source->field.RemoveNow(_action) : source->field.Remove(_action);
        _action = {};
    }

private:
    Engine::Ref<Field<Action<Args...>>> _source;
    Engine::DelegateKey _action;
    bool _skipInRunning = false;
};

}  // namespace Quenby::ToolKit
