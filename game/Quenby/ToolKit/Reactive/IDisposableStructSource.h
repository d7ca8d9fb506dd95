#pragma once
#include "game/Quenby/ToolKit/Reactive/IInstanceIDProvider.h"

namespace Quenby::ToolKit {

// What a DisposableStruct can point at. Its holders are counted (plain counter, main
// thread): every handle copy is one; the object goes with its last holder.
class IDisposableStructSource : public IInstanceIDProvider {
public:
    virtual void Dispose() = 0;
    virtual void Retain() = 0;
    virtual void Release() = 0;
};

}  // namespace Quenby::ToolKit
