#pragma once
#include "game/Quenby/ToolKit/IIDContainer.h"

namespace Quenby::ToolKit {

// Base of settings assets that carry an id. The editor hooks do nothing at run time.
class ScriptableIdContainer : public IIDContainer {
public:
    int GetID() const override { return id; }
    virtual void Reset() {}
    virtual void RefreshId() {}

    int id = 0;
};

}  // namespace Quenby::ToolKit
