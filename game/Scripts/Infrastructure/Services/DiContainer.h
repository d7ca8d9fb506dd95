#pragma once
#include "engine/core/Errors.h"

#include <functional>
#include <memory>
#include <vector>

namespace Scripts::Infrastructure::Services {

// The process-wide service registry: one slot per service interface, found at compile
// time from the type. Services live until the process ends.
class DiContainer {
public:
    DiContainer() = delete;

    // Replaces whatever the slot held.
    template <typename TService>
    static void Register(std::shared_ptr<TService> implementation) {
        if (!implementation) throw Engine::NullReferenceError("Implementation is null");
        EnsureReset<TService>();
        Implementation<TService>::ServiceInstance = std::move(implementation);
    }
    // A scene component: the scene keeps it, the slot only refers to it.
    template <typename TService>
    static void Register(TService* component) {
        if (!component) throw Engine::NullReferenceError("Implementation is null");
        Register<TService>(std::shared_ptr<TService>(std::shared_ptr<TService>(), component));
    }

    template <typename TService>
    static void Unregister() {
        if (!IsRegistered<TService>()) throw Engine::NullReferenceError("Implementation is null");
        Implementation<TService>::ServiceInstance.reset();
    }

    template <typename TService>
    static std::shared_ptr<TService> Get() {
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
        inline static std::shared_ptr<TService> ServiceInstance;
        inline static bool resetKnown = false;
    };

    template <typename TService>
    static void EnsureReset() {
        if (Implementation<TService>::resetKnown) return;
        Implementation<TService>::resetKnown = true;
        Resets().push_back([] { Implementation<TService>::ServiceInstance.reset(); });
    }

    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

}  // namespace Scripts::Infrastructure::Services
