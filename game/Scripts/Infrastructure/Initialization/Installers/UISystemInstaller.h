#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace Scripts::Infrastructure::Initialization::Installers {

// Builds the UI root from its service template and collects its windows.
class UISystemInstaller
    : public InstallersBase::MonoServiceInstaller<UI::System::UISystem, UI::System::ICloseableUIService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;

protected:
    void Setup(UI::System::UISystem* implementation) override { implementation->Setup(); }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
