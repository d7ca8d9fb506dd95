#pragma once
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/Quenby/ToolKit/ObjectContainer/ObjectContainerExtensions.h"
#include "game/Quenby/ToolKit/ObjectContainer/ZContainer.h"
#include "game/Quenby/ToolKit/Reactive/InternalFactoryItemBase.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Quenby::ToolKit {

// The released items of one type, last released on top. Growing is kept out of line so
// that taking and releasing stay a few instructions.
template <typename T>
class FreeItemList {
public:
    FreeItemList() = default;
    FreeItemList(FreeItemList&& other) noexcept
        : _items(std::move(other._items)), _count(std::exchange(other._count, 0)) {}
    FreeItemList& operator=(FreeItemList&& other) noexcept {
        _items = std::move(other._items);
        _count = std::exchange(other._count, 0);
        return *this;
    }

    bool Empty() const { return _count == 0; }
    std::size_t Count() const { return _count; }
    T* Pop() { return _items[--_count]; }
    void Push(T* item) {
        if (_count == _items.size()) [[unlikely]]
            Grow();
        _items[_count++] = item;
    }

private:
    [[gnu::noinline]] void Grow() { _items.resize(_items.empty() ? 16 : _items.size() * 2); }
    std::vector<T*> _items;
    std::size_t _count = 0;
};

// Hands out pooled items, last released first, each with a fresh id. A released item sits
// on its type's free list, which holds it.
class InternalFactory {
public:
    template <typename T>
    static Engine::Ref<T> Create() {
        auto& freeList = FreeList<T>();
        T* item = freeList.Empty() ? NewItem<T>() : freeList.Pop();
        item->SetInstanceID(NextID());
        item->SetOnDisposeFactoryCallback(&Dispose<T>);
        return Engine::Ref<T>::Adopt(item);  // takes over the free list's share
    }

    // Releases an item to its free list; reached through the item's factory callback.
    template <typename T>
    static void Dispose(InternalFactoryItemBase& item) {
        if (item.InstanceID() == InternalFactoryItemBase::ReleasedID) [[unlikely]] {
            ReportDoubleRelease();
            return;
        }
        item.SetInstanceID(InternalFactoryItemBase::ReleasedID);
        item.SetOnDisposeFactoryCallback(nullptr);
        item.Retain();
        FreeList<T>().Push(static_cast<T*>(&item));
    }

    // The id the next Create hands out, so that a test can reach the end of the range.
    static void SetNextIdForTests(std::int32_t id) { _lastID = id; }

    // One free list per item type, kept in the pool container under the type of the list.
    // The pool lives for the whole process, so released items never outlive their list.
    static ZContainer& Pool() {
        static ZContainer* pool = new ZContainer();
        return *pool;
    }

private:
    // Found once and kept: the container's entry stays where it is while the pool lives.
    template <typename T>
    inline static FreeItemList<T>* _freeList = nullptr;

    template <typename T>
    static FreeItemList<T>& FreeList() {
        FreeItemList<T>* list = _freeList<T>;
        if (!list) [[unlikely]]
            list = FindFreeList<T>();
        return *list;
    }
    template <typename T>
    [[gnu::noinline]] static FreeItemList<T>* FindFreeList() {
        _freeList<T> = &ObjectContainerExtensions::GetOrCreate<FreeItemList<T>>(Pool());
        return _freeList<T>;
    }
    // A new item with the share a free list would hold.
    template <typename T>
    [[gnu::noinline]] static T* NewItem() {
        T* item = new T();
        item->Retain();
        return item;
    }
    [[gnu::noinline, gnu::cold]] static void ReportDoubleRelease() {
        Engine::Log::Error("you try dispose already disposed item");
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
