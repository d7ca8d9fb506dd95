#pragma once
#include <functional>
#include <string>

namespace Scripts::Infrastructure::Services::SceneLoader {

// Replaces the current scene with the scene file of that name. Every callback may be
// empty. A scene that cannot be loaded is one error line; the current scene stays and
// no callback runs.
class ISceneLoaderService {
public:
    virtual ~ISceneLoaderService() = default;

    // Loads at once; `onComplete` runs in the next frame.
    virtual void LoadSceneInOneFrame(const std::string& sceneName, std::function<void()> onComplete) = 0;
    virtual void LoadScene(const std::string& sceneName, std::function<void()> onComplete) = 0;
    // Loads across frames, reporting progress in [0, 1) in each frame the load is not
    // done; `onComplete` runs one frame after it is done.
    virtual void LoadScene(const std::string& sceneName, std::function<void(float)> onProgressChanged,
                           std::function<void()> onComplete) = 0;
};

}  // namespace Scripts::Infrastructure::Services::SceneLoader
