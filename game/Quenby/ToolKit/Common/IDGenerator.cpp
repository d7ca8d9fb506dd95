/*
 * Counts ids upward and stops at the 32-bit maximum, testing before the increment so that it
 * cannot overflow.
 */
#include "game/Quenby/ToolKit/Common/IDGenerator.h"

#include "engine/core/Log.h"

#include <limits>

namespace Quenby::ToolKit {

std::int32_t IDGenerator::Generate() {
    if (IsOutOfLimit()) {
        Engine::Log::Error("you reach id generating limit");
        // The counter stays at its maximum, so each later call logs and returns this same id.
        return _startID;
    }
    return ++_currentID;
}

bool IDGenerator::IsOutOfLimit() const { return _currentID == std::numeric_limits<std::int32_t>::max(); }

}  // namespace Quenby::ToolKit
