#pragma once
#include "game/Quenby/ToolKit/Reactive/Action.h"
#include "game/Quenby/ToolKit/Reactive/InternalFactoryItemBase.h"

namespace Quenby::ToolKit {

// Calls a callback once when disposed.
class DisposeCallBack final : public InternalFactoryItemBase {
public:
    DisposeCallBack* Setup(Callback<> callBack) {
        _callBack = std::move(callBack);
        return this;
    }
    ~DisposeCallBack() override;

protected:
    void OnDispose() override {
        if (!_callBack) return;
        // Cleared before the call, so a callback that disposes its own handle again ends.
        Callback<> callBack = std::move(_callBack);
        _callBack = {};
        callBack();
    }

private:
    Callback<> _callBack;
};

}  // namespace Quenby::ToolKit
