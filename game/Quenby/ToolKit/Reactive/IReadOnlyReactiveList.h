/*
 * Reads a list by index and lets observers subscribe to additions and removals.
 */
#pragma once
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"

namespace Quenby::ToolKit {

template <typename T>
class IReadOnlyReactiveList {
public:
    virtual ~IReadOnlyReactiveList() = default;
    // Not const, so a const list can be read but not observed.
    virtual IReactiveAction<T>& ObserveAdd() = 0;
    virtual IReactiveAction<T>& ObserveRemove() = 0;
    virtual int Count() const = 0;
    // Fails with ArgumentOutOfRangeError outside 0..Count-1.
    virtual const T& Get(int index) const = 0;
};

}  // namespace Quenby::ToolKit
