// The toolkit's events and handles beside two references: a plain loop over
// std::vector<std::function> and libsigc++'s signal. Allocations are counted by replacing
// the global operator new; "allocs/op" is per iteration.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Quenby/ToolKit/Reactive/DisposeCallBack.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveAction.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveActionExtensions.h"

#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {
// The benchmarks run on one thread: a plain counter keeps the new/delete reference honest.
long long g_allocations = 0;
}  // namespace

// The replaced global operators pair malloc with free themselves; GCC 12 cannot see that
// through the inlined calls and reports every delete as mismatched.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Quenby::ToolKit;

// Counts the allocations made while the benchmark's timed loop runs.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : _state(state), _start(g_allocations) {}
    ~AllocationCounter() {
        _state.counters["allocs/op"] =
            benchmark::Counter(static_cast<double>(g_allocations - _start), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& _state;
    long long _start;
};

// --- Invoking with N observers --------------------------------------------------------

void BM_Invoke_PlainLoop(benchmark::State& state) {
    long long sum = 0;
    std::vector<std::function<void(int)>> observers;
    for (int i = 0; i < state.range(0); ++i) observers.emplace_back([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state)
        for (const auto& observer : observers) observer(++value);
    benchmark::DoNotOptimize(sum);
}

void BM_Invoke_Sigc(benchmark::State& state) {
    long long sum = 0;
    sigc::signal<void(int)> signal;
    for (int i = 0; i < state.range(0); ++i) signal.connect([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state) signal.emit(++value);
    benchmark::DoNotOptimize(sum);
}

void BM_Invoke_ReactiveAction(benchmark::State& state) {
    long long sum = 0;
    ReactiveAction<int> action;
    std::vector<DisposableStruct> handles;
    for (int i = 0; i < state.range(0); ++i)
        handles.push_back(action.SubscribeWithoutCancellationToken([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) action.Invoke(++value);
    benchmark::DoNotOptimize(sum);
    for (auto& h : handles) h.Dispose();
}

// Token-bound observers: their entries can also be taken out of an invocation in progress.
void BM_Invoke_ReactiveActionTokenBound(benchmark::State& state) {
    long long sum = 0;
    ReactiveAction<int> action;
    Engine::CancellationTokenSource cts;
    for (int i = 0; i < state.range(0); ++i)
        ReactiveActionExtensions::Subscribe(
            action, [&sum](int v) { sum += v; }, cts.Token());
    int value = 0;
    for (auto _ : state) action.Invoke(++value);
    benchmark::DoNotOptimize(sum);
    cts.Cancel();
}

// --- Subscribing and disposing -----------------------------------------------------------

constexpr int OtherObservers = 10;

void BM_SubscribeDispose_Sigc(benchmark::State& state) {
    long long sum = 0;
    sigc::signal<void(int)> signal;
    for (int i = 0; i < OtherObservers; ++i) signal.connect([&sum](int v) { sum += v; });
    AllocationCounter allocations(state);
    for (auto _ : state) {
        sigc::connection connection = signal.connect([&sum](int v) { sum += v; });
        connection.disconnect();
    }
}

void BM_SubscribeDispose_ReactiveAction(benchmark::State& state) {
    long long sum = 0;
    ReactiveAction<int> action;
    std::vector<DisposableStruct> others;
    for (int i = 0; i < OtherObservers; ++i)
        others.push_back(action.SubscribeWithoutCancellationToken([&sum](int v) { sum += v; }));
    // Warm the pool and the list's storage: steady state from here.
    action.SubscribeWithoutCancellationToken([&sum](int v) { sum += v; }).Dispose();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        DisposableStruct handle = action.SubscribeWithoutCancellationToken([&sum](int v) { sum += v; });
        handle.Dispose();
    }
    for (auto& h : others) h.Dispose();
}

void BM_SubscribeDispose_ReactiveActionTokenBound(benchmark::State& state) {
    long long sum = 0;
    ReactiveAction<int> action;
    Engine::CancellationTokenSource cts;
    for (int i = 0; i < OtherObservers; ++i)
        ReactiveActionExtensions::Subscribe(
            action, [&sum](int v) { sum += v; }, cts.Token());
    AllocationCounter allocations(state);
    for (auto _ : state) {
        DisposableStruct handle = ReactiveActionExtensions::Subscribe(
            action, [&sum](int v) { sum += v; }, cts.Token());
        handle.Dispose();
    }
    cts.Cancel();
}

// --- Disposing one of N observers --------------------------------------------------------
// Each iteration subscribes one observer at the back and disposes the one at position P of
// the list of N (front: the oldest, middle: N/2, back: the newest), so the list stays at N.
// Positions P..N-1 form a queue: taking out P moves the rest up one, the new one goes last.

int Position(const benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    switch (state.range(1)) {
        case 0: return 0;
        case 1: return n / 2;
        default: return n - 1;
    }
}

void PositionLabel(benchmark::State& state) {
    static const char* names[] = {"front", "middle", "back"};
    state.SetLabel(names[state.range(1)]);
}

template <typename Handle, typename Subscribe, typename Dispose>
void DisposeAtPosition(benchmark::State& state, Subscribe subscribe, Dispose dispose) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Handle> all;
    for (int i = 0; i < n; ++i) all.push_back(subscribe());
    std::vector<Handle> queue(all.begin() + Position(state), all.end());
    // Warm the pools and the lists' storage: steady state from here.
    dispose(queue[0]);
    queue[0] = subscribe();
    std::size_t next = 1 % queue.size();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        dispose(queue[next]);
        queue[next] = subscribe();
        if (++next == queue.size()) next = 0;
    }
    PositionLabel(state);
}

void BM_DisposeAt_Sigc(benchmark::State& state) {
    long long sum = 0;
    sigc::signal<void(int)> signal;
    DisposeAtPosition<sigc::connection>(
        state, [&] { return signal.connect([&sum](int v) { sum += v; }); },
        [](sigc::connection& c) { c.disconnect(); });
}

void BM_DisposeAt_ReactiveAction(benchmark::State& state) {
    long long sum = 0;
    ReactiveAction<int> action;
    DisposeAtPosition<DisposableStruct>(
        state, [&] { return action.SubscribeWithoutCancellationToken([&sum](int v) { sum += v; }); },
        [](DisposableStruct& h) { h.Dispose(); });
    action.Invoke(1);
    benchmark::DoNotOptimize(sum);
}

void BM_DisposeAt_EngineEvent(benchmark::State& state) {
    long long sum = 0;
    Engine::Event<int> event;
    using Handler = Engine::Event<int>::Handler;
    DisposeAtPosition<Handler>(
        state,
        [&] {
            Handler handler([&sum](int v) { sum += v; });
            event.Add(handler);
            return handler;
        },
        [&](Handler& h) { event.Remove(h); });
    event.Invoke(1);
    benchmark::DoNotOptimize(sum);
}

void DisposeArgs(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 1000})
        for (int position = 0; position < 3; ++position) b->Args({n, position});
}

// --- Pooled items -------------------------------------------------------------------------

void BM_PooledItem_TakeRelease(benchmark::State& state) {
    InternalFactory::Create<DisposeCallBack>()->Dispose();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        auto item = InternalFactory::Create<DisposeCallBack>();
        benchmark::DoNotOptimize(item.Get());
        item->Dispose();
    }
}

void BM_PooledItem_NewDelete(benchmark::State& state) {
    AllocationCounter allocations(state);
    for (auto _ : state) {
        auto* item = new DisposeCallBack();
        benchmark::DoNotOptimize(item);
        delete item;
    }
}

// The whole handle path: item, callback and handle.
void BM_PooledItem_CallBackOnDisposeHandle(benchmark::State& state) {
    int calls = 0;
    DisposableStruct::CallBackOnDispose([&calls] { ++calls; }).Dispose();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        DisposableStruct handle = DisposableStruct::CallBackOnDispose([&calls] { ++calls; });
        handle.Dispose();
    }
    benchmark::DoNotOptimize(calls);
}

}  // namespace

BENCHMARK(BM_Invoke_PlainLoop)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Invoke_Sigc)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Invoke_ReactiveAction)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_Invoke_ReactiveActionTokenBound)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_SubscribeDispose_Sigc);
BENCHMARK(BM_SubscribeDispose_ReactiveAction);
BENCHMARK(BM_SubscribeDispose_ReactiveActionTokenBound);
BENCHMARK(BM_DisposeAt_Sigc)->Apply(DisposeArgs);
BENCHMARK(BM_DisposeAt_ReactiveAction)->Apply(DisposeArgs);
BENCHMARK(BM_DisposeAt_EngineEvent)->Apply(DisposeArgs);
BENCHMARK(BM_PooledItem_TakeRelease);
BENCHMARK(BM_PooledItem_NewDelete);
BENCHMARK(BM_PooledItem_CallBackOnDisposeHandle);

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
