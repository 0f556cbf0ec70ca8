// The display, the window and its GL context, through SDL.
#include "platform/window.h"

#include "platform/process.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Holds one window and one GL context in two pointers that are null while there is none. The calls
// have an order: Sys_OpenDisplay, then one of the window functions, then Sys_CreateContext, which
// needs the window; Sys_CloseDisplay undoes them in reverse. A window is created hidden, after the
// GL attributes that decide its pixel format, and is shown once its icon is set. Failures leave
// their reason in SDL's error text, which Sys_DisplayError returns.
constexpr int PRIMARY_DISPLAY = 0;
constexpr int BITS_PER_CHANNEL = 8;
constexpr int DEPTH_BITS_TO_TRY[] = {32, 24};

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

bool HasDisplay() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// With nothing better SDL falls back on drivers that show no picture.
bool IsBlindFallback() {
    // Needs a started video subsystem: without one SDL returns null, which a string_view cannot
    // take. A driver named by the hint, or by SDL's environment variable, was asked for and is
    // accepted.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
}

// The depth counts the padding of a pixel, so the usual true colour is 32.
DisplayMode FromSdl(const SDL_DisplayMode& mode) {
    const int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    // A format of 24 used bits in 4 bytes counts as 32, while formats of 15 and 16 bits keep their
    // number.
    return {mode.w, mode.h, bits > 16 ? static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8 : bits};
}

std::vector<SDL_DisplayMode> SdlModes() {
    std::vector<SDL_DisplayMode> modes;
    // An error gives a negative count, so the list stays empty.
    for (int i = 0; i < SDL_GetNumDisplayModes(PRIMARY_DISPLAY); i++)
        if (SDL_DisplayMode mode; SDL_GetDisplayMode(PRIMARY_DISPLAY, i, &mode) == 0)
            modes.push_back(mode);
    return modes;
}

// An amber Z on a dark square.
void SetIcon() {
    // LETTER comes to 64 - 2 * 12 = 40 pixels.
    constexpr int SIZE = 64, MARGIN = 12, STROKE = 8, LETTER = SIZE - 2 * MARGIN;
    constexpr uint32_t AMBER = 0xFFFFB030, SLATE = 0xFF202830;
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
        SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 0, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!icon)
        return;
    SDL_FillRect(icon.get(), nullptr, SLATE);
    for (int row = 0; row < LETTER; row++) {
        const bool bar = row < STROKE || row >= LETTER - STROKE;
        // The slanting stroke is 16 wide and moves left by one pixel a row. In row 8 it covers x
        // 36 to 51, flush with the right end of the bar; in row 31 it starts at x 13.
        const SDL_Rect run = bar ? SDL_Rect{MARGIN, MARGIN + row, LETTER, 1}
                                 : SDL_Rect{MARGIN + LETTER - row - STROKE, MARGIN + row, 2 * STROKE, 1};
        SDL_FillRect(icon.get(), &run, AMBER);
    }
    SDL_SetWindowIcon(window, icon.get());
}

bool CreateHiddenWindow(const char* title, WindowRect rect) {
    // Loading the driver here keeps it from being unloaded after a pixel format that is refused.
    if (SDL_GL_LoadLibrary(nullptr) != 0)
        return false;
    // SDL reads these attributes when it creates the window, so they have to be set before.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, BITS_PER_CHANNEL);
    SDL_Rect display{};
    // The rectangle counts from the primary display, which need not lie at the desktop's origin.
    // If the query fails, the offset stays zero.
    SDL_GetDisplayBounds(PRIMARY_DISPLAY, &display);
    for (int depth_bits : DEPTH_BITS_TO_TRY) {
        // The deeper buffer is tried first, and the next depth only when no window could be made
        // with it.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth_bits);
        window = SDL_CreateWindow(title, display.x + rect.x, display.y + rect.y, rect.width, rect.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window)
            return true;
    }
    return false;
}

void ShowWindow() {
    SetIcon();
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

} // namespace

bool Sys_OpenDisplay() {
    // The hints come before the start of the video subsystem. The first leaves SIGINT and SIGTERM
    // to the program instead of letting SDL turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    if (IsBlindFallback()) {
        // Quitting makes HasDisplay false again, and the error is set afterwards so that the
        // shutdown cannot replace it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("neither X11 nor Wayland is available");
        return false;
    }
    SDL_StopTextInput(); // an input method would swallow keys
    return true;
}

void Sys_CloseDisplay() {
    // The context goes before its window, and the window before the subsystem. Clearing the
    // pointers lets a second call pass without freeing anything twice.
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (HasDisplay())
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Sys_DisplayError() {
    return SDL_GetError();
}

DisplayMode Sys_DesktopMode() {
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(PRIMARY_DISPLAY, &mode);
    return FromSdl(mode);
}

std::vector<DisplayMode> Sys_DisplayModes() {
    std::vector<DisplayMode> modes;
    for (const SDL_DisplayMode& mode : SdlModes())
        modes.push_back(FromSdl(mode));
    // SDL lists the tallest first within a width, and a stable sort by width alone keeps that
    // order.
    std::stable_sort(modes.begin(), modes.end(), [](DisplayMode a, DisplayMode b) { return a.width < b.width; });
    return modes;
}

bool Sys_OpenWindow(const char* title, WindowRect rect) {
    if (!CreateHiddenWindow(title, rect))
        return false;
    ShowWindow();
    return true;
}

bool Sys_OpenFullscreenWindow(const char* title, std::optional<DisplayMode> mode) {
    const DisplayMode size = mode.value_or(Sys_DesktopMode());
    if (!CreateHiddenWindow(title, {.width = size.width, .height = size.height}))
        return false;
    if (mode) {
        const std::vector<SDL_DisplayMode> offered = SdlModes();
        // The search needs SDL's own modes, which also carry a refresh rate. Several may look
        // equal after FromSdl; the first is taken, which in SDL's order has the highest rate.
        const auto match = std::find_if(offered.begin(), offered.end(),
                                        [&](const SDL_DisplayMode& each) { return FromSdl(each) == size; });
        if (match == offered.end()) {
            // The hidden window exists by now and stays until Sys_CloseDisplay.
            SDL_SetError("the display has no such mode");
            return false;
        }
        // Set before the switch to full screen, which uses this mode.
        SDL_SetWindowDisplayMode(window, &*match);
    }
    ShowWindow();
    return SDL_SetWindowFullscreen(window, mode ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool Sys_CreateContext() {
    // Software GL allocates megabytes in every frame and frees them again; the heap keeps them instead of trimming.
    constexpr int SPARE_HEAP_BYTES = 32 << 20;
    // glibc asks for this much extra whenever the heap grows, and leaves as much at its top when
    // it trims: 32 << 20 is 32 MiB.
    mallopt(M_TOP_PAD, SPARE_HEAP_BYTES);

    context = SDL_GL_CreateContext(window);
    if (context)
        SDL_GL_SetSwapInterval(0); // max_fps paces the frames, and a timed demo runs free
    return context != nullptr;
}

void Sys_SwapBuffers() {
    if (context)
        SDL_GL_SwapWindow(window);
}

std::string Sys_ClipboardText() {
    if (!HasDisplay())
        return {};
    // SDL allocates the text, so SDL_free has to release it.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Sys_ShowErrorBox(const char* title, const char* text) {
    // A display that is opened here for the box stays open afterwards.
    if (!HasDisplay() && !Sys_OpenDisplay())
        return;
    if (window)
        SDL_HideWindow(window); // a full screen would cover the box
    const InterruptibleWait wait;
    if (!Sys_ExitRequested())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

bool Sys_ShowQuestionBox(const char* title, const char* text) {
    enum Answer { NO, YES };
    const std::array<SDL_MessageBoxButtonData, 2> buttons{{
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, NO, "No"},
    }};
    const SDL_MessageBoxData box{.flags = SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 .window = window,
                                 .title = title,
                                 .message = text,
                                 .numbuttons = buttons.size(),
                                 .buttons = buttons.data()};
    // Only the Yes button turns this into a yes once the box has been shown, so closing the box
    // counts as a no.
    int answer = NO;
    const InterruptibleWait wait;
    // The order matters: when an exit has been asked for, no box appears and the answer is yes.
    return Sys_ExitRequested() || SDL_ShowMessageBox(&box, &answer) != 0 || answer == YES;
}
