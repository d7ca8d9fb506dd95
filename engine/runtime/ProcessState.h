#pragma once

namespace Engine {

// Puts what the engine keeps per process (outside any runtime) back as a fresh process
// has it. A static or cache added to the engine joins the list in ProcessState.cpp; the
// layers above reset theirs through their own ResetProcessState, which calls this one.
void ResetProcessState();

}  // namespace Engine
