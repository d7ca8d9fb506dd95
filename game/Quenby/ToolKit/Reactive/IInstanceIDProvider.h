/*
 * Lets handles and the pool read an object's current id.
 */
#pragma once
#include <cstdint>

namespace Quenby::ToolKit {

class IInstanceIDProvider {
public:
    virtual ~IInstanceIDProvider() = default;
    virtual std::int32_t InstanceID() const = 0;
};

}  // namespace Quenby::ToolKit
