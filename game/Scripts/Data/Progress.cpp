/*
 * Creates level and coins together on first use, so asking for either one loads both.
 */
#include "game/Scripts/Data/Progress.h"

namespace Scripts::Data {

struct Progress::Values {
    Live::LiveInt currentLevel{"CurrentLevel", 1};
    Live::LiveInt coins{"Coins", 0};
};

std::unique_ptr<Progress::Values> Progress::_values;

Progress::Values& Progress::Get() {
    if (!_values) _values = std::make_unique<Values>();
    return *_values;
}

Live::LiveInt& Progress::CurrentLevel() { return Get().currentLevel; }
Live::LiveInt& Progress::Coins() { return Get().coins; }
// Destroys both values along with their Changed handlers; subscribers must add themselves again to
// the new ones.
void Progress::ResetForTests() { _values.reset(); }

}  // namespace Scripts::Data
