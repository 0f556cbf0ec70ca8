// The host's clocks and settings, which every part of the engine reads and only the host writes.
#pragma once

#include "core/cvar.h"

inline bool sys_dedicated_mode = false;
inline bool host_initialized = false; // closes the command registry
inline int host_hunk_mark = 0;        // a level's memory lies above it

inline double host_real_seconds = 0;  // real time, summed pass by pass
inline double host_frame_seconds = 0; // the length of this frame, after slowmo and clamping
inline double host_frame_clock = 1;   // the sum of the frame lengths: an animation clock
inline int host_frame_number = 0;

inline cvar show_fps{"show_fps", "0", CVAR_ARCHIVE};
inline cvar slowmo{"slowmo", "1.0"};
inline cvar sys_ticrate{"sys_ticrate", "0.05"};
inline cvar teamplay{"teamplay", "0", CVAR_SERVER};
inline cvar developer{"developer", "0"};
inline cvar skill{"skill", "1"};
inline cvar deathmatch{"deathmatch", "0"};
inline cvar coop{"coop", "0"};
inline cvar pausable{"pausable", "1"};
inline cvar debug_textures{"debug_textures", "0"};
