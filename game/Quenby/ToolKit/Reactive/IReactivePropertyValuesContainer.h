#pragma once

namespace Quenby::ToolKit {

// The new and the previous value, as observers of a property see them.
template <typename T>
class IReactivePropertyValuesContainer {
public:
    virtual ~IReactivePropertyValuesContainer() = default;
    virtual const T& Value() const = 0;
    virtual const T& OldValue() const = 0;
};

}  // namespace Quenby::ToolKit
