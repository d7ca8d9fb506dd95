#pragma once
#include "game/Scripts/Data/Live/LiveBool.h"

#include <memory>

namespace Scripts::Data {

// The player's sound and vibration switches, all on by default. Read from the store the
// first time any of them is used; they live for the rest of the process.
class Prefs {
public:
    Prefs() = delete;

    static Live::LiveBool& MusicEnabled();         // key "MusicEnabled"
    static Live::LiveBool& SoundEffectsEnabled();  // key "SoundEffectsEnabled"
    static Live::LiveBool& VibrationEnabled();     // key "VibrationEnabled"

    // Through Scripts::ResetProcessState: forget the values, so the next use reads the store again.
    static void ResetForTests();

private:
    struct Values;
    static Values& Get();
    static std::unique_ptr<Values> _values;
};

}  // namespace Scripts::Data
