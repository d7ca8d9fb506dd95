#pragma once
#include "engine/routines/Routine.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ICoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/SceneLoader/ISceneLoaderService.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <memory>

namespace Scripts::Infrastructure::Services::SceneLoader {

// Runs its loads as routines on the routine runner, so they survive the scene change.
class SceneLoaderService : public ISceneLoaderService {
public:
    // Takes the routine runner from the registry: it must be installed first.
    SceneLoaderService();

    void LoadSceneInOneFrame(const std::string& sceneName, std::function<void()> onComplete) override;
    void LoadScene(const std::string& sceneName, std::function<void()> onComplete) override;
    void LoadScene(const std::string& sceneName, std::function<void(float)> onProgressChanged,
                   std::function<void()> onComplete) override;

private:
    static Engine::Routine LoadInOneFrame(std::string sceneName, std::function<void()> onComplete);
    static Engine::Routine LoadAcrossFrames(std::string sceneName, std::function<void(float)> onProgressChanged,
                                            std::function<void()> onComplete);

    Scripts::Infrastructure::Services::ServiceHandle<CoroutineRunner::ICoroutineRunnerService> _coroutineRunner;
};

}  // namespace Scripts::Infrastructure::Services::SceneLoader
