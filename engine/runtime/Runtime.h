#pragma once
#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/resources/Resources.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// One engine: clock, frame loop, scene, routines, resources and the facilities that
// attach themselves to it (window, input, preferences, video, network). There is one
// current runtime per process; tests make a fresh one per test.
class Runtime {
public:
    explicit Runtime(std::filesystem::path resourcesRoot);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime made last and not yet destroyed. Fails with InvalidOperationError if none.
    static Runtime& Current();
    static bool Exists();

    Clock& GetClock() { return _clock; }
    FrameLoop& Loop() { return _loop; }
    World& GetWorld() { return *_world; }
    RoutineScheduler& Routines() { return _routines; }
    Resources& GetResources() { return _resources; }

    // Facilities are kept by type and destroyed after the scene, in reverse order of attaching.
    // Fails with InvalidOperationError, naming the type, when one of that type is attached already.
    template <typename T>
    T& Attach(std::unique_ptr<T> facility) {
        const std::type_index type(typeid(T));
        RefuseDuplicate(type);
        T& ref = *facility;
        _facilityOrder.push_back(type);
        _facilities[type] = std::shared_ptr<void>(std::move(facility));
        return ref;
    }
    // Makes a T from `args` and attaches it; fails as Attach does, before making anything.
    template <typename T, typename... Args>
    T& AttachNew(Args&&... args) {
        RefuseDuplicate(std::type_index(typeid(T)));
        return Attach(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <typename T>
    T* Find() const {
        auto it = _facilities.find(std::type_index(typeid(T)));
        return it == _facilities.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    void RefuseDuplicate(std::type_index type) const {
        if (_facilities.contains(type)) throw InvalidOperationError(TypeName(type) + " is attached already");
    }

    Clock _clock;
    FrameLoop _loop{_clock};
    Resources _resources;
    RoutineScheduler _routines{_clock};
    std::unique_ptr<World> _world;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _facilities;
    std::vector<std::type_index> _facilityOrder;
    Runtime* _previous = nullptr;
};

// Shorthands for the current runtime's clock, as game code reads it.
namespace Time {
inline float DeltaTime() { return Runtime::Current().GetClock().DeltaTime(); }
inline float UnscaledDeltaTime() { return Runtime::Current().GetClock().UnscaledDeltaTime(); }
inline double TimeSinceStart() { return Runtime::Current().GetClock().TimeSinceStart(); }
inline double UnscaledTimeSinceStart() { return Runtime::Current().GetClock().UnscaledTimeSinceStart(); }
inline float TimeScale() { return Runtime::Current().GetClock().TimeScale(); }
inline void SetTimeScale(float scale) { Runtime::Current().GetClock().SetTimeScale(scale); }
inline long long FrameCount() { return Runtime::Current().GetClock().FrameCount(); }
}  // namespace Time

}  // namespace Engine
