#pragma once
#include <cstdint>

namespace Quenby::ToolKit {

// A range of levels and the step at which levels in it count.
struct DisplayPeriod {
    std::int32_t FromLevel = 0;
    std::int32_t ToLevel = 1000;  // negative: no upper bound
    std::int32_t Interval = 1;    // 1 every level, 3 every third from FromLevel, 0 FromLevel only

    DisplayPeriod Clone() const { return *this; }
};

}  // namespace Quenby::ToolKit
