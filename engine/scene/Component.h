#pragma once
#include "engine/routines/Routine.h"
#include "engine/scene/WeakRef.h"

#include <memory>

namespace Engine {

class SceneObject;
class Transform;
class TemplateFields;

// Behaviour attached to a scene object. The object owns its components.
//
// Hooks, all on the main thread:
//  Awake      once, when the object is first active in the hierarchy (template fields are read before it);
//  OnEnable   each time the component becomes active, OnDisable each time it stops being active;
//  Update     every frame while active, in the update phase; LateUpdate after routines and tasks;
//  OnDestroy  when the object is freed at the end of the frame in which it was destroyed.
class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    bool IsActive() const { return _active; }

    template <typename T = Component>
    WeakRef<T> Weak() {
        return WeakRef<T>(static_cast<T*>(this), _life);
    }

    // Starts a routine hosted by this component; its first step runs before this returns.
    // It ends when finished, stopped, or when this component stops being active.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Reads the authored fields of a template or scene file; references are resolved.
    virtual void Load(const TemplateFields& fields) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;

    SceneObject* _object = nullptr;
    std::shared_ptr<char> _life = std::make_shared<char>();
    bool _awoken = false;
    bool _active = false;
    int _updateSlot = -1;   // index in the world's update list while active
    int _routineCount = 0;  // routines hosted here that have not ended
};

}  // namespace Engine
