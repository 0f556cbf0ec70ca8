// The client's cvars that several of its files read.
#pragma once

#include "world/cvars.h"

// Registered by CL_Setup.
inline cvar cl_name{"_cl_name", "player", CVAR_ARCHIVE};
// `inline` lets every file that includes this header share one object; without it each would
// define its own and linking would fail. The default is text because a cvar keeps its text beside
// the number read from it.
inline cvar cl_color{"_cl_color", "0", CVAR_ARCHIVE};
inline cvar cl_upspeed{"cl_upspeed", "200", CVAR_ARCHIVE};
inline cvar cl_forwardspeed{"cl_forwardspeed", "200", CVAR_ARCHIVE};
inline cvar cl_backspeed{"cl_backspeed", "200", CVAR_ARCHIVE};
inline cvar cl_sidespeed{"cl_sidespeed", "350", CVAR_ARCHIVE};
// Without CVAR_ARCHIVE, the flag that `set` gives for `a`. Adding or dropping it here changes the
// cvar's flags, not its default.
inline cvar cl_movespeedkey{"cl_movespeedkey", "2.0"};
inline cvar cl_yawspeed{"cl_yawspeed", "140"};
inline cvar cl_pitchspeed{"cl_pitchspeed", "150"};
inline cvar cl_anglespeedkey{"cl_anglespeedkey", "1.5"};
inline cvar cl_shownet{"cl_shownet", "0"};
inline cvar cl_nolerp{"cl_nolerp", "0"};
inline cvar lookspring{"lookspring", "0", CVAR_ARCHIVE};
inline cvar lookstrafe{"lookstrafe", "0", CVAR_ARCHIVE};
inline cvar sensitivity{"sensitivity", "3", CVAR_ARCHIVE};
inline cvar in_mlook{"in_mlook", "1", CVAR_ARCHIVE};
inline cvar m_pitch{"m_pitch", "0.022", CVAR_ARCHIVE};
inline cvar m_yaw{"m_yaw", "0.022", CVAR_ARCHIVE};
inline cvar m_forward{"m_forward", "1", CVAR_ARCHIVE};
inline cvar m_side{"m_side", "0.8", CVAR_ARCHIVE};
inline cvar mod_predator{"mod_predator", "0"};

// Registered by IN_Setup.
inline cvar cl_viewangles_down{"cl_viewangles_down", "80", CVAR_ARCHIVE};
inline cvar cl_viewangles_up{"cl_viewangles_up", "70", CVAR_ARCHIVE};

// Registered by V_Setup.
inline cvar crosshair{"crosshair", "0", CVAR_ARCHIVE};
inline cvar gl_cshiftpercent{"gl_cshiftpercent", "100"};
inline cvar v_gamma{"v_gamma", "1", CVAR_ARCHIVE};

// Registered by SCR_Setup.
inline cvar scr_fov{"fov", "90"};
// The console knows this one as `viewsize`, without the variable's prefix. Scripts and lookups by
// name need the text in quotes, not the C++ name.
inline cvar scr_viewsize{"viewsize", "100", CVAR_ARCHIVE};

// Registered with the host's commands.
inline cvar demopause{"demopause", "0"};
