/*
 * Forwards a component's requests to its object and, through the object's world, to the routine
 * scheduler. SceneObject::Attach sets the object, so a constructor must not call these methods.
 */
#include "engine/scene/Component.h"

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _object->GetTransform(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return _object->GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { _object->GetWorld().Routines().Stop(handle); }

void Component::StopAllRoutines() {
    // Deactivation comes through here for each active component, so the count spares the scheduler
    // a call when nothing is hosted.
    if (_routineCount > 0) _object->GetWorld().Routines().StopAll(*this);
}

}  // namespace Engine
