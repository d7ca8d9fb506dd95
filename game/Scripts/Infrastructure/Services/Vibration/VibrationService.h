#pragma once
#include "game/Scripts/Data/Live/LiveBool.h"
#include "game/Scripts/Infrastructure/Services/Vibration/IVibrationService.h"

namespace Scripts::Infrastructure::Services::Vibration {

// Follows the player's switch Prefs.VibrationEnabled, read at every call.
class VibrationService : public IVibrationService {
public:
    VibrationService();
    void Vibrate() override;

private:
    Data::Live::LiveBool& _vibrationEnabled;  // lives for the whole process
};

}  // namespace Scripts::Infrastructure::Services::Vibration
