#pragma once
#include <atomic>

namespace Quenby::ToolKit {

// Whether the application is playing. Leak reports may be written wherever the last
// holder of an item lets go, so they consult only this flag. True from the start.
struct ThreadSafeApplication {
    inline static std::atomic<bool> isPlaying{true};
};

}  // namespace Quenby::ToolKit
