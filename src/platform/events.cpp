// SDL's events, turned into key numbers and window states.
#include "platform/events.h"

#include <SDL.h>

#include <utility>

namespace {

using Type = WindowEvent::Type;

// `count` consecutive scan codes give consecutive key numbers.
struct KeyRun {
    SDL_Scancode first;
    int key;
    int count = 1;
};

// The keypad acts as the cursor keys printed on it.
constexpr KeyRun scan_to_key[] = {
    {SDL_SCANCODE_A, 'a', 26},
    {SDL_SCANCODE_1, '1', 9},
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_F1, KEY_F1, 12},
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
    {SDL_SCANCODE_RETURN, KEY_ENTER},
    {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_PAUSE},
    {SDL_SCANCODE_MINUS, '-'},
    {SDL_SCANCODE_EQUALS, '='},
    {SDL_SCANCODE_LEFTBRACKET, '['},
    {SDL_SCANCODE_RIGHTBRACKET, ']'},
    {SDL_SCANCODE_BACKSLASH, '\\'},
    {SDL_SCANCODE_NONUSHASH, '\\'},
    {SDL_SCANCODE_SEMICOLON, ';'},
    {SDL_SCANCODE_APOSTROPHE, '\''},
    {SDL_SCANCODE_GRAVE, '`'},
    {SDL_SCANCODE_COMMA, ','},
    {SDL_SCANCODE_PERIOD, '.'},
    {SDL_SCANCODE_SLASH, '/'},
    {SDL_SCANCODE_LSHIFT, KEY_SHIFT},
    {SDL_SCANCODE_RSHIFT, KEY_SHIFT},
    {SDL_SCANCODE_LCTRL, KEY_CTRL},
    {SDL_SCANCODE_RCTRL, KEY_CTRL},
    {SDL_SCANCODE_LALT, KEY_ALT},
    {SDL_SCANCODE_RALT, KEY_ALT},
    {SDL_SCANCODE_UP, KEY_UPARROW},
    {SDL_SCANCODE_DOWN, KEY_DOWNARROW},
    {SDL_SCANCODE_LEFT, KEY_LEFTARROW},
    {SDL_SCANCODE_RIGHT, KEY_RIGHTARROW},
    {SDL_SCANCODE_INSERT, KEY_INS},
    {SDL_SCANCODE_DELETE, KEY_DEL},
    {SDL_SCANCODE_PAGEUP, KEY_PGUP},
    {SDL_SCANCODE_PAGEDOWN, KEY_PGDN},
    {SDL_SCANCODE_HOME, KEY_HOME},
    {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_KP_0, KEY_INS},
    {SDL_SCANCODE_KP_1, KEY_END},
    {SDL_SCANCODE_KP_2, KEY_DOWNARROW},
    {SDL_SCANCODE_KP_3, KEY_PGDN},
    {SDL_SCANCODE_KP_4, KEY_LEFTARROW},
    {SDL_SCANCODE_KP_5, '5'},
    {SDL_SCANCODE_KP_6, KEY_RIGHTARROW},
    {SDL_SCANCODE_KP_7, KEY_HOME},
    {SDL_SCANCODE_KP_8, KEY_UPARROW},
    {SDL_SCANCODE_KP_9, KEY_PGUP},
    {SDL_SCANCODE_KP_PERIOD, KEY_DEL},
    {SDL_SCANCODE_KP_ENTER, KEY_ENTER},
    {SDL_SCANCODE_KP_PLUS, '+'},
    {SDL_SCANCODE_KP_MINUS, '-'},
    {SDL_SCANCODE_KP_MULTIPLY, '*'},
    {SDL_SCANCODE_KP_DIVIDE, '/'},
};

// Summed up by Sys_NextEvent until Sys_TakeMouseMotion collects it.
MouseMotion motion;
// SDL reports focus and minimizing in separate events. Both are remembered here so that each
// Activation event can carry the whole state.
bool window_active = false, window_minimized = false;

// Finds the run that holds the scan code and adds the same step to its key number: the code for C
// lies two after that for A, giving 'a' + 2 = 'c'. The digit 0 needs its own entry because its
// scan code follows that of 9, while its character precedes '1'. A code in no run is passed on
// unchanged as UnknownKey.
WindowEvent VID_MapScanCode(const SDL_KeyboardEvent& event) {
    const int scan_code = event.keysym.scancode;
    const bool down = event.state == SDL_PRESSED;
    for (const KeyRun& run : scan_to_key)
        if (const int step = scan_code - run.first; step >= 0 && step < run.count)
            return {Type::Key, run.key + step, down};
    return {Type::UnknownKey, scan_code, down};
}

// Further buttons give a default event, which is of type Other.
WindowEvent ButtonEvent(const SDL_MouseButtonEvent& event) {
    const bool down = event.state == SDL_PRESSED;
    switch (event.button) {
    case SDL_BUTTON_LEFT: return {Type::MouseButton, KEY_MOUSE1, down};
    case SDL_BUTTON_RIGHT: return {Type::MouseButton, KEY_MOUSE2, down};
    case SDL_BUTTON_MIDDLE: return {Type::MouseButton, KEY_MOUSE3, down};
    default: return {};
    }
}

// Only the sign of the vertical movement counts: a y of 3 gives one event, as does a y of 1. A
// purely sideways movement has y 0 and gives a default event. There is no release, so down stays
// false.
WindowEvent WheelEvent(const SDL_MouseWheelEvent& event) {
    if (event.y == 0)
        return {};
    return {Type::Wheel, event.y > 0 ? KEY_MWHEELUP : KEY_MWHEELDOWN};
}

// Focus and minimizing events update the remembered flags and then share the return at the end,
// which reports both. A window that loses focus and is then minimized gives two events, the second
// inactive and minimized.
WindowEvent StateEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: return {Type::Close};
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        window_active = true;
        // A window with the focus is taken to be visible, so this does not depend on a restore
        // event arriving as well.
        window_minimized = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: window_active = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: window_minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED: window_minimized = false; break;
    default: return {};
    }
    return {.type = Type::Activation, .active = window_active, .minimized = window_minimized};
}

} // namespace

// Nothing is returned only when the queue is empty. Events of no interest come back as Other, so a
// caller that loops until it gets nothing still drains the whole queue.
std::optional<WindowEvent> Sys_NextEvent() {
    SDL_Event event;
    if (!SDL_PollEvent(&event))
        return std::nullopt;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return VID_MapScanCode(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return ButtonEvent(event.button);
    case SDL_MOUSEWHEEL: return WheelEvent(event.wheel);
    case SDL_WINDOWEVENT: return StateEvent(event.window);
    case SDL_MOUSEMOTION:
        // Motion counts only while the mouse is captured. The steps are relative and add up: 3 and
        // then -1 leave 2 to be taken.
        if (SDL_GetRelativeMouseMode()) {
            motion.x += event.motion.xrel;
            motion.y += event.motion.yrel;
        }
        return WindowEvent{};
    default: return WindowEvent{};
    }
}

void Sys_WaitForInput(int milliseconds) {
    // With a null pointer SDL leaves the event in the queue, so the next Sys_NextEvent still gets
    // it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void Sys_CaptureMouse(bool captured) {
    // Before the video subsystem is started, or after it is shut down, the request is dropped and
    // not remembered.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

MouseMotion Sys_TakeMouseMotion() {
    // Taking the sum also zeroes it, so no motion is counted twice.
    return std::exchange(motion, {});
}

std::optional<PointerPosition> Sys_PointerPosition() {
    // SDL gives no window here while none has the mouse, and then there is no position to report.
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window)
        return std::nullopt;
    int x = 0, y = 0, width = 1, height = 1;
    // The position is in the window's own coordinates, so dividing by its size gives the fraction:
    // 320 in a width of 640 is 0.5.
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(window, &width, &height);
    return {{static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height)}};
}
