#pragma once
#include "engine/core/Errors.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <functional>
#include <memory>
#include <vector>

namespace Scripts::Infrastructure::Services {

// The process-wide service registry: one slot per service interface, found at compile
// time from the type. A slot either owns its service (a plain object, kept until the
// process ends or the slot is refilled) or only refers to it (a scene component, owned by
// its scene). Get hands out a ServiceHandle that says which: holders of a component
// service never keep it alive, and find out when its scene has freed it.
class DiContainer {
public:
    DiContainer() = delete;

    // Replaces whatever the slot held.
    template <typename TService>
    static void Register(std::shared_ptr<TService> implementation) {
        if (!implementation) throw Engine::NullReferenceError("Implementation is null");
        Fill<TService>(ServiceHandle<TService>::Owning(std::move(implementation)));
    }
    // A scene component: the scene keeps it, the slot only refers to it.
    template <typename TService, typename TComponent>
    static void Register(TComponent* component) {
        if (!component) throw Engine::NullReferenceError("Implementation is null");
        Fill<TService>(ServiceHandle<TService>::Referring(component));
    }

    template <typename TService>
    static void Unregister() {
        if (!IsRegistered<TService>()) throw Engine::NullReferenceError("Implementation is null");
        Implementation<TService>::ServiceInstance.Reset();
    }

    // Fails with a NullReferenceError when the slot is empty or its component is gone.
    template <typename TService>
    static ServiceHandle<TService> Get() {
        auto& slot = Implementation<TService>::ServiceInstance;
        if (!slot) throw Engine::NullReferenceError("Service not registered");
        return slot;
    }

    template <typename TService>
    static bool IsRegistered() {
        return static_cast<bool>(Implementation<TService>::ServiceInstance);
    }

    // Through Scripts::ResetProcessState: empties every slot that was ever filled.
    static void ResetForTests() {
        for (auto& reset : Resets()) reset();
    }

private:
    template <typename TService>
    struct Implementation {
        inline static ServiceHandle<TService> ServiceInstance;
        inline static bool resetKnown = false;
    };

    template <typename TService>
    static void Fill(ServiceHandle<TService> handle) {
        EnsureReset<TService>();
        Implementation<TService>::ServiceInstance = std::move(handle);
    }

    template <typename TService>
    static void EnsureReset() {
        if (Implementation<TService>::resetKnown) return;
        Implementation<TService>::resetKnown = true;
        Resets().push_back([] { Implementation<TService>::ServiceInstance.Reset(); });
    }

    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

}  // namespace Scripts::Infrastructure::Services
