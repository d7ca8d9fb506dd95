#pragma once
#include "engine/audio/ClipBuffers.h"
#include "engine/audio/DeadlineOpen.h"
#include "engine/loop/FrameLoop.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class DeviceMonitor;
class OpenAlDevice;
class Runtime;
class WavWriter;

enum class AudioOutput {
    Device,    // the system's sound device, mixing in real time on its own
    Loopback,  // mixed by the frame loop, by game time: headless and --fast runs, tests
    None,      // silent: programs and tests that make no sound
};

struct MixerSettings {
    AudioOutput output = AudioOutput::Device;
    // The system device to open, by its name; empty: the default.
    std::string deviceName;
    // The mixed output written to this WAV file; empty: none. The device output then
    // mixes on the loopback device as well and plays the result on the system device.
    // The file follows the run's clock: while the application is paused it holds silence.
    std::filesystem::path recordFile;
    // Tests: keep everything rendered, to be read through Rendered().
    bool keepRendered = false;
    // How long the start waits for the system's sound device to answer (seconds); the
    // game then plays on silently and takes the device up if it answers later.
    double deviceAnswerSeconds = 2.0;
    // Set by a quit signal: ends the wait for the device at once.
    const std::atomic<bool>* stopWaiting = nullptr;
};

// The one mixer of an engine: every audio source and sound stream of the runtime plays
// through it. Without a sound device it is silent, and sources keep their time by the
// frame loop's unscaled time, so that they start, play and end exactly as heard.
//
// The loopback device renders at the start of every frame the sound of the time that
// frame advanced: a sound started during a frame begins at that frame's time.
class Mixer {
public:
    static constexpr int LoopbackRate = 48000;  // frames a second, stereo

    // Opens the output and attaches the mixer to the runtime. A device that cannot be
    // opened, or does not answer in time, is one warning line and a silent mixer. Fails with InvalidOperationError when
    // the runtime has a mixer already or the record file cannot be created.
    static Mixer& Start(Runtime& runtime, const MixerSettings& settings);
    // The runtime's mixer: the one started, else a silent one made on first use.
    static Mixer& Of(Runtime& runtime);

    Mixer(FrameLoop& loop, const MixerSettings& settings);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool IsSilent() const { return !_device; }
    bool IsLoopback() const;
    int SampleRate() const;  // frames a second; 0 when silent

    // Seconds of sound since the mixer started: the end of what the loopback device has
    // rendered; otherwise the frame loop's unscaled time at the start of this frame.
    double Now() const { return _now; }
    // Loopback: frames rendered so far.
    std::int64_t RenderedFrames() const { return _rendered; }
    // Loopback with keepRendered: interleaved 16-bit stereo since the start.
    const std::vector<std::int16_t>& Rendered() const { return _kept; }

    ClipBuffers& Buffers() { return _buffers; }

    // Finishes the record file, if any. Fails with InvalidOperationError naming the file
    // when it cannot be written; so does any frame whose sound cannot be written to it.
    void EndRecording();

private:
    void OpenSystemDevice(const MixerSettings& settings);
    void OpenMonitor(const MixerSettings& settings);
    void TakeLateAnswers();
    void OnFrameStart();
    void Render(std::int64_t frames);

    FrameLoop& _loop;
    std::unique_ptr<OpenAlDevice> _device;
    ClipBuffers _buffers;  // after the device: freed while its context is current
    std::unique_ptr<WavWriter> _recorder;
    std::unique_ptr<DeviceMonitor> _monitor;
    // The system's device or monitor while it has not answered yet.
    std::unique_ptr<DeadlineOpen<OpenAlDevice>> _deviceOpening;
    std::unique_ptr<DeadlineOpen<DeviceMonitor>> _monitorOpening;
    bool _keepRendered = false;
    FrameLoop::HookId _hook = 0;

    double _origin = 0;                 // the loop's unscaled time when the mixer started
    double _pausedSeconds = 0;          // unscaled time the loop spent paused since then
    std::int64_t _recordedSilence = 0;  // frames of silence written for those pauses
    double _now = 0;
    std::int64_t _rendered = 0;
    std::vector<float> _block;
    std::vector<std::int16_t> _blockPcm;
    std::vector<std::int16_t> _kept;
};

}  // namespace Engine
