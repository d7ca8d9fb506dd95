/*
 * Creates the switches together on first use and hands out references into that one shared object.
 */
#include "game/Scripts/Data/Prefs.h"

namespace Scripts::Data {

struct Prefs::Values {
    Live::LiveBool musicEnabled{"MusicEnabled", true};
    Live::LiveBool soundEffectsEnabled{"SoundEffectsEnabled", true};
    Live::LiveBool vibrationEnabled{"VibrationEnabled", true};
};

std::unique_ptr<Prefs::Values> Prefs::_values;

Prefs::Values& Prefs::Get() {
    // Constructing Values reads the store through the current engine, so this waits for the first
    // use instead of running at static initialisation.
    if (!_values) _values = std::make_unique<Values>();
    return *_values;
}

Live::LiveBool& Prefs::MusicEnabled() { return Get().musicEnabled; }
Live::LiveBool& Prefs::SoundEffectsEnabled() { return Get().soundEffectsEnabled; }
Live::LiveBool& Prefs::VibrationEnabled() { return Get().vibrationEnabled; }
// References handed out earlier dangle after this; a holder that may outlast it needs Weak().
void Prefs::ResetForTests() { _values.reset(); }

}  // namespace Scripts::Data
