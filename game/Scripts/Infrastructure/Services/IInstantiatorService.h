/*
 * Makes scene objects from names and templates behind an abstract interface, so callers need not
 * know the world that creates them. An implementation supplies the untyped InstantiateObject
 * forms. Each typed Instantiate forwards to the form with the same arguments and passes the result
 * through As, which looks up the requested component. Member templates cannot be virtual, so the
 * typed layer lives here and the virtual calls carry plain SceneObject pointers.
 */
#pragma once
#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

#include <string>

namespace Scripts::Infrastructure::Services {

// Creates scene objects: empty ones, and copies of packed templates. The typed forms
// return the copy's component of type T (an invalid-cast error if it has none).
class IInstantiatorService {
public:
    virtual ~IInstantiatorService() = default;

    // Default arguments follow the static type of the call, so an override has to repeat this
    // default to behave the same.
    virtual Engine::SceneObject* Create(const std::string& name, Engine::SceneObject* parent = nullptr) = 0;
    virtual Engine::SceneObject* InstantiateObject(const Engine::Template& source, Engine::Vec3 at,
                                                   Engine::Quat rotation) = 0;
    virtual Engine::SceneObject* InstantiateObject(const Engine::Template& source) = 0;
    virtual Engine::SceneObject* InstantiateObject(const Engine::Template& source, Engine::Vec3 position,
                                                   Engine::Quat rotation, Engine::SceneObject* parent) = 0;
    virtual Engine::SceneObject* InstantiateObject(const Engine::Template& source, Engine::SceneObject* parent) = 0;
    virtual void DontDestroyOnLoad(Engine::SceneObject* object) = 0;

    template <typename T>
    T* Instantiate(const Engine::Template& source, Engine::Vec3 at, Engine::Quat rotation) {
        return As<T>(InstantiateObject(source, at, rotation));
    }
    template <typename T>
    T* Instantiate(const Engine::Template& source) {
        return As<T>(InstantiateObject(source));
    }
    template <typename T>
    T* Instantiate(const Engine::Template& source, Engine::Vec3 position, Engine::Quat rotation,
                   Engine::SceneObject* parent) {
        return As<T>(InstantiateObject(source, position, rotation, parent));
    }
    template <typename T>
    T* Instantiate(const Engine::Template& source, Engine::SceneObject* parent) {
        return As<T>(InstantiateObject(source, parent));
    }

private:
    template <typename T>
    static T* As(Engine::SceneObject* object) {
        // Needs a non-null object from InstantiateObject. A missing component becomes an error
        // below, so the typed forms never return null.
        T* component = object->GetComponent<T>();
        if (!component)
            throw Engine::InvalidCastError("'" + object->Name() + "' has no component of the requested type");
        return component;
    }
};

}  // namespace Scripts::Infrastructure::Services
