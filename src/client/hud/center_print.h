// The centre print: a timed message in the middle of the screen. A leading '/' and a letter choose its layout.
#pragma once

#include <string_view>

// Registers scr_centertime and scr_printspeed.
void SCR_SetupCenterMessage();

void SCR_SetCenterMessage(std::string_view text);
void SCR_ClearCenterMessage();

// Counts its time down, and draws it while it lasts.
void SCR_UpdateCenterMessage();

// The modal question, centred line by line.
void SCR_DrawModalText(std::string_view text);
