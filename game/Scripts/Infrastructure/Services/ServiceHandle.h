#pragma once
#include "engine/core/Errors.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Scripts::Infrastructure::Services {

// What the service registry hands out. An owned service (a plain object) is shared: the
// handle keeps it alive. A component service belongs to its scene: the handle only refers
// to it and turns empty when the scene frees it, so that a holder can never use a freed
// service by mistake (using an empty handle fails with a NullReferenceError).
template <typename T>
class ServiceHandle {
public:
    ServiceHandle() = default;
    ServiceHandle(std::nullptr_t) {}
    static ServiceHandle Owning(std::shared_ptr<T> service) {
        ServiceHandle handle;
        handle._target = service.get();
        handle._owned = std::move(service);
        return handle;
    }
    template <typename TComponent>
    static ServiceHandle Referring(TComponent* component) {
        static_assert(std::is_base_of_v<Engine::Component, TComponent> && std::is_base_of_v<T, TComponent>);
        ServiceHandle handle;
        handle._target = component;
        handle._component = component->Weak();
        return handle;
    }

    // Null when empty or when the component it refers to is gone.
    T* Get() const {
        if (_owned) return _target;
        return _component.Alive() ? _target : nullptr;
    }
    bool Owns() const { return static_cast<bool>(_owned); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (!target)
            throw Engine::NullReferenceError(_target ? "Service is gone: its scene freed it"
                                                     : "Service handle is empty");
        return *target;
    }
    void Reset() { *this = ServiceHandle(); }

    friend bool operator==(const ServiceHandle& a, std::nullptr_t) { return !a; }
    friend bool operator==(const ServiceHandle& a, const ServiceHandle& b) { return a.Get() == b.Get(); }

private:
    T* _target = nullptr;
    std::shared_ptr<T> _owned;
    Engine::WeakRef<Engine::Component> _component;
};

}  // namespace Scripts::Infrastructure::Services
