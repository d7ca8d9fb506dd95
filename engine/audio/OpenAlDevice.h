#pragma once
#include <memory>
#include <string>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace Engine {

// One OpenAL Soft device with its context, made current while it lives (the previous
// context comes back when it is destroyed). Either the system's sound device, which
// mixes on its own thread in real time, or a loopback device that mixes only when asked.
class OpenAlDevice {
public:
    // The named device, or the default one when `name` is empty. Null with `error` set
    // when there is no usable sound device.
    static std::unique_ptr<OpenAlDevice> OpenSystem(const std::string& name, std::string& error);
    // Stereo 32-bit float at `sampleRate`, without head-related filtering or a limiter,
    // so that the same calls always mix to the same samples.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, std::string& error);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    bool IsLoopback() const { return _loopback; }
    int SampleRate() const { return _sampleRate; }
    const std::string& Name() const { return _name; }
    // Loopback only: mixes the next `frames` frames of interleaved stereo into `out`.
    void Render(float* out, int frames);

private:
    OpenAlDevice() = default;
    bool CreateContext(const int* attributes, std::string& error);

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    ALCcontext* _previous = nullptr;
    bool _loopback = false;
    int _sampleRate = 0;
    std::string _name;
};

}  // namespace Engine
