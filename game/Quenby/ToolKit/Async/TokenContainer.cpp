/*
 * Puts a cancel callback into the holder if there is one, otherwise onto the token, and returns a
 * handle that undoes whichever was done.
 */
#include "game/Quenby/ToolKit/Async/TokenContainer.h"

namespace Quenby::ToolKit {

DisposableStruct TokenContainer::Register(Callback<> action) const {
    if (_onDisposeCallback) {
        // The action is not moved here, since the handle needs it again to remove it.
        _onDisposeCallback->field.Add(action);
        return DisposableStruct::UnsubscribeOnDispose(_onDisposeCallback, action);
    }
    Engine::CancellationRegistration registration = _token.Register(std::move(action));
    return DisposableStruct::CallBackOnDispose([registration]() mutable { registration.Dispose(); });
}

}  // namespace Quenby::ToolKit
