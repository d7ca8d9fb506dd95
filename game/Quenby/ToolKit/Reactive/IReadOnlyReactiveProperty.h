#pragma once
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"
#include "game/Quenby/ToolKit/Reactive/IReactivePropertyValuesContainer.h"

namespace Quenby::ToolKit {

template <typename T>
class IReadOnlyReactiveProperty : public IReactivePropertyValuesContainer<T> {
public:
    using ValuesAction = IReactiveAction<const IReactivePropertyValuesContainer<T>&>;
    // Every assignment, with the new value / with the property.
    virtual IReactiveAction<T>& ObserveValueSet() = 0;
    virtual ValuesAction& ObserveValueSet2() = 0;
    // Assignments that changed the value, with the new value / with the property.
    virtual IReactiveAction<T>& ObserveValueChange() = 0;
    virtual ValuesAction& ObserveValueChange2() = 0;
};

}  // namespace Quenby::ToolKit
