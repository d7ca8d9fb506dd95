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
    void OnDispose() override;

private:
    Callback<> _callBack;
};

}  // namespace Quenby::ToolKit
