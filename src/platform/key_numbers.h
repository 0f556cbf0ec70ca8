// Key numbers. A printable key is its ASCII code, a letter in lower case.
#pragma once

enum KeyNumber : int {
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_BACKSPACE = 127,
    KEY_UPARROW,
    KEY_DOWNARROW,
    KEY_LEFTARROW,
    KEY_RIGHTARROW,
    KEY_ALT,
    KEY_CTRL,
    KEY_SHIFT,
    KEY_F1,
    KEY_F12 = KEY_F1 + 11,
    KEY_INS,
    KEY_DEL,
    KEY_PGDN,
    KEY_PGUP,
    KEY_HOME,
    KEY_END,
    KEY_MOUSE1 = 200,
    KEY_MOUSE2,
    KEY_MOUSE3,
    KEY_JOY1,
    KEY_JOY4 = KEY_JOY1 + 3,
    KEY_AUX1,
    KEY_AUX29 = KEY_AUX1 + 28, // the hat's four directions are the last four
    KEY_AUX32 = KEY_AUX1 + 31,
    KEY_MWHEELUP,
    KEY_MWHEELDOWN,
    KEY_PAUSE = 255,
};

constexpr int NUM_KEYS = 256;
