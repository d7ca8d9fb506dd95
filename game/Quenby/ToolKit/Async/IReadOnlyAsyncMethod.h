/*
 * Lets a holder watch an async method's runs without offering a way to start or cancel one. The
 * observe calls are not const, so subscribing needs a mutable reference.
 */
#pragma once
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"

namespace Quenby::ToolKit {

class IReadOnlyAsyncMethod {
public:
    virtual ~IReadOnlyAsyncMethod() = default;
    virtual bool IsRun() const = 0;
    virtual IReactiveAction<>& ObserveInvoke() = 0;
    virtual IReactiveAction<>& ObserveFinish() = 0;
    virtual IReactiveAction<>& ObserveCancel() = 0;
    // After a finish or a cancel.
    virtual IReactiveAction<>& ObserveStop() = 0;
};

}  // namespace Quenby::ToolKit
