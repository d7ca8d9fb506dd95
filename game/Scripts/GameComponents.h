#pragma once

namespace Scripts {

// Registers every component type that the game's templates and scenes may name.
void RegisterGameComponents();

}  // namespace Scripts
