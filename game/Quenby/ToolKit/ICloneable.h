#pragma once

namespace Quenby::ToolKit {

// An entry that makes an independent copy of itself.
template <typename TData>
class ICloneable {
public:
    virtual ~ICloneable() = default;
    virtual TData Clone() const = 0;
};

}  // namespace Quenby::ToolKit
