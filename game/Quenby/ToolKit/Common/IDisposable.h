/*
 * The common interface for objects that are ended by an explicit Dispose call.
 */
#pragma once

namespace Quenby::ToolKit {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Quenby::ToolKit
