// Cvars that more than one side reads. Those of the client and the renderer read 0 on a dedicated server.
#pragma once

#include "core/cvar.h"

// Registered by the client.
inline cvar chase_active{"chase_active", "0"};
// Being inline, a cvar here is one object for the whole program, so a value set in one place is
// what every file that includes this header reads.
inline cvar chase_trans{"chase_trans", "0"};
inline cvar firstperson{"firstperson", "0"};
// CVAR_ARCHIVE makes Cvar_SaveArchived write the cvar out; one without the flag is back at its
// default on the next start.
inline cvar cl_grenclassic{"cl_grenclassic", "0", CVAR_ARCHIVE};
inline cvar mod_lsig{"mod_lsig", "0"};
inline cvar mod_focus{"mod_focus", "0"};
inline cvar mod_extendedparticle{"mod_extendedparticle", "1", CVAR_ARCHIVE};
inline cvar mod_showlight{"mod_showlight", "0"};
inline cvar mod_cityofangels{"mod_cityofangels", "0"};
// The value is a name, so it has to be read as text, not as a number.
inline cvar mod_progs{"mod_progs", "game.dat"};
inline cvar r_autofluor{"r_autofluor", "2"};

// Registered by the 2D drawing.
inline cvar gl_particle_limiter{"gl_particle_limiter", "5"};

// Registered by the renderer.
inline cvar extra_fx{"extra_fx", "1", CVAR_ARCHIVE};
inline cvar gl_fogenable{"gl_fogenable", "0", CVAR_ARCHIVE};
inline cvar gl_particle_fire{"gl_particle_fire", "1", CVAR_ARCHIVE};
inline cvar gl_particledumb{"gl_particledumb", "1", CVAR_ARCHIVE};
inline cvar gl_xrayblast{"gl_xrayblast", "1"};
inline cvar r_staticfx{"r_staticfx", "1"};

// Registered by the server.
inline cvar sv_gravity{"sv_gravity", "800", CVAR_ARCHIVE | CVAR_SERVER};
inline cvar impaim{"impaim", "0", CVAR_ARCHIVE};
inline cvar sv_skyvalue{"sv_skyvalue", "1"};
inline cvar sv_skydim{"sv_skydim", "32"};
inline cvar sv_skyspeedscale{"sv_skyspeedscale", "2"};
inline cvar sv_skyflattern{"sv_skyflattern", "16"};
// A fraction: read as an integer it would become 0.
inline cvar sv_dismin{"sv_dismin", "0.1"};
// Despite their prefix, this and the r_ cvars below belong to the server's group, so they hold
// their values on a dedicated server too, while r_autofluor above reads 0 there.
inline cvar r_autolava{"r_autolava", "2"};
inline cvar r_autohell{"r_autohell", "0"};
inline cvar r_autotele{"r_autotele", "1"};
inline cvar r_autosnow{"r_autosnow", "0"};
inline cvar r_autorain{"r_autorain", "0"};
inline cvar r_autofogwater{"r_autofogwater", "1"};
inline cvar r_autobubbleglobal{"r_autobubbleglobal", "1"};
inline cvar r_autolightday{"r_autolightday", "0"};
inline cvar r_autozing{"r_autozing", "0"};
inline cvar r_autobubbles{"r_autobubbles", "40"};
inline cvar r_autograss{"r_autograss", "1"};
inline cvar r_grassdensity{"r_grassdensity", "0.8"};
inline cvar r_grasspeed{"r_grasspeed", "10"};
