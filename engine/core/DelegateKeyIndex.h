#pragma once
#include "engine/core/Delegate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

// A map from delegate keys to one number each (an event keeps its newest entry of each
// key here). Open addressing with linear probing in one flat table; a spare table of the
// same size sweeps out removed keys, so once the table has grown to its largest, adding
// and removing allocate nothing.
class DelegateKeyIndex {
public:
    static constexpr std::uint32_t None = UINT32_MAX;

    std::uint32_t Find(const DelegateKey& key) const {
        if (_slots.empty()) return None;
        for (std::size_t i = Home(key);; i = Next(i)) {
            const Slot& slot = _slots[i];
            if (slot.state == State::Empty) return None;
            if (slot.state == State::Full && slot.function == key.function && slot.target == key.target)
                return slot.value;
        }
    }

    // Inserts the key or replaces its number.
    void Set(const DelegateKey& key, std::uint32_t value) {
        if ((_full + _removed + 1) * 2 > _slots.size()) Rebuild(_full * 4 < _slots.size() ? _slots.size() : Grown());
        std::size_t reuse = SIZE_MAX;
        for (std::size_t i = Home(key);; i = Next(i)) {
            Slot& slot = _slots[i];
            if (slot.state == State::Full && slot.function == key.function && slot.target == key.target) {
                slot.value = value;
                return;
            }
            if (slot.state == State::Removed && reuse == SIZE_MAX) reuse = i;
            if (slot.state == State::Empty) {
                if (reuse == SIZE_MAX) reuse = i;
                break;
            }
        }
        if (_slots[reuse].state == State::Removed) --_removed;
        _slots[reuse] = Slot{key.function, key.target, value, State::Full};
        ++_full;
    }

    void Erase(const DelegateKey& key) {
        if (_slots.empty()) return;
        for (std::size_t i = Home(key);; i = Next(i)) {
            Slot& slot = _slots[i];
            if (slot.state == State::Empty) return;
            if (slot.state == State::Full && slot.function == key.function && slot.target == key.target) {
                slot.state = State::Removed;
                --_full;
                ++_removed;
                return;
            }
        }
    }

    void Clear() {
        for (Slot& slot : _slots) slot.state = State::Empty;
        _full = _removed = 0;
    }

private:
    enum class State : std::uint8_t {
        Empty,
        Full,
        Removed
    };
    struct Slot {
        const void* function = nullptr;
        const void* target = nullptr;
        std::uint32_t value = None;
        State state = State::Empty;
    };

    std::size_t Home(const DelegateKey& key) const {
        const std::size_t h = std::hash<const void*>{}(key.function) * 0x9E3779B97F4A7C15ull ^
                              std::hash<const void*>{}(key.target) * 0xC2B2AE3D27D4EB4Full;
        return (h ^ (h >> 29)) & (_slots.size() - 1);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (_slots.size() - 1); }
    std::size_t Grown() const { return _slots.empty() ? 16 : _slots.size() * 2; }

    void Rebuild(std::size_t capacity) {
        _spare.assign(capacity, Slot{});
        _spare.swap(_slots);
        _full = _removed = 0;
        for (const Slot& slot : _spare)
            if (slot.state == State::Full) Set({slot.function, slot.target}, slot.value);
    }

    std::vector<Slot> _slots;  // a power of two in size
    std::vector<Slot> _spare;
    std::size_t _full = 0;
    std::size_t _removed = 0;
};

}  // namespace Engine
