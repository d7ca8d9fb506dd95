#pragma once
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace TestSupport {

// A game controller that exists only in SDL (a virtual joystick of the game controller
// kind): plugging it in and changing its buttons and axes sends the events a real pad
// would, through the event pump on its next frame. Make it after the engine's UI started
// (which opens SDL's controller support).
class VirtualGamepad {
public:
    VirtualGamepad() {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) throw std::runtime_error(std::string("cannot attach a virtual pad: ") + SDL_GetError());
        _joystick = SDL_JoystickOpen(device);
        if (!_joystick) throw std::runtime_error(std::string("cannot open the virtual pad: ") + SDL_GetError());
    }
    ~VirtualGamepad() { Unplug(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    SDL_JoystickID Id() const { return SDL_JoystickInstanceID(_joystick); }
    void Press(SDL_GameControllerButton button) { SDL_JoystickSetVirtualButton(_joystick, button, SDL_PRESSED); }
    void Release(SDL_GameControllerButton button) { SDL_JoystickSetVirtualButton(_joystick, button, SDL_RELEASED); }
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(_joystick, axis, value); }

    // Pulls it out, as a cable that comes loose.
    void Unplug() {
        if (!_joystick) return;
        const SDL_JoystickID id = Id();
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    SDL_Joystick* _joystick = nullptr;
};

}  // namespace TestSupport
