#pragma once
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/Quenby/ToolKit/Reactive/Action.h"
#include "game/Quenby/ToolKit/Reactive/Field.h"
#include "game/Quenby/ToolKit/Reactive/InternalFactoryItemBase.h"
#include "game/Quenby/ToolKit/Reactive/LeakReport.h"
#include "game/Quenby/ToolKit/Reactive/ListedSubscriptions.h"

#include <fmt/format.h>

#include <utility>

namespace Quenby::ToolKit {

// Removes a callback from a shared callback list when disposed. The callback is kept by
// identity only, so the item never keeps what the callback owns alive.
template <typename... Args>
class UnsubscribeOnDispose final : public InternalFactoryItemBase, public ListedSubscriptions::Member {
    static_assert(sizeof...(Args) <= 1, "one value at most; several travel as a tuple");

public:
    // With `listed` (the source's roll of observers standing in its list), invocations in
    // progress when it is disposed do not call the callback either, and the roll holds the
    // item until then.
    UnsubscribeOnDispose* Setup(Engine::Ref<Field<Action<Args...>>> source, Engine::DelegateKey action,
                                ListedSubscriptions* listed = nullptr) {
        _source = std::move(source);
        _action = action;
        _listed = listed;
        if (_listed) {
            _listed->Add(*this);
            Retain();
        }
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
        ListedSubscriptions* listed = std::exchange(_listed, nullptr);
        if (source) listed ? source->field.RemoveNow(_action) : source->field.Remove(_action);
        _action = {};
        if (listed) {
            listed->Remove(*this);
            Release();  // never the last share: whoever disposes holds one
        }
    }
    void EndWithSource() override {
        const Engine::Ref<UnsubscribeOnDispose> keep(this);
        Dispose();
    }

private:
    Engine::Ref<Field<Action<Args...>>> _source;
    Engine::DelegateKey _action;
    ListedSubscriptions* _listed = nullptr;  // while it holds the item
};

}  // namespace Quenby::ToolKit
