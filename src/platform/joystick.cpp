// The joystick, through SDL.
#include "platform/joystick.h"

#include <SDL.h>

#include <algorithm>
#include <bit>

namespace {

// Finds, polls and closes one SDL joystick. Its handle is the state that the three functions
// share, and is null unless a joystick is open. Hat values pass through unconverted, so both sets
// of constants must agree.
static_assert(HAT_UP == SDL_HAT_UP && HAT_RIGHT == SDL_HAT_RIGHT && HAT_DOWN == SDL_HAT_DOWN &&
              HAT_LEFT == SDL_HAT_LEFT);

SDL_Joystick* device = nullptr;

} // namespace

JoystickSearch Sys_OpenJoystick() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return JoystickSearch::NoDriver;
    // With events off, the state changes only through the SDL_JoystickUpdate in Sys_ReadJoystick.
    SDL_JoystickEventState(SDL_IGNORE);
    // A joystick that fails to open is passed over for the next.
    for (int i = 0; i < SDL_NumJoysticks() && !device; i++)
        device = SDL_JoystickOpen(i);
    if (device)
        return JoystickSearch::Found;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return JoystickSearch::NoDevice;
}

void Sys_CloseJoystick() {
    if (!device)
        return;
    SDL_JoystickClose(device);
    device = nullptr;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::optional<JoystickReading> Sys_ReadJoystick() {
    if (!device)
        return std::nullopt;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(device))
        return std::nullopt;

    JoystickReading reading;
    for (int i = 0; i < std::min(SDL_JoystickNumAxes(device), JOYSTICK_AXES); i++)
        reading.axes[static_cast<size_t>(i)] = SDL_JoystickGetAxis(device, i);
    for (int i = 0; i < std::min(SDL_JoystickNumButtons(device), JOYSTICK_MAX_BUTTONS); i++)
        if (SDL_JoystickGetButton(device, i))
            reading.buttons |= 1u << i;
    // Up and right together are 0x1 | 0x2 = 0x3, two bits, so the hat stays 0.
    if (SDL_JoystickNumHats(device) > 0)
        if (const unsigned hat = SDL_JoystickGetHat(device, 0); std::has_single_bit(hat))
            reading.hat = hat;
    return reading;
}
