/*
 * Adds editing by index and by value to the observable read-only list, as a pure interface.
 */
#pragma once
#include "game/Quenby/ToolKit/Reactive/IReadOnlyReactiveList.h"

namespace Quenby::ToolKit {

template <typename T>
class IReactiveList : public IReadOnlyReactiveList<T> {
public:
    virtual void Set(int index, T item) = 0;
    virtual int IndexOf(const T& item) const = 0;
    virtual void Insert(int index, T item) = 0;
    virtual void RemoveAt(int index) = 0;
    virtual bool IsReadOnly() const = 0;
    virtual void Add(T item) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const T& item) const = 0;
    // No size travels with `array`, so the caller has to make sure there is enough room.
    virtual void CopyTo(T* array, int arrayIndex) const = 0;
    virtual bool Remove(const T& item) = 0;
};

}  // namespace Quenby::ToolKit
