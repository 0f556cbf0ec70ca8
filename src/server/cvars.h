// The cvars of movement, which only the server reads.
#pragma once

#include "world/cvars.h"

// Gives the movement tunables their default values as text; physics and monster code reads the
// numeric `value` at each use, so a change acts from the next use on.
inline cvar sv_maxvelocity{"sv_maxvelocity", "2000"};
inline cvar sv_friction{"sv_friction", "4", CVAR_SERVER};
inline cvar edgefriction{"edgefriction", "2"};
inline cvar sv_stopspeed{"sv_stopspeed", "100"};
inline cvar sv_maxspeed{"sv_maxspeed", "320", CVAR_ARCHIVE | CVAR_SERVER};
inline cvar sv_accelerate{"sv_accelerate", "10"};
inline cvar sv_idealpitchscale{"sv_idealpitchscale", "0.8"};
inline cvar sv_aim{"sv_aim", "1000"};
inline cvar sv_nostep{"sv_nostep", "0"};
inline cvar sv_stepsize{"sv_stepsize", "18"};
