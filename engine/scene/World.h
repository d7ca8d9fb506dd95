#pragma once
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Resources;
class RoutineScheduler;
class Runtime;
class Template;

// The loaded scene: its root objects, those kept across scene loads, the list of active
// components that the frame loop updates, and the queue of objects to free. Components
// reach the routine scheduler and the engine's facilities through their object's world.
class World {
public:
    World(Runtime& owner, Resources& resources, RoutineScheduler& routines)
        : _owner(owner), _resources(resources), _routines(routines) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new empty object under `parent`, or at the scene root.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

    // Builds a copy of a template under `parent` (or at the root). Fails with a
    // TemplateError naming the file and the place when the template is bad.
    SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);

    // The object (moved to the root if it is not) and its children survive LoadScene.
    void KeepAcrossLoads(SceneObject* object);

    int RootCount() const { return static_cast<int>(_roots.size()); }
    SceneObject* Root(int index) const { return _roots.at(index).get(); }
    SceneObject* FindRoot(std::string_view name) const;

    // The first component of type T in the loaded scenes, depth first in root order.
    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Replaces the scene: builds the scene file "Scenes/<name>.json", then destroys every
    // root not kept across loads. A bad or missing file is a TemplateError and leaves
    // the current scene in place.
    void LoadScene(const std::string& name);
    // Destroys every root not kept across loads and puts `roots`, built detached (see
    // TemplateBuilder), in their place. Across frames: AsyncSceneLoad.
    //
    // Unlike SceneObject::Destroy, this frees the old roots (and whatever else waits to be
    // freed) at once, before the new ones go in, so that FindFirst and the update list never
    // hold two scenes at the same time. A pointer into the old scene taken earlier in the
    // frame is invalid after a load; keep a weak handle where that matters.
    void ReplaceScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> roots);
    Resources& GetResources() const { return _resources; }
    RoutineScheduler& Routines() const { return _routines; }
    // The engine this scene belongs to, for components that use its facilities.
    Runtime& Owner() const { return _owner; }
    const std::string& SceneName() const { return _sceneName; }

    // Frame phases.
    void RunUpdate();
    void RunLateUpdate();
    // End of frame: frees the objects destroyed during this frame.
    void FlushDestroyed();
    int UpdateListSize() const { return static_cast<int>(_updateList.size()) - _updateHoles; }

private:
    friend class SceneObject;

    // Puts a detached object under `parent`, or at the root, where it becomes active.
    SceneObject* Place(std::unique_ptr<SceneObject> object, SceneObject* parent);
    void AddRoot(std::unique_ptr<SceneObject> object);
    void Enlist(Component* component);
    void Delist(Component* component);
    void QueueDestroy(SceneObject* object);
    void DestroyQueued();
    void CompactUpdateList();  // only between phases: the update walks the list by index

    Runtime& _owner;
    Resources& _resources;
    RoutineScheduler& _routines;

    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<Component*> _updateList;  // null where a component left; compacted each frame
    int _updateHoles = 0;
    std::vector<WeakRef<SceneObject>> _destroyQueue;
    std::string _sceneName;
};

}  // namespace Engine
