// The scripted menu, whose whole content lives in cvars.
#pragma once

// Registers its cvars and commands.
void XMenu_Setup();
// Nothing while `menu_mode` is 0.
void XMenu_Draw();
