// Key events, where they go, and the commands bound to keys.
#pragma once

#include "platform/key_numbers.h"

#include <optional>
#include <string>

// Registers `bind`, `unbind` and `unbindall`.
void Key_Setup();

// Every press and release of a key, a mouse button or a joystick button; `key` is below NUM_KEYS.
void Key_Handle(int key, bool down);

// Sends a release for every key, so that no button stays held.
void Key_ReleaseAll();

bool Key_IsDown(int key);

// While one of these lives, presses are not acted on; it collects them instead.
class KeyCapture {
public:
    KeyCapture();
    ~KeyCapture();
    KeyCapture(const KeyCapture&) = delete;
    KeyCapture& operator=(const KeyCapture&) = delete;

    // The oldest press that has not been taken.
    std::optional<int> TakePress();
};

constexpr int NO_KEY = -1;

// A single character, or a name in any case; NO_KEY for anything else.
int Key_NumberOf(std::string_view name);
std::string Key_NameOf(int key);

// Binding NO_KEY does nothing.
void Key_Bind(int key, std::string_view command);

// "" for a key that is not bound.
std::string_view Key_BindingOf(int key);

// The binding lines of config.cfg.
std::string Key_SaveBindings();
