#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine {

// Lets the player hear what the loopback device mixed, on the system's sound device
// (a windowed run that also records its sound). Blocks are queued as they are rendered.
class DeviceMonitor {
public:
    // Null with `error` set when the system has no sound device.
    static std::unique_ptr<DeviceMonitor> Open(int sampleRate, std::string& error);
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // Interleaved stereo.
    void Queue(std::span<const std::int16_t> samples);

private:
    explicit DeviceMonitor(unsigned device, int sampleRate) : _device(device), _sampleRate(sampleRate) {}
    unsigned _device;
    int _sampleRate;
};

}  // namespace Engine
