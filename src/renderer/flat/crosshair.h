// The crosshairs: a built-in plus sign, and the ten slots of "scripts/crosshair.txt".
#pragma once

constexpr int NUM_CROSSHAIR_SLOTS = 10;

void Draw_LoadCrosshairScript();

// Nothing for a number that is no slot. Without a script every slot shows the plus sign.
void Draw_CrosshairImage(int slot);
