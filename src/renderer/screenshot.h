// Screenshots of the whole window, written to the game directory's folder "shots" under the lowest free number.
#pragma once

// The commands `screenshot` and `screenshot_tga`.
void SCR_ScreenShot_f();

// The `screenshot_png` command.
void SCR_ScreenShotPNG_f();
