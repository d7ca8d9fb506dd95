// Cost of one frame of the engine's loop over a few hundred updating components and a
// thousand routines waiting on each kind of wait.
#include "engine/loop/Drivers.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Times one driver step of 1/60 s over spinners that do trivial work in two update phases while
// coroutines parked on them wait. Objects and routines are built before the timed loop, so their
// creation stays out of the figure.
class Spinner : public Engine::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += Engine::Time::DeltaTime(); }
    // The decay keeps the angle bounded: at 1/60 s a frame it settles near 999/60, about 16.65.
    void LateUpdate() override { angle *= 0.999f; }
};

// `flag` is kept by reference across suspensions, so the caller's variable must outlive the
// stepping.
Engine::Routine WaitForever(int kind, const bool& flag) {
    for (;;) {
        switch (kind % 3) {
            case 0: co_await Engine::NextFrame{}; break;
            case 1: co_await Engine::WaitSeconds{3600}; break;
            default: {
                Engine::WaitUntil wait([&flag] { return flag; });
                co_await wait;
                break;
            }
        }
    }
}

void BM_FrameLoop(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    Engine::Runtime runtime(std::filesystem::temp_directory_path());
    Engine::ManualDriver driver(runtime.Loop(), 1.0f / 60.0f);
    bool never = false;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < components; ++i) {
        auto* parent = runtime.GetWorld().CreateObject("spinner");
        spinners.push_back(parent->AddComponent<Spinner>());
    }
    // Round robin: 1000 routines over 300 spinners give the first 100 four each, the others three.
    // Needs at least one component, since the modulo divides by their count.
    for (int i = 0; i < routines; ++i) spinners[i % spinners.size()]->StartRoutine(WaitForever(i, never));
    for (auto _ : state) driver.Step();
    state.counters["components"] = components;
    state.counters["routines"] = routines;
    benchmark::DoNotOptimize(spinners.front()->angle);
}
// The run with 0 routines is the baseline; the difference is what the waits cost.
BENCHMARK(BM_FrameLoop)->Args({300, 1000})->Args({300, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
