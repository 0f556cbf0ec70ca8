// Timed emitters, which stay in one place and make particles in every frame.
#pragma once

#include "core/vec3.h"

// The numbers of both are the protocol's. Another kind shows nothing, and another life lasts for the level.
enum class EmitterKind {
    FlameBurst = 1,
    FlameBurstBig = 2,
    ShockRings = 4,
    Ring = 5,
    SmokeColumn = 7,
    Blasts = 8,
    Flicker = 9,
    Sparks = 10,
    Arcs = 11,
};
enum class EmitterLife { WholeLevel = 1, UntilEnd = 2, Decaying = 3, Fading = 4, OneFrame = 5 };

// A full table prints a line and drops the emitter.
void CL_AddStaticFX(Vec3 origin, EmitterKind kind, EmitterLife life, int seconds, float intensity);

// An emitter that dies away where something has struck; only while extra_fx is set.
void CL_AddAfterglow(Vec3 point, EmitterKind kind);

// Sets a point of a lava surface alight.
void CL_AddHellEmitters(Vec3 point);

// Reads the payload of TE_STATICFX. An unknown version is a Host_Error.
void CL_ReadStaticFX();

void CL_ClearStaticFX();
void CL_RunStaticFX();
