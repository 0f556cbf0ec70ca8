// The list of video modes, and the choice among them by the command line and the start-up file.
#pragma once

#include "platform/window.h"

#include <span>

struct VideoMode {
    int width = 0, height = 0;
    int bpp = 0;             // 0 for the windowed mode
    bool halfscreen = false; // the display's mode is twice as wide

    bool IsFullscreen() const { return bpp != 0; }
    std::string Description() const;
};

constexpr size_t MAX_VIDEO_MODES = 30;
constexpr int WINDOWED_MODE = 0;
constexpr const char* VIDEO_STARTUP_FILE = "scripts/startup.txt";

struct VideoModeChoice {
    std::vector<VideoMode> modes; // the windowed one first
    int current = WINDOWED_MODE;
    bool desktop_mode = false; // the current mode is the desktop's own

    const VideoMode& Current() const { return modes[static_cast<size_t>(current)]; }
};

// A mode that cannot be had is fatal.
VideoModeChoice VID_ChooseMode(std::span<const DisplayMode> display_modes, DisplayMode desktop);

// Where on the desktop the windowed mode opens.
WindowRect VID_CenterWindow(const VideoMode& mode, DisplayMode desktop);

// Sets video_info's size from -conwidth and -conheight, within the mode's.
void VID_ChooseConsoleSize(const VideoMode& mode);
