#include "engine/audio/DeviceMonitor.h"

#include <SDL.h>

namespace Engine {
namespace {

// More than this much waiting in the device's queue means the frame loop ran ahead of
// the device (a stall); what is queued is dropped so that the sound stays near the picture.
constexpr double MostQueuedSeconds = 0.25;

}  // namespace

std::unique_ptr<DeviceMonitor> DeviceMonitor::Open(int sampleRate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<DeviceMonitor>(new DeviceMonitor(device, sampleRate));
}

DeviceMonitor::~DeviceMonitor() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceMonitor::Queue(std::span<const std::int16_t> samples) {
    const Uint32 most = static_cast<Uint32>(MostQueuedSeconds * _sampleRate) * 2 * sizeof(std::int16_t);
    if (SDL_GetQueuedAudioSize(_device) > most) SDL_ClearQueuedAudio(_device);
    SDL_QueueAudio(_device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

}  // namespace Engine
