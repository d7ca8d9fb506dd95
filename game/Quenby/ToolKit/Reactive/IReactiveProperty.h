/*
 * Adds assignment to the read-only property, whose observers hear of the values set.
 */
#pragma once
#include "game/Quenby/ToolKit/Reactive/IReadOnlyReactiveProperty.h"

namespace Quenby::ToolKit {

template <typename T>
class IReactiveProperty : public IReadOnlyReactiveProperty<T> {
public:
    virtual void SetValue(T value) = 0;
};

}  // namespace Quenby::ToolKit
