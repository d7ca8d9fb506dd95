#pragma once
#include "game/Quenby/ToolKit/ObjectContainer/IObjectContainer.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Quenby::ToolKit {

// An object container whose values live in process-wide tables, one per value type, keyed
// by the container's id; the container itself is three small fields. All on the main
// thread. Destroying a container that was not disposed disposes it.
class ZContainer final : public IObjectContainer {
public:
    template <typename T>
    using Cache = ValueTable<T>;

    // Spare instances of T, for the removal tables.
    template <typename T>
    struct Pool {
        static std::vector<std::unique_ptr<T>>& Stack() {
            static auto* stack = new std::vector<std::unique_ptr<T>>();
            return *stack;
        }
        static T* Get() {
            auto& stack = Stack();
            if (stack.empty()) return new T();
            T* element = stack.back().release();
            stack.pop_back();
            return element;
        }
        static void Release(T* element) { Stack().emplace_back(element); }
    };

    // Removal id to the table whose entry of this container it erases.
    using RemovalTable = std::unordered_map<std::int64_t, IValueTable*>;

    inline static std::int64_t LAST_CONTAINER_ID = std::numeric_limits<std::int64_t>::min();
    static std::unordered_map<std::int64_t, RemovalTable*>& StaticRemovals();

    ZContainer();
    ~ZContainer() override;
    ZContainer(const ZContainer&) = delete;
    ZContainer& operator=(const ZContainer&) = delete;

    // Drops every value of this container; afterwards every call only logs its error.
    void Dispose() override;

    std::int64_t InstanceID() const { return _instanceID; }
    bool IsDisposed() const { return _disposed; }

protected:
    bool HasIn(IValueTable& table) override;
    void* GetIn(IValueTable& table) override;
    IObjectContainer* AddIn(IValueTable& table, void* value) override;
    bool RemoveIn(IValueTable& table) override;

private:
    RemovalTable& Removals();
    // Logs the refused call when disposed.
    bool RefusedAsDisposed(const char* call) const;

    std::int64_t _instanceID;
    std::int64_t _lastRemovalID = -1;
    bool _disposed = false;
};

}  // namespace Quenby::ToolKit
