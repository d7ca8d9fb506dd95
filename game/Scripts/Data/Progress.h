#pragma once
#include "game/Scripts/Data/Live/LiveInt.h"

#include <memory>

namespace Scripts::Data {

// The player's progress. Both values are read from the store the first time either is
// used and live for the rest of the process.
class Progress {
public:
    Progress() = delete;

    // 1-based level number, key "CurrentLevel", default 1.
    static Live::LiveInt& CurrentLevel();
    // Key "Coins", default 0.
    static Live::LiveInt& Coins();

    // Through Scripts::ResetProcessState: forget the values, so the next use reads the store again.
    static void ResetForTests();

private:
    struct Values;
    static Values& Get();
    static std::unique_ptr<Values> _values;
};

}  // namespace Scripts::Data
