#pragma once

namespace Scripts {

// Puts every process-wide slot of the game (the service registry, the started state
// machine, cached settings and stores, test overrides) back as a fresh process has it,
// then the toolkit's and the engine's. Called when the game starts and before its engine
// ends, so that no service or state outlives the facilities it uses and no test sees what
// another left behind. A static added to the game joins the list in ProcessState.cpp.
void ResetProcessState();

}  // namespace Scripts
