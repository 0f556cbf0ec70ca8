// The small signs over the game: the lag and slow-frame icons, the pause picture and the frame rate.
#pragma once

#include "core/cvar.h"

// Registered by SCR_Setup.
inline cvar showturtle{"showturtle", "0"};
inline cvar showpause{"showpause", "1"};

void SCR_LoadIcons();

// Each draws only when it has something to show.
void SCR_ShowLagIcon();
void SCR_ShowSlowFrameIcon();
void SCR_ShowPausedPicture();
void SCR_DrawFpsCounter();
