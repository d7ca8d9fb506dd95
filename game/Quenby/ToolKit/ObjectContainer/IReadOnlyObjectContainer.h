#pragma once
#include "game/Quenby/ToolKit/ObjectContainer/ValueTable.h"

namespace Quenby::ToolKit {

// At most one value per type, looked up by the type named at the call (not the run-time
// type of the value).
class IReadOnlyObjectContainer {
public:
    virtual ~IReadOnlyObjectContainer() = default;

    template <typename T>
    bool Has() {
        return HasIn(ValueTable<T>::Instance());
    }
    // The held value; when there is none (or the container is disposed) an error line and
    // the type's default.
    template <typename T>
    T& Get() {
        auto& table = ValueTable<T>::Instance();
        return *static_cast<T*>(GetIn(table));
    }

protected:
    virtual bool HasIn(IValueTable& table) = 0;
    virtual void* GetIn(IValueTable& table) = 0;
};

}  // namespace Quenby::ToolKit
