// The display, the one window with its GL context, the clipboard and message boxes.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DisplayMode {
    int width = 0, height = 0, bpp = 0;
    bool operator==(const DisplayMode&) const = default;
};

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0; // from the top left of the primary display
    bool operator==(const WindowRect&) const = default;
};

// False when there is no display to show a window on.
bool Sys_OpenDisplay();

// Closes the context and the window too, and gives the desktop its mode back.
void Sys_CloseDisplay();

// Why the last call of this layer failed.
std::string Sys_DisplayError();

DisplayMode Sys_DesktopMode();
std::vector<DisplayMode> Sys_DisplayModes(); // narrowest first, and of one width the tallest first

// Both return false when it cannot be made.
bool Sys_OpenWindow(const char* title, WindowRect rect);

// Without a mode the desktop keeps its own. The display returns to the desktop's mode while the window is inactive.
bool Sys_OpenFullscreenWindow(const char* title, std::optional<DisplayMode> mode);

// Makes a double-buffered context for the window, and makes it current.
bool Sys_CreateContext();

void Sys_SwapBuffers();

std::string Sys_ClipboardText();

// Both wait for the user, and a signal meanwhile ends the process.
// Without a display the first does nothing; a question that cannot be shown counts as a yes.
void Sys_ShowErrorBox(const char* title, const char* text);
bool Sys_ShowQuestionBox(const char* title, const char* text);
