/*
 * Checks that a vibration request reaches the engine's counter, with one log line, only while the
 * VibrationEnabled preference is on. The fixture installs the binding, and the tests fetch the
 * service from the container for every call.
 */
#include "engine/platform/Vibration.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/VibrationInstaller.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "support/GameFixture.h"

namespace {

using Scripts::Data::Prefs;
using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::Vibration::IVibrationService;

class VibrationTest : public TestSupport::GameFixture {
protected:
    VibrationTest() { Scripts::Infrastructure::Initialization::Installers::VibrationInstaller().InstallBindings(); }
    long long Vibrations() { return Engine::Vibration::Of(Runtime()).Count(); }
    Scripts::Infrastructure::Services::ServiceHandle<IVibrationService> Service() {
        return DiContainer::Get<IVibrationService>();
    }
};

TEST_F(VibrationTest, VibratesWithOneLogLineWhileTheSwitchIsOn) {
    Service()->Vibrate();
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_EQ(Log().Count("vibrate"), 1);
}

TEST_F(VibrationTest, TheSwitchIsReadAtEveryCall) {
    Prefs::VibrationEnabled().SetValue(false);
    Service()->Vibrate();
    EXPECT_EQ(Vibrations(), 0);
    EXPECT_EQ(Log().Count("vibrate"), 0);
    Prefs::VibrationEnabled().SetValue(true);
    Service()->Vibrate();
    // Still 1 after two calls: the one made while the switch was off is dropped, not kept for
    // later.
    EXPECT_EQ(Vibrations(), 1);
}

TEST_F(VibrationTest, AStoredOffSwitchIsHonouredFromTheStart) {
    Store().SetInt("VibrationEnabled", 0);
    // Must follow the write to the store, so that the preference is read afresh; the installer
    // then runs again on top of that value.
    Prefs::ResetForTests();
    Scripts::Infrastructure::Initialization::Installers::VibrationInstaller().InstallBindings();
    Service()->Vibrate();
    EXPECT_EQ(Vibrations(), 0);
}

}  // namespace
