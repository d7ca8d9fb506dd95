#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// The nearest active component of kind I from `object` up through its parents; null if none.
template <typename I>
Component* NearestHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        for (const auto& component : o->Components())
            if (component->IsActive() && dynamic_cast<I*>(component.get())) return component.get();
    return nullptr;
}

}  // namespace Engine
