#pragma once
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"

namespace Scripts::Data::Live {

// The current engine's preferences store; looked up at each use, so values never hold
// on to a store that has gone.
inline Engine::Preferences& Store() { return Engine::Preferences::Of(Engine::Runtime::Current()); }

}  // namespace Scripts::Data::Live
