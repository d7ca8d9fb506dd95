/*
 * The control side of an async method: a holder can cancel through it.
 */
#pragma once

namespace Quenby::ToolKit {

class IAsyncMethod {
public:
    virtual ~IAsyncMethod() = default;
    virtual void Cancel() = 0;
};

}  // namespace Quenby::ToolKit
