#pragma once
#include "engine/runtime/Runtime.h"
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/Installer.h"

namespace Scripts::Infrastructure::Initialization::Installers {

// Runs the game at the display's refresh rate. Registers nothing.
class FPSInstaller : public InstallersBase::Installer {
public:
    void InstallBindings() override {
        Engine::Clock& clock = Engine::Runtime::Current().GetClock();
        clock.SetTargetFrameRate(clock.RefreshRate());
    }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
