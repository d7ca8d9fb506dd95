#pragma once

namespace Scripts::Infrastructure::Services::Vibration {

class IVibrationService {
public:
    virtual ~IVibrationService() = default;
    // One short vibration of the device, or nothing while the player has vibration off.
    virtual void Vibrate() = 0;
};

}  // namespace Scripts::Infrastructure::Services::Vibration
