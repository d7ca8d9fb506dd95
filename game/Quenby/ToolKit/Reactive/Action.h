#pragma once
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

namespace Quenby::ToolKit {

// One callback; equal to its copies and to any other bound to the same function and object.
template <typename... Args>
using Callback = Engine::Delegate<void(Args...)>;

// A multicast callback list with value semantics: the engine's event (copies share one
// list until either changes; removing takes out the last equal entry at the same cost
// wherever it stands; invoking runs over the list as it was when the call began), made
// from a callback and tested for emptiness as the toolkit's callers do.
template <typename... Args>
class Action : public Engine::Event<Args...> {
public:
    Action() = default;
    Action(Callback<Args...> callback) { this->Add(std::move(callback)); }

    explicit operator bool() const { return this->Count() > 0; }
};

}  // namespace Quenby::ToolKit
