/*
 * Decides which levels count under a list of periods, and derives ordinals and neighbours from
 * that test. One period accepting a level is enough for the list. The index and the previous level
 * are found by testing levels one by one.
 */
#include "game/Quenby/ToolKit/Async/DisplayPeriodExtensions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Quenby::ToolKit {
namespace {

bool MeetsInterval(const DisplayPeriod& period, int nLevel) {
    // Widened to 64 bits, since subtracting a negative FromLevel from a large level could overflow
    // an int.
    const std::int64_t offset = static_cast<std::int64_t>(nLevel) - period.FromLevel;
    // Handled before the remainder below, which is undefined for 0.
    if (period.Interval == 0) return offset == 0;
    return offset % period.Interval == 0;
}

bool WithinUpperBound(const DisplayPeriod& period, int nLevel) {
    return period.ToLevel < 0 || nLevel <= period.ToLevel;
}

}  // namespace

bool DisplayPeriodExtensions::CanDisplay(const DisplayPeriod& period, int nLevel) {
    return nLevel >= period.FromLevel && WithinUpperBound(period, nLevel) && MeetsInterval(period, nLevel);
}

bool DisplayPeriodExtensions::CanDisplay(const std::vector<DisplayPeriod>& periods, int nLevel) {
    if (nLevel < 0) return false;
    return std::any_of(periods.begin(), periods.end(), [&](const DisplayPeriod& p) { return CanDisplay(p, nLevel); });
}

int DisplayPeriodExtensions::GetLowBorder(const std::vector<DisplayPeriod>& periods) {
    int low = std::numeric_limits<std::int32_t>::max();
    for (const auto& period : periods) low = std::min(low, period.FromLevel);
    return low;
}

int DisplayPeriodExtensions::GetLowBorder(const std::vector<DisplayPeriod>& periods, int nLevel) {
    // List order decides when several periods allow the level.
    for (const auto& period : periods)
        if (CanDisplay(period, nLevel)) return period.FromLevel;
    return 0;
}

bool DisplayPeriodExtensions::TryGetIndex(const std::vector<DisplayPeriod>& periods, int nLevel, int& index) {
    if (!CanDisplay(periods, nLevel)) {
        index = -1;
        return false;
    }
    int count = 0;
    // Starts at the first matching period's FromLevel, yet counts levels that any period allows.
    // With one period of FromLevel 2 and Interval 3, level 8 counts 2, 5 and 8, so the index is 2.
    for (int level = std::max(0, GetLowBorder(periods, nLevel)); level <= nLevel; ++level)
        if (CanDisplay(periods, level)) ++count;
    index = count - 1;
    return true;
}

int DisplayPeriodExtensions::GetPrevLevel(const std::vector<DisplayPeriod>& periods, int nLevel) {
    for (int level = nLevel - 1; level >= 0; --level)
        if (CanDisplay(periods, level)) return level;
    return 0;
}

}  // namespace Quenby::ToolKit
