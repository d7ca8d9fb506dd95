#include "app/content/ConformJob.h"

#include "app/content/LibAv.h"

#include <chrono>

namespace App::Content {
namespace {

std::int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }
double Seconds(std::int64_t ticks) {
    return std::chrono::duration<double>(std::chrono::steady_clock::duration(ticks)).count();
}

}  // namespace

void ConformJob::Run(const ConformSettings& settings, const std::atomic<bool>& stop) {
    _startedAt = Now();
    _state.store(State::Running, std::memory_order_release);
    State end = State::Done;
    try {
        report = ConformClip(source, target, settings, &stop, &_done);
    } catch (const LibAv::Cancelled&) {
        end = State::Cancelled;
    } catch (const std::exception& e) {
        failure = e.what();
        end = State::Failed;
    }
    seconds = Seconds(Now() - _startedAt);
    _state.store(end, std::memory_order_release);
}

double ConformJob::SecondsRunning() const { return Current() == State::Running ? Seconds(Now() - _startedAt) : 0; }

}  // namespace App::Content
