#pragma once

namespace Quenby::ToolKit {

// An entry that carries an id; -1 means no valid id.
class IIDContainer {
public:
    virtual ~IIDContainer() = default;
    virtual int GetID() const = 0;
};

}  // namespace Quenby::ToolKit
