#pragma once
#include "game/Quenby/ToolKit/Entries.h"

#include <cstdint>

namespace Quenby::ToolKit {

// Packs two or three small ids into one int; -1 stays "no id" throughout.
struct IDHelper {
    IDHelper() = delete;

    static constexpr int Invalid = -1;
    static constexpr int Default = 0;

    // id1 + (id2 << 16): the first id in the low 16 bits, the second above.
    static constexpr int Combine(int id1, int id2) {
        if (id1 == Invalid || id2 == Invalid) return Invalid;
        return Wrap(static_cast<std::uint32_t>(id1) + (static_cast<std::uint32_t>(id2) << 16));
    }
    // id1 + id2 * 256 + (id3 << 16).
    static constexpr int Combine(int id1, int id2, int id3) {
        if (id1 == Invalid || id2 == Invalid || id3 == Invalid) return Invalid;
        return Wrap(static_cast<std::uint32_t>(id1) + static_cast<std::uint32_t>(id2) * 256u +
                    (static_cast<std::uint32_t>(id3) << 16));
    }
    // The low 16 bits as a signed 16-bit value.
    static constexpr int GetFirst(int id) {
        return static_cast<std::int16_t>(static_cast<std::uint32_t>(id) & 0xffffu);
    }
    // The bits above the low 16, keeping the sign.
    static constexpr int GetSecond(int id) { return id >> 16; }
    static constexpr int Next(int id) { return Wrap(static_cast<std::uint32_t>(id) + 1u); }

    template <Entries::HasID T>
    static bool HasValidID(const T& container) {
        return Entries::IdOf(container) != Invalid;
    }

private:
    static constexpr int Wrap(std::uint32_t bits) { return static_cast<int>(bits); }
};

}  // namespace Quenby::ToolKit
