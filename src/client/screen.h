// The screen update: the view rectangle, the 3D view, the overlays, the loading screen and the modal question.
#pragma once

#include <string_view>

inline int scr_status_lines = 0;      // 0, 24 or 48
inline float scr_console_height = 0;  // how far the console is down
inline bool con_forced_up = false;    // no level is running, so the console fills the screen
inline bool scr_loading_held = false; // no update draws

void SCR_Setup();

// Draws and shows one frame. Nothing before SCR_Setup.
void SCR_RefreshScreen();

// Fits view_def's rectangle and fields of view to `viewsize` and `fov`.
void SCR_ComputeViewRect();

// Silences the sound; in a running game also shows the loading screen, and holds it until SCR_LeaveLoadingScreen.
void SCR_EnterLoadingScreen();
void SCR_LeaveLoadingScreen();

// Holds the whole engine until the player presses y, n or Escape. A dedicated server answers yes.
bool SCR_AskYesNo(std::string_view text);
