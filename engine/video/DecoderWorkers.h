#pragma once
#include <chrono>
#include <functional>

namespace Engine {

class Runtime;

// The worker threads of every video decoder in the process. A decoder never waits for its
// worker when it closes (the worker sees the abort flag and ends by itself); a finished
// worker is joined when the next one starts, and the rest when the runtime ends.
namespace DecoderWorkers {

// How long the end of a runtime waits for workers that are still finishing.
inline constexpr std::chrono::seconds JoinLimit{2};

// Runs `work` on a new thread. Fails with std::system_error when no thread can be made.
void Start(std::function<void()> work);
// Workers whose work has not finished, closed decoders' included.
int Running();
// Waits up to `limit` for every worker to finish and joins those that have; returns
// whether none is left running.
bool JoinAll(std::chrono::duration<double> limit);

// Makes `runtime` join the workers when it ends: after its scene, so that every decoder
// has been closed. A worker still running after JoinLimit is left to end by itself, with
// a warning.
void JoinAtEnd(Runtime& runtime);

}  // namespace DecoderWorkers
}  // namespace Engine
