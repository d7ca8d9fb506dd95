/*
 * Gates the device's vibration behind a live preference: the setting is bound by reference, and a
 * call made while it is off never reaches the runtime.
 */
#include "game/Scripts/Infrastructure/Services/Vibration/VibrationService.h"

#include "engine/platform/Vibration.h"
#include "engine/runtime/Runtime.h"
#include "game/Scripts/Data/Prefs.h"

namespace Scripts::Infrastructure::Services::Vibration {

VibrationService::VibrationService() : _vibrationEnabled(Data::Prefs::VibrationEnabled()) {}

void VibrationService::Vibrate() {
    if (_vibrationEnabled.Value()) Engine::Vibration::Of(Engine::Runtime::Current()).Vibrate();
}

}  // namespace Scripts::Infrastructure::Services::Vibration
