// The server's one-shot events: impacts, explosions, beams, weather and particle sprays.
#pragma once

#include "core/vec3.h"

// At the client's start-up. A missing bolt model ends the program.
void CL_PrecacheTempEntityAssets();

// Reads svc_temp_entity from its type byte on. An unknown type or a missing beam model is a Host_Error.
void CL_ParseTEnt();

// Reads the payload of svc_particle.
void R_ReadParticleMessage();

// The noise of a spike that strikes something hard.
void CL_PlayRicochet(Vec3 point);

// At a new level: forgets the beams, the timed emitters and the flares.
void CL_ClearEffects();
