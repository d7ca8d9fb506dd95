#pragma once
#include "game/Quenby/ToolKit/Async/DisplayPeriod.h"

#include <vector>

namespace Quenby::ToolKit {

struct DisplayPeriodExtensions {
    static bool CanDisplay(const DisplayPeriod& period, int nLevel);
    // False for a negative level; else whether any period allows the level.
    static bool CanDisplay(const std::vector<DisplayPeriod>& periods, int nLevel);
    // The smallest FromLevel; the largest 32-bit value for no periods.
    static int GetLowBorder(const std::vector<DisplayPeriod>& periods);
    // The FromLevel of the first period that allows the level; 0 when none.
    static int GetLowBorder(const std::vector<DisplayPeriod>& periods, int nLevel);
    // The level's 0-based ordinal among the displayable levels from its low border; false
    // with -1 when it cannot be displayed.
    static bool TryGetIndex(const std::vector<DisplayPeriod>& periods, int nLevel, int& index);
    // The nearest displayable level below, down to 0; 0 when none.
    static int GetPrevLevel(const std::vector<DisplayPeriod>& periods, int nLevel);
};

}  // namespace Quenby::ToolKit
