#pragma once
#include <string>

namespace Quenby::ToolKit {

// An entry that carries a text key.
class IKeyContainer {
public:
    virtual ~IKeyContainer() = default;
    virtual std::string GetKey() const = 0;
};

}  // namespace Quenby::ToolKit
