/*
 * Keeps a map from SDL instance ids to opened controllers, driven by device events from the event
 * pump's RawEvent. Added devices go through Open and removed ones are closed and erased, and both
 * end by invoking Plugged. If SDL's controller subsystem does not start, nothing is subscribed and
 * the map stays empty.
 */
#include "engine/platform/Gamepads.h"

#include "engine/core/Log.h"
#include "engine/platform/EventPump.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

Gamepads& Gamepads::Of(Runtime& runtime) {
    if (auto* pads = runtime.Find<Gamepads>()) return *pads;
    EventPump::Of(runtime);
    return runtime.Attach(std::make_unique<Gamepads>(runtime));
}

Gamepads::Gamepads(Runtime& runtime) : _runtime(runtime) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("no game controllers: {}", SDL_GetError());
        return;
    }
    _initialised = true;
    // Pads plugged in before the start come as device-added events too.
    EventPump::Of(runtime).RawEvent.Add(Delegate<void(const SDL_Event&)>::Bind<&Gamepads::OnRawEvent>(this));
}

Gamepads::~Gamepads() {
    // A failed start took no subsystem reference and opened no pads, so there is nothing to give
    // back.
    if (!_initialised) return;
    if (auto* pump = _runtime.Find<EventPump>())
        pump->RawEvent.Remove(Delegate<void(const SDL_Event&)>::Bind<&Gamepads::OnRawEvent>(this));
    // Pads are closed while the subsystem is still up; Plugged is not raised for them.
    for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Attached(SDL_JoystickID id) const {
    auto it = _pads.find(id);
    return it != _pads.end() && SDL_GameControllerGetAttached(it->second);
}

void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // The device index shifts as devices come and go, while the instance id stays with the pad
    // until it is unplugged, so the id is the key. A second added event for an open pad ends at
    // the check below.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || _pads.contains(id)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    _pads[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info("game controller connected: {}", name ? name : "unnamed");
    Plugged.Invoke(id, true);
}

void Gamepads::OnRawEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        Open(event.cdevice.which);  // a device index
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = _pads.find(event.cdevice.which);  // an instance id
        if (it == _pads.end()) return;
        SDL_GameControllerClose(it->second);
        // Erased before Plugged is raised, so listeners already see a Count without this pad.
        _pads.erase(it);
        Log::Info("game controller disconnected");
        Plugged.Invoke(event.cdevice.which, false);
    }
}

}  // namespace Engine
