// The cvars that only the host reads.
#pragma once

#include "core/cvar.h"

inline cvar max_fps{"max_fps", "80", CVAR_ARCHIVE};
inline cvar host_framerate{"host_framerate", "0"};
inline cvar host_speeds{"host_speeds", "0"};
inline cvar serverprofile{"serverprofile", "0"};

// For the game logic.
inline cvar fraglimit{"fraglimit", "0", CVAR_SERVER};
inline cvar timelimit{"timelimit", "0", CVAR_SERVER};
inline cvar samelevel{"samelevel", "0"};
inline cvar noexit{"noexit", "0", CVAR_SERVER};
inline cvar temp1{"temp1", "0"};
