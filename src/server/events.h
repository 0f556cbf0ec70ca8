// The level datagram: sounds, particles and other events of one frame, sent unreliably to every client.
#pragma once

#include "core/bytes.h"
#include "core/vec3.h"

#include <optional>

struct edict;

void SV_ResetDatagram();

// Whether it holds more than 1008 bytes.
bool SV_IsDatagramFull();

// Appends one whole message, or drops it: when the datagram is full, or it does not fit.
void SV_AppendToDatagram(ByteSpan message);

// An attenuation outside 0 to 4 is fatal.
void SV_CheckAttenuation(float attenuation);

// As messages carry it. The greatest attenuation does not wrap round to none.
int SV_AttenuationByte(float attenuation);

// The precache index of a sound that is to be played. Nothing, with a console line, when the level lacks it.
std::optional<int> SV_SoundIndex(std::string_view name);

// Volume 0 to 255, attenuation 0 to 4 and channel 0 to 7; other values are fatal.
void SV_StartSound(const edict& entity, int channel, std::string_view sound_name, int volume, float attenuation);

void SV_SendParticle(Vec3 origin, Vec3 direction, int color, int count);
