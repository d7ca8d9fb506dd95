#pragma once
#include <string>

namespace Quenby::ToolKit {

// An entry that carries a name.
class INameContainer {
public:
    virtual ~INameContainer() = default;
    virtual std::string GetName() const = 0;
};

}  // namespace Quenby::ToolKit
