/*
 * Gives short names to switching a scene object on or off and to testing whether it has a
 * component of a given type.
 */
#pragma once
#include "engine/scene/SceneObject.h"

namespace Scripts::Extensions {

struct EntityExtensions {
    EntityExtensions() = delete;

    static void Enable(Engine::SceneObject& entity) { entity.SetActive(true); }
    static void Disable(Engine::SceneObject& entity) { entity.SetActive(false); }
    template <typename T>
    static bool HasComponent(const Engine::SceneObject& entity) {
        return entity.GetComponent<T>() != nullptr;
    }
};

}  // namespace Scripts::Extensions
