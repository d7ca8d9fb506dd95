/*
 * Makes handles that run a callback on disposal, and logs the callback's method and target when an
 * item is destroyed while its leak check holds.
 */
#include "game/Quenby/ToolKit/Reactive/DisposeCallBack.h"

#include "engine/core/Log.h"
#include "game/Quenby/ToolKit/Reactive/DisposableStruct.h"
#include "game/Quenby/ToolKit/Reactive/LeakReport.h"

namespace Quenby::ToolKit {

DisposeCallBack::~DisposeCallBack() {
    if (!ShouldReportLeak()) return;
    const auto key = _callBack.Key();
    Engine::Log::Error("DisposeCallBack memory leak( method: {}, target:{}", LeakReport::Method(key),
                       LeakReport::Target(key));
}

DisposableStruct DisposableStruct::CallBackOnDispose(Callback<> onDisposeCallBack) {
    auto item = InternalFactory::Create<DisposeCallBack>();
    // The handle takes its own share here, before `item` gives up its share on return.
    return DisposableStruct(item->Setup(std::move(onDisposeCallBack)));
}

}  // namespace Quenby::ToolKit
