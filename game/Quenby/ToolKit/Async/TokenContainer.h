#pragma once
#include "engine/core/Ref.h"
#include "engine/tasks/CancellationToken.h"
#include "game/Quenby/ToolKit/Reactive/Action.h"
#include "game/Quenby/ToolKit/Reactive/DisposableStruct.h"
#include "game/Quenby/ToolKit/Reactive/Field.h"

namespace Quenby::ToolKit {

// A token that may carry a holder for cancel callbacks (not the game's plain id and token
// pair Scripts::Utilities::Plugins::TokenContainer). With a holder, registered callbacks
// go into it (an async method calls them when a run is cancelled); without, onto the token.
class TokenContainer {
public:
    TokenContainer() = default;
    TokenContainer(Engine::CancellationToken token) : _token(std::move(token)) {}
    TokenContainer(Engine::CancellationToken token, Engine::Ref<Field<Action<>>> onDisposeCallback)
        : _token(std::move(token)), _onDisposeCallback(std::move(onDisposeCallback)) {}

    const Engine::CancellationToken& Token() const { return _token; }
    operator Engine::CancellationToken() const { return _token; }

    // Disposing the result undoes the registration.
    DisposableStruct Register(Callback<> action) const;

private:
    Engine::CancellationToken _token;
    Engine::Ref<Field<Action<>>> _onDisposeCallback;
};

}  // namespace Quenby::ToolKit
