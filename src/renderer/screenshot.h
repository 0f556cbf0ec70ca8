// Screenshots of the whole window, written to the game directory's folder "shots" under the lowest free number.
#pragma once

// The commands `screenshot` (or `screenshot_tga`) and `screenshot_png`. Each asks for the next frame, and holds the
// commands after it back as `wait` does.
void SCR_ScreenShot_f();
void SCR_ScreenShotPNG_f();

// For a finished frame that has not been shown yet: after the swap GL no longer promises to hold the picture.
void SCR_TakeRequestedScreenshots();
