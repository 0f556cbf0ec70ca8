// The cvars that R_SetupRenderer registers, apart from those that the folders below also read.
#pragma once

#include "world/cvars.h"

// The scene.
inline cvar r_norefresh{"r_norefresh", "0"};
inline cvar r_drawviewmodel{"r_drawviewmodel", "1"};
inline cvar r_speeds{"r_speeds", "0"};
// While this is on, R_MarkVisibleLeaves takes the whole world as visible and makes its marks again
// on each call. Switching it off brings one fresh set from the level's visibility data.
inline cvar r_novis{"r_novis", "0"};
inline cvar r_mirroralpha{"r_mirroralpha", "1", CVAR_ARCHIVE};
inline cvar gl_finish{"gl_finish", "0", CVAR_ARCHIVE};
inline cvar gl_clear{"gl_clear", "1", CVAR_ARCHIVE};
inline cvar gl_cull{"gl_cull", "0", CVAR_ARCHIVE};
inline cvar gl_dither{"gl_dither", "1", CVAR_ARCHIVE};
inline cvar gl_particles{"gl_particles", "1", CVAR_ARCHIVE};

// Light.
inline cvar r_dynamic{"r_dynamic", "1"};
inline cvar r_ambient{"r_ambient", "2", CVAR_ARCHIVE};
inline cvar r_ambient2{"r_ambient2", "3", CVAR_ARCHIVE};
inline cvar gl_fbr{"gl_fbr", "1", CVAR_ARCHIVE};
inline cvar gl_glows{"gl_glows", "1", CVAR_ARCHIVE};
inline cvar r_shadows{"r_shadows", "1", CVAR_ARCHIVE};
inline cvar gl_nocolors{"gl_nocolors", "0"};

// Surfaces and their layers.
inline cvar gl_keeptjunctions{"gl_keeptjunctions", "1"};
inline cvar gl_caustics{"gl_caustics", "1", CVAR_ARCHIVE};
inline cvar gl_geocaustics{"gl_geocaustics", "1", CVAR_ARCHIVE};
inline cvar gl_envmap{"gl_envmap", "0", CVAR_ARCHIVE};
inline cvar gl_detail{"gl_detail", "0", CVAR_ARCHIVE};
inline cvar gl_detailscale{"gl_detailscale", "4", CVAR_ARCHIVE};
inline cvar gl_showpolys{"gl_showpolys", "0"};
inline cvar gl_wireframe{"gl_wireframe", "0"};
// Leaves just the outlines: world and brush entity surfaces are neither lit nor drawn filled, and
// those of the world all go into one chain.
inline cvar gl_wireonly{"gl_wireonly", "0"};

// Liquids and sky.
inline cvar r_wateralpha{"r_wateralpha", "1", CVAR_ARCHIVE};
inline cvar r_wave{"r_wave", "8", CVAR_ARCHIVE};
inline cvar mod_zwater{"mod_zwater", "0", CVAR_ARCHIVE};
inline cvar r_dosky{"r_dosky", "1"};
inline cvar gl_sun{"gl_sun", "2", CVAR_ARCHIVE};
inline cvar gl_sun_x{"gl_sun_x", "140", CVAR_ARCHIVE};
inline cvar gl_sun_y{"gl_sun_y", "200", CVAR_ARCHIVE};
inline cvar gl_sun_z{"gl_sun_z", "4000", CVAR_ARCHIVE};

// The fog, and the zone values that it blends toward.
inline cvar gl_fogstart{"gl_fogstart", "50.0", CVAR_ARCHIVE};
// The fog is linear between the two distances: with 50 and 800, a point 425 away is half fogged,
// since (800 - 425) / 750 is 0.5.
inline cvar gl_fogend{"gl_fogend", "800.0", CVAR_ARCHIVE};
// R_ApplyFog passes the three channels to GL with an alpha of 1, on GL's scale of 0 to 1.
inline cvar gl_fogred{"gl_fogred", "0.6", CVAR_ARCHIVE};
inline cvar gl_foggreen{"gl_foggreen", "0.5", CVAR_ARCHIVE};
inline cvar gl_fogblue{"gl_fogblue", "0.4", CVAR_ARCHIVE};
// R_BlendFogZone clears this itself once each fog value has reached its target, so while it is on,
// a blend is still under way.
inline cvar zone_enable{"zone_enable", "0", CVAR_ARCHIVE};
// Scales both the step of a blend and the distance from which it jumps to the target. At 0 nothing
// moves and nothing counts as arrived, so zone_enable stays on.
inline cvar zone_speed{"zone_speed", "0", CVAR_ARCHIVE};
inline cvar zone_start{"zone_start", "1", CVAR_ARCHIVE};
inline cvar zone_end{"zone_end", "2048", CVAR_ARCHIVE};
inline cvar zone_fogred{"zone_fogred", "0", CVAR_ARCHIVE};
inline cvar zone_foggreen{"zone_foggreen", "0", CVAR_ARCHIVE};
inline cvar zone_fogblue{"zone_fogblue", "0", CVAR_ARCHIVE};

// For the 2D drawing and the client.
inline cvar centerfade{"centerfade", "0", CVAR_ARCHIVE};
inline cvar sbar_alpha{"sbar_alpha", "0", CVAR_ARCHIVE};
inline cvar sbar_weaponsalpha{"sbar_weaponsalpha", "0.5", CVAR_ARCHIVE};
inline cvar con_alpha{"con_alpha", "0.5", CVAR_ARCHIVE};
inline cvar r_bobbing{"r_bobbing", "1", CVAR_ARCHIVE};
inline cvar mapshots{"mapshots", "0", CVAR_ARCHIVE};
inline cvar print_center_to_console{"print_center_to_console", "0", CVAR_ARCHIVE};
inline cvar fpscroak{"fpscroak", "0"};
// Changes Draw_Glyph and Draw_ConsoleLine; Draw_Text and the other string functions keep to the
// ordinary font.
inline cvar gl_fontalt{"gl_fontalt", "0"};

// Read by nothing, but known to configuration files.
inline cvar gl_doubleeys{"gl_doubleeys", "1"};
inline cvar skybox_spin{"skybox_spin", "0", CVAR_ARCHIVE};
inline cvar watermap{"watermap", "0"};
inline cvar gl_emulatesoftwaremode{"gl_emulatesoftwaremode", "0"};
inline cvar gl_smallparticles{"gl_smallparticles", "1"};

// Registered with the screen.
inline cvar brightness{"brightness", "1.0", CVAR_ARCHIVE};
inline cvar dbrightness{"dbrightness", "0"};
