#include "engine/audio/Mixer.h"

#include "engine/audio/DeviceMonitor.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string_view>

namespace Engine {
namespace {

// Longer stretches are rendered in pieces of this size, which bounds the work buffers: 10000
// frames go as 4096, 4096 and 1808.
constexpr std::int64_t BlockFrames = 4096;

// Float samples to 16-bit, rounded to the nearest; eight at a time where the processor
// has the vector instructions (every frame of a stepped run converts its sound).
void ToPcm(const float* in, std::int16_t* out, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f), scale = _mm_set1_ps(32767.0f);
    const auto scaled = [&](const float* at) {
        return _mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(at), low), high), scale));
    };
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(scaled(in + i), scaled(in + i + 4)));
#endif
    for (; i < count; ++i) out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}

// A wait for the device that a quit signal cut short needs no warning: the run is ending.
bool Stopping(const MixerSettings& settings) { return settings.stopWaiting && *settings.stopWaiting; }

// Starts `opening` and waits for its answer until the start's deadline. Gives the answer,
// or null after one warning that ends in `without` (none while the run is stopping); an
// opening that has not answered stays in `opening` for a late answer.
template <typename T>
std::unique_ptr<T> OpenInTime(std::unique_ptr<DeadlineOpen<T>>& opening, typename DeadlineOpen<T>::Opener open,
                              const MixerSettings& settings, std::string_view without) {
    opening = std::make_unique<DeadlineOpen<T>>(std::move(open));
    if (!opening->WaitFor(settings.deviceAnswerSeconds, settings.stopWaiting)) {
        if (!Stopping(settings))
            Log::Warning("no sound device (the sound system did not answer within {} s): {}",
                         settings.deviceAnswerSeconds, without);
        return nullptr;
    }
    std::string error;
    std::unique_ptr<T> answer = opening->Take(error);
    opening.reset();
    if (!answer) Log::Warning("{}: {}", error, without);
    return answer;
}

// What an opening left waiting at the start has answered since, once; null before.
template <typename T>
std::unique_ptr<T> TakeLateAnswer(std::unique_ptr<DeadlineOpen<T>>& opening) {
    if (!opening || !opening->Answered()) return nullptr;
    std::string error;
    std::unique_ptr<T> answer = opening->Take(error);
    opening.reset();
    return answer;
}

}  // namespace

Mixer& Mixer::Start(Runtime& runtime, const MixerSettings& settings) {
    return runtime.AttachNew<Mixer>(runtime.Loop(), settings);
}

Mixer& Mixer::Of(Runtime& runtime) {
    if (Mixer* mixer = runtime.Find<Mixer>()) return *mixer;
    MixerSettings silent;
    silent.output = AudioOutput::None;
    return runtime.Attach(std::make_unique<Mixer>(runtime.Loop(), silent));
}

Mixer::Mixer(FrameLoop& loop, const MixerSettings& settings) : _loop(loop), _keepRendered(settings.keepRendered) {
    const bool record = !settings.recordFile.empty();
    if (record) _recorder = std::make_unique<WavWriter>(settings.recordFile, 2, LoopbackRate);

    std::string error;
    const bool loopback = settings.output == AudioOutput::Loopback || record;
    if (loopback) {
        _device = OpenAlDevice::OpenLoopback(LoopbackRate, error);
        if (!_device) Log::Warning("{}: the game plays without sound", error);
    } else if (settings.output == AudioOutput::Device) {
        OpenSystemDevice(settings);
    }
    if (_device && loopback && settings.output == AudioOutput::Device) OpenMonitor(settings);

    _origin = loop.GetClock().UnscaledTimeSinceStart();
    _hook = loop.AddHook(FramePhase::Input, [this] { OnFrameStart(); });
}

void Mixer::OpenSystemDevice(const MixerSettings& settings) {
    _device = OpenInTime<OpenAlDevice>(
        _deviceOpening,
        [name = settings.deviceName](std::string& error) { return OpenAlDevice::OpenSystem(name, error); }, settings,
        "the game plays without sound");
}

void Mixer::OpenMonitor(const MixerSettings& settings) {
    _monitor = OpenInTime<DeviceMonitor>(
        _monitorOpening,
        [](std::string& error) {
            auto monitor = DeviceMonitor::Open(LoopbackRate, error);
            if (!monitor) error = "no sound device (" + error + ")";
            return monitor;
        },
        settings, "the sound is only recorded");
}

// A device that answers after the start's deadline plays from then on; sounds already
// playing silently stay silent.
void Mixer::TakeLateAnswers() {
    if (auto device = TakeLateAnswer(_deviceOpening)) {
        _device = std::move(device);
        Log::Info("sound device answered: the game plays with sound");
    }
    if (auto monitor = TakeLateAnswer(_monitorOpening)) {
        _monitor = std::move(monitor);
        Log::Info("sound device answered: the recorded sound is heard");
    }
}

Mixer::~Mixer() {
    // The hook holds a bare pointer to this mixer and must go first.
    _loop.RemoveHook(_hook);
    _monitor.reset();
    _recorder.reset();
}

bool Mixer::IsLoopback() const { return _device && _device->IsLoopback(); }

int Mixer::SampleRate() const { return _device ? _device->SampleRate() : 0; }

void Mixer::EndRecording() {
    if (_recorder) _recorder->Close();
}

void Mixer::OnFrameStart() {
    if (_deviceOpening || _monitorOpening) TakeLateAnswers();
    // A paused application makes no sound: by-game-time mixing leaves the pause out, so
    // every sound goes on where it stood when the game comes back. The record file keeps
    // the run's clock and holds silence for the pause.
    if (_loop.Paused()) {
        _pausedSeconds += _loop.GetClock().UnscaledDeltaTime();
        if (_recorder) {
            const std::int64_t silence = std::llround(_pausedSeconds * LoopbackRate);
            _recorder->AppendSilence(silence - _recordedSilence);
            _recordedSilence = silence;
        }
    }
    const double elapsed = _loop.GetClock().UnscaledTimeSinceStart() - _origin - _pausedSeconds;
    if (!IsLoopback()) {
        _now = elapsed;
        return;
    }
    const std::int64_t target = std::llround(elapsed * LoopbackRate);
    if (target > _rendered) Render(target - _rendered);
    _now = static_cast<double>(_rendered) / LoopbackRate;
}

void Mixer::Render(std::int64_t frames) {
    while (frames > 0) {
        const std::int64_t count = std::min(frames, BlockFrames);
        _block.resize(static_cast<size_t>(count) * 2);
        _device->Render(_block.data(), static_cast<int>(count));
        _blockPcm.resize(_block.size());
        ToPcm(_block.data(), _blockPcm.data(), _block.size());
        if (_recorder) _recorder->Append(_blockPcm);
        if (_monitor) _monitor->Queue(_blockPcm);
        if (_keepRendered) _kept.insert(_kept.end(), _blockPcm.begin(), _blockPcm.end());
        _rendered += count;
        frames -= count;
    }
}

}  // namespace Engine
