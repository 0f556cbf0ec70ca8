// The first joystick of the machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

constexpr int JOYSTICK_AXES = 6;
constexpr int JOYSTICK_MAX_BUTTONS = 32;

enum class JoystickSearch { Found, NoDriver, NoDevice };

JoystickSearch Sys_OpenJoystick();
void Sys_CloseJoystick();

enum HatDirection : unsigned { HAT_UP = 0x1, HAT_RIGHT = 0x2, HAT_DOWN = 0x4, HAT_LEFT = 0x8 };

// What the device lacks reads as 0.
struct JoystickReading {
    std::array<int, JOYSTICK_AXES> axes{}; // -32768 to 32767
    uint32_t buttons = 0;
    unsigned hat = 0; // one HatDirection; 0 when centred or diagonal
};

// Nothing when no joystick is open, or it has been unplugged.
std::optional<JoystickReading> Sys_ReadJoystick();
