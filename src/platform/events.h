// What happens to the window: keys, mouse buttons and motion, activation, and the request to close.
#pragma once

#include "platform/key_numbers.h"

#include <optional>

struct WindowEvent {
    enum class Type {
        Key,         // `key` went `down` or up; a held key repeats. Keys are mapped by position, whatever the layout
        UnknownKey,  // the same for a key without a number: `key` is its scan code
        MouseButton, // `key`, one of the three mouse keys, went `down` or up
        Wheel,       // one step; `key` is one of the two wheel keys
        Activation,  // `active` or `minimized` changed
        Close,
        Other, // the window may need drawing
    };

    Type type = Type::Other;
    int key = 0;
    bool down = false;
    bool active = false, minimized = false;
};

// The next pending event. Never waits.
std::optional<WindowEvent> Sys_NextEvent();

// Returns as soon as an event is pending, or when the time is up.
void Sys_WaitForInput(int milliseconds);

// A captured mouse is hidden, stays in the window and reports its motion without acceleration.
void Sys_CaptureMouse(bool captured);

struct MouseMotion {
    int x = 0, y = 0;
};

// The motion that the events have reported since the last call.
MouseMotion Sys_TakeMouseMotion();

struct PointerPosition {
    float x, y; // 0 to 1 across the window
};

// Nothing while the pointer is outside the window.
std::optional<PointerPosition> Sys_PointerPosition();
