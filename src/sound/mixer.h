// The mixer: adds up the channels and the music, a little ahead of what the device has played.
#pragma once

#include "core/vec3.h"
#include "sound/registry.h"

#include <array>

constexpr int FULL_VOLUME = 255; // as recorded

struct SoundChannel {
    sfx_t* sfx = nullptr; // null when the channel is free
    int left_volume = 0, right_volume = 0;
    int64_t end = 0;  // the paint time at which the sound ends or loops
    int position = 0; // its next sample

    int entity = 0, entity_channel = 0;
    Vec3 origin;
    float distance_multiplier = 0;
    int master_volume = 0;

    bool IsAudible() const { return sfx && (left_volume > 0 || right_volume > 0); }
};

// No sum of all channels overflows while each volume stays below this.
constexpr int MAX_CHANNEL_VOLUME = 16384;

constexpr int AMBIENT_CHANNELS = 4, DYNAMIC_CHANNELS = 128, STATIC_CHANNELS = 384;
constexpr int FIRST_STATIC_CHANNEL = AMBIENT_CHANNELS + DYNAMIC_CHANNELS;

inline std::array<SoundChannel, FIRST_STATIC_CHANNEL + STATIC_CHANNELS> sound_channels;
inline int sound_total_channels = FIRST_STATIC_CHANNEL;

inline std::span<SoundChannel> S_ChannelsInUse() {
    return std::span(sound_channels).first(sound_total_channels);
}

// The frames mixed so far.
inline int64_t sound_painted_time = 0;

inline cvar snd_mixahead{"_snd_mixahead", "0.1", CVAR_ARCHIVE};

// Mixes into the ring up to a paint time.
void S_MixChannels(int64_t end_time);

// Mixes up to _snd_mixahead seconds past the device's position, and feeds the device.
void S_MixAhead();
