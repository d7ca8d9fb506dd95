#pragma once
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/Audio/AudioService.h"

namespace Scripts::Infrastructure::Initialization::Installers {

// After the pool services: the audio service makes its pool of sounds in Setup.
class AudioInstaller
    : public InstallersBase::MonoServiceInstaller<Services::Audio::AudioService, Services::Audio::IAudioService> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;

protected:
    void Setup(Services::Audio::AudioService* implementation) override { implementation->Setup(); }
};

}  // namespace Scripts::Infrastructure::Initialization::Installers
