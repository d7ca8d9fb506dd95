#include "engine/scene/Component.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _object->GetTransform(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Runtime::Current().Routines().Stop(handle); }

void Component::StopAllRoutines() {
    if (_routineCount > 0) Runtime::Current().Routines().StopAll(*this);
}

}  // namespace Engine
