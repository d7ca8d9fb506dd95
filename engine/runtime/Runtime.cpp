#include "engine/runtime/Runtime.h"

#include "engine/core/Errors.h"

namespace Engine {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(std::filesystem::path resourcesRoot) : _resources(std::move(resourcesRoot)) {
    _world = std::make_unique<World>(*this, _resources, _routines);
    _previous = g_current;
    g_current = this;
    _loop.AddHook(FramePhase::Update, [this] { _world->RunUpdate(); });
    _loop.AddHook(FramePhase::Routines, [this] { _routines.Tick(); });
    _loop.AddHook(FramePhase::LateUpdate, [this] { _world->RunLateUpdate(); });
    _loop.AddHook(FramePhase::EndOfFrame, [this] { _world->FlushDestroyed(); });
}

Runtime::~Runtime() {
    // The scene goes first while facilities still serve its components' OnDestroy,
    // then the facilities in reverse order of attaching.
    _world.reset();
    for (auto it = _facilityOrder.rbegin(); it != _facilityOrder.rend(); ++it) _facilities.erase(*it);
    g_current = _previous;
}

Runtime& Runtime::Current() {
    if (!g_current) throw InvalidOperationError("no engine runtime");
    return *g_current;
}

bool Runtime::Exists() { return g_current != nullptr; }

}  // namespace Engine
