#pragma once
#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

// Loads a scene across frames: the file is read at once, then one root object is built
// per frame in the update phase, and in the frame after the last one the new scene
// replaces the current one (as World::LoadScene does). Nothing of the new scene is
// active before that. A load that fails (missing or bad file, a bad object) leaves the
// current scene in place and tells why in Error().
class AsyncSceneLoad {
public:
    // The load runs while the returned operation is held; dropping it abandons the load.
    static std::shared_ptr<AsyncSceneLoad> Start(World& world, FrameLoop& loop, std::string name);

    AsyncSceneLoad(const AsyncSceneLoad&) = delete;
    AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

    const std::string& SceneName() const { return _name; }
    // Done when the new scene is in place or the load failed.
    bool IsDone() const { return _done; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    // In [0, 1): the share of the work done; 1 once done.
    float Progress() const;

private:
    AsyncSceneLoad(World& world, std::string name) : _world(world), _name(std::move(name)) {}
    // One frame's work; returns whether the load is done.
    bool Step();
    void Fail(const std::string& error);

    World& _world;
    std::string _name;
    std::vector<std::shared_ptr<Template>> _roots;
    std::vector<std::unique_ptr<SceneObject>> _built;
    bool _done = false;
    std::string _error;
};

}  // namespace Engine
