// The window and its GL context: start-up, the frame's drawable rectangle, and shutdown.
#pragma once

// Whether a second texture unit may be used.
inline bool gl_mtex_available = false;

struct VideoState {
    bool fullscreen = false;
    bool app_active = false, app_minimized = false;
    bool skip_swap = false;      // frames are drawn but not shown
    bool disc_on_screen = false; // the loading disc has been drawn over the frame that is showing
};

inline VideoState vid;

// Chooses a mode from the command line and "scripts/startup.txt", applies -gamma to host_palette_data and loads it,
// and opens the window. Every failure is fatal.
void VID_Setup();

// Closes whatever VID_Setup got as far as opening.
void VID_Release();

// Whether a windowed game takes the mouse.
bool VID_WindowedMouseWanted();

struct DrawableRect {
    int x = 0, y = 0, width = 0, height = 0; // in pixels
};

DrawableRect GL_BeginFrame();

// Draws what is still batched, and shows the frame.
void GL_PresentFrame();
