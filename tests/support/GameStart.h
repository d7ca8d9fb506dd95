#pragma once
#include "engine/runtime/Runtime.h"
#include "game/Scripts/GameComponents.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/ProjectSettingsSource.h"

namespace TestSupport {

// What a fixture with its own engine does before the game can run on it: process-wide state
// as a fresh process has it, the game's component types, and the project settings from the
// engine's resources.
inline void PrepareGame(Engine::Runtime& runtime) {
    Scripts::ResetProcessState();
    Scripts::RegisterGameComponents();
    Scripts::LoadProjectSettingsFrom(runtime.GetResources());
}

}  // namespace TestSupport
