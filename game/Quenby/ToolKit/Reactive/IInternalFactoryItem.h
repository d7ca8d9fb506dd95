#pragma once
#include "game/Quenby/ToolKit/Reactive/IInstanceIDProvider.h"

namespace Quenby::ToolKit {

class InternalFactoryItemBase;

// A pooled item as the factory sees it. The factory callback gets the item it belongs to.
class IInternalFactoryItem : public IInstanceIDProvider {
public:
    using FactoryCallback = void (*)(InternalFactoryItemBase& item);
    virtual void SetInstanceID(std::int32_t id) = 0;
    virtual void SetOnDisposeFactoryCallback(FactoryCallback callback) = 0;
};

}  // namespace Quenby::ToolKit
