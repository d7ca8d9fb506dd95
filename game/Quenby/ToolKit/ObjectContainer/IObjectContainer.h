#pragma once
#include "game/Quenby/ToolKit/ObjectContainer/IReadOnlyObjectContainer.h"

#include <utility>

namespace Quenby::ToolKit {

class IObjectContainer : public IReadOnlyObjectContainer {
public:
    // Stores `obj` as the value of type T, replacing an earlier one; returns this container
    // (null when it is disposed).
    template <typename T>
    IObjectContainer* Add(T obj) {
        return AddIn(ValueTable<T>::Instance(), &obj);
    }
    // Whether there was a value of type T.
    template <typename T>
    bool Remove() {
        return RemoveIn(ValueTable<T>::Instance());
    }
    virtual void Dispose() = 0;

protected:
    // `value` points to a T to move from.
    virtual IObjectContainer* AddIn(IValueTable& table, void* value) = 0;
    virtual bool RemoveIn(IValueTable& table) = 0;
};

}  // namespace Quenby::ToolKit
