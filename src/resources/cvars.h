// The settings that the loaders read.
#pragma once

#include "core/cvar.h"

// Registered by Mod_Setup.
inline cvar gl_subdivide_size{"gl_subdivide_size", "128", CVAR_ARCHIVE};

// Registered by the 2D drawing, which sets it to the driver's limit. Below 1 it limits nothing.
inline cvar gl_max_size{"gl_max_size", "0"};

// Registered by the renderer; a dedicated server reads their defaults.
inline cvar gl_themefolder{"gl_themefolder", "textures"};
inline cvar gl_decalfolder{"gl_decalfolder", "mapmodel"};
