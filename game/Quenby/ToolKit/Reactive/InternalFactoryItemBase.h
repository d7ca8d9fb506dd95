#pragma once
#include "game/Quenby/ToolKit/Common/ThreadSafeApplication.h"
#include "game/Quenby/ToolKit/Reactive/IDisposableStructSource.h"
#include "game/Quenby/ToolKit/Reactive/IInternalFactoryItem.h"

namespace Quenby::ToolKit {

// A pooled item: live with a fresh id while handed out, released (id -1) on its free list.
// Concrete items write a leak report from their destructor when they are dropped live.
class InternalFactoryItemBase : public IInternalFactoryItem, public IDisposableStructSource {
public:
    static constexpr std::int32_t ReleasedID = -1;

    void SetInstanceID(std::int32_t id) final { _instanceID = id; }
    void SetOnDisposeFactoryCallback(FactoryCallback callback) final { _onDisposeFactoryCallback = callback; }
    std::int32_t InstanceID() const final { return _instanceID; }
    // Does the item's work and hands it back to the factory; nothing once released.
    void Dispose() final {
        if (_instanceID == ReleasedID) return;
        OnDispose();
        if (_onDisposeFactoryCallback) _onDisposeFactoryCallback(*this);
    }
    void Retain() final { ++_holders; }
    void Release() final {
        if (--_holders == 0) delete this;
    }

    bool IsLive() const { return _instanceID != ReleasedID; }

protected:
    virtual void OnDispose() = 0;
    // For the destructors of concrete items.
    bool ShouldReportLeak() const { return IsLive() && ThreadSafeApplication::isPlaying; }

private:
    std::int32_t _instanceID = ReleasedID;
    FactoryCallback _onDisposeFactoryCallback = nullptr;
    int _holders = 0;
};

}  // namespace Quenby::ToolKit
