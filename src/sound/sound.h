// Sound: named sounds, played on channels around a listener. Every call is harmless without a sound device.
#pragma once

#include "core/cvar.h"
#include "core/vec3.h"

// A registered sound; it lasts for the run.
struct sfx_t;

inline cvar sound_volume{"volume", "0.7", CVAR_ARCHIVE};
inline cvar bgmvolume{"bgmvolume", "1", CVAR_ARCHIVE};

void S_Setup(size_t engine_memory);
void S_CloseDevice();

// `name` lies below "sound/". Null while sound is off.
sfx_t* S_RegisterSound(std::string_view name);

// Keeps a sound's samples from being the next to leave the cache.
void S_KeepCached(std::string_view name);

// A sound replaces the one on the same channel of its entity, except that channel 0 replaces none and -1 any.
// Volume runs from 0 to 1; attenuation 1 fades out over 1000 units, and 0 not at all. A null sound is ignored.
void S_PlaySoundAt(int entity, int entity_channel, sfx_t* sound, Vec3 origin, float volume = 1, float attenuation = 1);

// At full volume, for the menus and the console.
void S_LocalSound(std::string_view name);

// Loops at one place until S_SilenceAll. Volume and attenuation are the bytes of the message.
void S_AddLoopingSound(sfx_t* sound, Vec3 origin, int volume, int attenuation);

void S_StopEntitySound(int entity, int entity_channel);

// Stops every channel, and with it what has been mixed but not yet heard.
void S_SilenceAll();

// Only the latter: for a moment in which nothing will be mixed.
void S_ClearBuffer();

// Once a frame: moves the listener, and mixes ahead.
void S_UpdateListener(Vec3 origin, Vec3 right);

// Mixes ahead in the middle of a long frame. It may load sounds, and so move cached data.
void S_MixBetweenFrames();

// These nest. Only the output that is fed in blocks actually pauses.
void S_PauseOutput();
void S_ResumeOutput();
