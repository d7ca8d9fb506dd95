#pragma once
#include "game/Quenby/ToolKit/Common/TypeNames.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Quenby::ToolKit {

template <typename T>
struct ValueAndRemoveID {
    T value;
    std::int64_t removal_ID;
};

// The process-wide table of one value type: container id to that container's value. The
// containers reach it through this untyped face when they drop their values.
class IValueTable {
public:
    virtual ~IValueTable() = default;
    virtual void* Find(std::int64_t containerID) = 0;
    // Erases the container's entry; returns its removal id, or -1 when there was none.
    virtual std::int64_t Erase(std::int64_t containerID) = 0;
    // Replaces the value of an existing entry (moving from `value`); false when none.
    virtual bool Assign(std::int64_t containerID, void* value) = 0;
    virtual void Insert(std::int64_t containerID, void* value, std::int64_t removalID) = 0;
    // The type's default, handed out after a failed lookup.
    virtual void* Default() = 0;
    virtual std::string ShortName() const = 0;
};

template <typename T>
class ValueTable final : public IValueTable {
public:
    // Lives for the whole process (never destroyed, so no container outlives it).
    static ValueTable& Instance() {
        static ValueTable* table = new ValueTable();
        return *table;
    }

    void* Find(std::int64_t containerID) override {
        auto it = Dictionary.find(containerID);
        return it == Dictionary.end() ? nullptr : &it->second.value;
    }
    std::int64_t Erase(std::int64_t containerID) override {
        auto it = Dictionary.find(containerID);
        if (it == Dictionary.end()) return -1;
        const std::int64_t removalID = it->second.removal_ID;
        Dictionary.erase(it);
        return removalID;
    }
    bool Assign(std::int64_t containerID, void* value) override {
        auto it = Dictionary.find(containerID);
        if (it == Dictionary.end()) return false;
        it->second.value = std::move(*static_cast<T*>(value));
        return true;
    }
    void Insert(std::int64_t containerID, void* value, std::int64_t removalID) override {
        Dictionary.emplace(containerID, ValueAndRemoveID<T>{std::move(*static_cast<T*>(value)), removalID});
    }
    void* Default() override {
        _default = T{};
        return &_default;
    }
    std::string ShortName() const override { return TypeNames::Short<T>(); }

    std::unordered_map<std::int64_t, ValueAndRemoveID<T>> Dictionary;

private:
    ValueTable() = default;
    T _default{};
};

}  // namespace Quenby::ToolKit
