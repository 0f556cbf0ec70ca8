// The core's calls into the layers above it. The host fills them in.
#pragma once

struct cvar;

struct CoreHooks {
    void (*announce_cvar)(const cvar& changed) = [](const cvar&) {};
    void (*play_talk_sound)() = [] {};
    void (*show_loading_disc)() = [] {};
};

inline CoreHooks core_hooks;
