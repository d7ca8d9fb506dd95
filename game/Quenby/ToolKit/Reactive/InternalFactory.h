#pragma once
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/Quenby/ToolKit/ObjectContainer/ObjectContainerExtensions.h"
#include "game/Quenby/ToolKit/ObjectContainer/ZContainer.h"
#include "game/Quenby/ToolKit/Reactive/InternalFactoryItemBase.h"

#include <cstdint>
#include <vector>

namespace Quenby::ToolKit {

// Hands out pooled items, last released first, each with a fresh id. A released item sits
// on its type's free list, which holds it.
class InternalFactory {
public:
    template <typename T>
    static Engine::Ref<T> Create() {
        auto& freeList = FreeList<T>();
        Engine::Ref<T> item;
        if (freeList.empty()) {
            item = Engine::Ref<T>(new T());
        } else {
            item = Engine::Ref<T>::Adopt(freeList.back());  // takes over the free list's share
            freeList.pop_back();
        }
        item->SetInstanceID(NextID());
        item->SetOnDisposeFactoryCallback(&Dispose<T>);
        return item;
    }

    // Releases an item to its free list; reached through the item's factory callback.
    template <typename T>
    static void Dispose(InternalFactoryItemBase& item) {
        if (item.InstanceID() == InternalFactoryItemBase::ReleasedID) {
            Engine::Log::Error("you try dispose already disposed item");
            return;
        }
        item.SetInstanceID(InternalFactoryItemBase::ReleasedID);
        item.SetOnDisposeFactoryCallback(nullptr);
        item.Retain();
        FreeList<T>().push_back(static_cast<T*>(&item));
    }

    // One free list per item type, kept in the pool container under the type of the list.
    // The pool lives for the whole process, so released items never outlive their list.
    static ZContainer& Pool() {
        static ZContainer* pool = new ZContainer();
        return *pool;
    }

private:
    template <typename T>
    static std::vector<T*>& FreeList() {
        // Found once: the container's entry stays where it is while the pool lives.
        static std::vector<T*>& list = ObjectContainerExtensions::GetOrCreate<std::vector<T*>>(Pool());
        return list;
    }
    // Counts up without a bound; wraps around past the largest value, never to -1.
    static std::int32_t NextID() {
        const std::int32_t id = _lastID;
        _lastID = static_cast<std::int32_t>(static_cast<std::uint32_t>(_lastID) + 1u);
        if (_lastID == InternalFactoryItemBase::ReleasedID) _lastID = 0;
        return id;
    }

    inline static std::int32_t _lastID = 0;
};

}  // namespace Quenby::ToolKit
