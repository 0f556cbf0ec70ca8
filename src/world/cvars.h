// Cvars that more than one side reads. Those of the client and the renderer read 0 on a dedicated server.
#pragma once

#include "core/cvar.h"

// Registered by the client.
inline cvar chase_active{"chase_active", "0"};
inline cvar firstperson{"firstperson", "0"};
inline cvar cl_grenclassic{"cl_grenclassic", "0", CVAR_ARCHIVE};
inline cvar mod_lsig{"mod_lsig", "0"};
inline cvar mod_focus{"mod_focus", "0"};
inline cvar mod_extendedparticle{"mod_extendedparticle", "1", CVAR_ARCHIVE};
inline cvar mod_showlight{"mod_showlight", "0"};
inline cvar mod_cityofangels{"mod_cityofangels", "0"};
inline cvar mod_progs{"mod_progs", "game.dat"};
inline cvar r_autofluor{"r_autofluor", "2"};

// Registered by the renderer.
inline cvar extra_fx{"extra_fx", "1", CVAR_ARCHIVE};
inline cvar gl_fogenable{"gl_fogenable", "0", CVAR_ARCHIVE};
inline cvar gl_particle_fire{"gl_particle_fire", "1", CVAR_ARCHIVE};
inline cvar gl_particledumb{"gl_particledumb", "1", CVAR_ARCHIVE};
inline cvar gl_xrayblast{"gl_xrayblast", "1"};
inline cvar r_staticfx{"r_staticfx", "1"};
