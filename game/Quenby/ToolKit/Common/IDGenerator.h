#pragma once
#include <cstdint>

namespace Quenby::ToolKit {

// Hands out increasing ids after a start id, up to the largest 32-bit value.
class IDGenerator {
public:
    IDGenerator() = default;
    explicit IDGenerator(std::int32_t startID) : _startID(startID), _currentID(startID) {}

    // The next id (the first is the start id plus 1); at the limit, logs and gives the start id.
    std::int32_t Generate();
    bool IsOutOfLimit() const;

private:
    std::int32_t _startID = 0;
    std::int32_t _currentID = 0;
};

}  // namespace Quenby::ToolKit
