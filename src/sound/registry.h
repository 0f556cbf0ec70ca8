// The registered sounds, and their samples in the cache.
#pragma once

#include "core/cvar.h"
#include "core/memory/cache.h"

struct sfx_t {
    std::string name;
    CacheHandle cache;
};

// Stands in front of its samples: mono, signed, at the output's rate.
struct CachedSound {
    int length;     // at least 1
    int loop_start; // below length, or -1
    int width;      // bytes a sample

    template <class Sample>
    Sample* Samples() {
        return reinterpret_cast<Sample*>(this + 1);
    }
};

inline cvar nosound{"nosound", "0"};
inline cvar precache{"precache", "1"};
inline cvar loadas8bit{"loadas8bit", "0"};

// Loads the samples if they are not resident. A sound that cannot be loaded gives a console line and null.
CachedSound* S_CacheSound(sfx_t& sound);

// The `soundlist` command.
void S_SoundListCommand();
