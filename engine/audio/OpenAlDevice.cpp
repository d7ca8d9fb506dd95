#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>
#include <mutex>

namespace Engine {
namespace {

// Extension functions, looked up at run time by the first OpenLoopback and shared by later
// devices. Rendering relies on that lookup having been made.
LPALCLOOPBACKOPENDEVICESOFT g_loopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT g_render = nullptr;

// The library's own diagnostics would repeat on the console what the one warning of a
// missing device says; a user who wants them sets ALSOFT_LOGLEVEL. The library reads it
// at its first call, which the program makes at start-up, before any worker thread.
void QuietLibraryLog() {
    static std::once_flag once;
    // The last argument 0 keeps a value the user has already set.
    std::call_once(once, [] { setenv("ALSOFT_LOGLEVEL", "0", 0); });
}

// The library starts every system back-end it knows at its first call, and one of them
// (a sound server's client) can wait for ever on a lock a killed client left behind. A
// process that mixes only on the loopback device needs none of them; the choice holds for
// the process, since the library reads it once.
void KeepToLoopback() {
    static std::once_flag once;
    std::call_once(once, [] { setenv("ALSOFT_DRIVERS", "null", 1); });
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenSystem(const std::string& name, std::string& error) {
    QuietLibraryLog();
    std::unique_ptr<OpenAlDevice> device(new OpenAlDevice());
    device->_device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device->_device) {
        error = name.empty() ? std::string("no sound device") : "no sound device named " + name;
        return nullptr;
    }
    if (const char* name = alcGetString(device->_device, ALC_ALL_DEVICES_SPECIFIER)) device->_name = name;
    if (!device->CreateContext(nullptr, error)) return nullptr;
    ALCint rate = 0;
    alcGetIntegerv(device->_device, ALC_FREQUENCY, 1, &rate);
    device->_sampleRate = rate;
    return device;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, std::string& error) {
    QuietLibraryLog();
    KeepToLoopback();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "the sound library has no loopback device";
        return nullptr;
    }
    if (!g_loopbackOpen) {
        g_loopbackOpen =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        g_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    }
    std::unique_ptr<OpenAlDevice> device(new OpenAlDevice());
    device->_loopback = true;
    device->_sampleRate = sampleRate;
    device->_name = "loopback";
    device->_device = g_loopbackOpen(nullptr);
    if (!device->_device) {
        error = "cannot open the loopback device";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!device->CreateContext(attributes, error)) return nullptr;
    return device;
}

bool OpenAlDevice::CreateContext(const int* attributes, std::string& error) {
    _context = alcCreateContext(_device, attributes);
    if (!_context) {
        error = "the sound device refused its settings";
        return false;
    }
    // Must be read before the new context replaces it.
    _previous = alcGetCurrentContext();
    alcMakeContextCurrent(_context);
    return true;
}

void OpenAlDevice::Render(float* out, int frames) {
    // A system device mixes by itself, so for it the call leaves the buffer untouched.
    if (_loopback && frames > 0) g_render(_device, out, frames);
}

OpenAlDevice::~OpenAlDevice() {
    if (_context) {
        // A context has to stop being current before it is destroyed, and a device cannot be
        // closed while it still has one.
        alcMakeContextCurrent(_previous);
        alcDestroyContext(_context);
    }
    if (_device) alcCloseDevice(_device);
}

}  // namespace Engine
