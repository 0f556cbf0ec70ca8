// The server's calls into the client of the same process. The host fills them in, unless it is dedicated.
#pragma once

#include "core/host_state.h"
#include "core/vec3.h"

#include <string_view>

struct ServerHooks {
    // A level is about to be loaded: its loading pictures are shown, and the centre print is cleared.
    void (*begin_loading)(std::string_view level_name) = [](std::string_view) {};
    // The last level's memory has been freed: its beams, emitters and flares go too.
    void (*clear_effects)() = [] {};
    void (*close_connection)() = [] {};
    // No level came: the loading screen makes way for the console.
    void (*end_loading)() = [] {};

    // The client's sound of that precache index; volume 0 to 1.
    void (*play_sound)(int entity, int channel, int sound_index, Vec3 origin, float volume,
                       float attenuation) = [](int, int, int, Vec3, float, float) {};
    void (*ricochet)(Vec3 origin) = [](Vec3) {};
    void (*center_print)(std::string_view text) = [](std::string_view) {};
    void (*impact_spray)(Vec3 origin, Vec3 direction, int color, int count) = [](Vec3, Vec3, int, int) {};
    void (*dust_puff)(Vec3 origin) = [](Vec3) {};
};

inline ServerHooks server_hooks;

inline bool SV_HasLocalClient() {
    return !sys_dedicated_mode;
}

// In a one-player game, sounds, particles and texts go to the hooks instead of into messages.
inline bool SV_IsLocalOnePlayerGame() {
    return SV_HasLocalClient() && !deathmatch.IsOn() && !coop.IsOn();
}
