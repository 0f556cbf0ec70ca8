// The list of video modes, and the choice among them.
#include "renderer/video_modes.h"

#include "core/args.h"
#include "core/console.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/tokenizer.h"
#include "world/view.h"

namespace {

// Builds the list of video modes and chooses one. The windowed mode is entry 0, and fullscreen
// modes follow from 1. ReadRequest lets the command line override the start-up file;
// VID_ChooseMode then tries a windowed request, -mode, -current and a search by size and depth, in
// that order, and ends in Sys_Fatal when the choice cannot be met. The window's place and the
// console's size are worked out from a mode passed in by the caller.
constexpr int DEFAULT_WIDTH = 640;
constexpr int MIN_FULLSCREEN_BPP = 15;
constexpr int MAX_MODE_SIDE = 10000;
constexpr int FALLBACK_DEPTHS[] = {15, 16, 32, 24};
constexpr int MIN_CONSOLE_WIDTH = 320, MIN_CONSOLE_HEIGHT = 200, CONSOLE_WIDTH_STEP = 8;

// What the command line asks for, or else the start-up file.
struct ModeRequest {
    int width = DEFAULT_WIDTH;
    std::optional<int> height, bpp;
    bool windowed = false;
};

std::optional<int> NumberAfter(std::string_view name) {
    const auto word = COM_ArgAfter(name);
    return word ? std::optional(Com_ParseInt(*word)) : std::nullopt;
}

// The defaults, when there is no such file.
ModeRequest VID_ReadStartupFile() {
    auto file = COM_FindFile(VIDEO_STARTUP_FILE);
    if (!file)
        return {};
    const Bytes contents = file->ReadRest();
    // The text is a view into contents, which must live until both tokens are read.
    std::string_view text = AsText(contents);
    const int startup_width = Com_ParseInt(COM_NextToken(text).value_or(""));
    const int startup_bpp = Com_ParseInt(COM_NextToken(text).value_or(""));
    // A depth of 0 in the file asks for a window. Without a file the depth stays unset and the
    // request is for fullscreen.
    return {
        .width = startup_width > 0 ? startup_width : DEFAULT_WIDTH, .bpp = startup_bpp, .windowed = startup_bpp == 0};
}

ModeRequest ReadRequest() {
    ModeRequest request = VID_ReadStartupFile();
    // The switch can turn windowed mode on but not off: a file that asks for a window keeps it
    // even with -bpp 32.
    request.windowed |= COM_HasArg("-window");
    request.width = NumberAfter("-width").value_or(request.width);
    request.height = NumberAfter("-height");
    if (const auto bpp = NumberAfter("-bpp"))
        request.bpp = bpp;
    return request;
}

VideoMode WindowedMode(const ModeRequest& request) {
    const int width = Com_Clamp(request.width, 1, MAX_MODE_SIDE);
    // Without -height the shape is 4:3, so a width of 800 gives 600. The width is clamped first,
    // which keeps the multiplication small.
    return {width, Com_Clamp(request.height.value_or(width * 3 / 4), 1, MAX_MODE_SIDE)};
}

std::optional<int> FindFullscreenMode(const std::vector<VideoMode>& modes, int width, std::optional<int> height,
                                      int bpp) {
    // Starts at 1 to pass over the windowed mode. An unset height matches any, and the first match
    // in the list wins.
    for (size_t i = 1; i < modes.size(); i++)
        if (modes[i].width == width && modes[i].bpp == bpp && (!height || modes[i].height == height))
            return static_cast<int>(i);
    return std::nullopt;
}

void AddFullscreenMode(std::vector<VideoMode>& modes, VideoMode mode) {
    // Drops modes of depth 0, repeats, and whatever comes after the list is full.
    if (mode.IsFullscreen() && modes.size() < MAX_VIDEO_MODES &&
        !FindFullscreenMode(modes, mode.width, mode.height, mode.bpp))
        modes.push_back(mode);
}

void VID_EnumerateFullscreenModes(std::vector<VideoMode>& modes, std::span<const DisplayMode> display_modes) {
    for (const DisplayMode& display : display_modes) {
        if (display.bpp < MIN_FULLSCREEN_BPP || display.width > MAX_MODE_SIDE || display.height > MAX_MODE_SIDE)
            continue;
        // So wide a display is taken for two screens side by side.
        const bool halved = display.height * 2 < display.width && !COM_HasArg("-noadjustaspect");
        // A display of 2560x960 is halved to 1280x960, as 1920 is less than 2560. One of 1920x1080
        // stays whole.
        AddFullscreenMode(modes, {halved ? display.width / 2 : display.width, display.height, display.bpp, halved});
    }
    // One entry means that only the windowed mode is there.
    if (modes.size() == 1)
        Con_Write("No fullscreen DIB modes found\n");
}

int SearchFullscreenMode(std::vector<VideoMode>& modes, const ModeRequest& request) {
    // A requested depth is the only one tried. Otherwise the fallbacks are tried in their order,
    // so a width offered at both 16 and 32 bits gets 16.
    const std::span<const int> depths = request.bpp ? std::span<const int>(&*request.bpp, 1) : FALLBACK_DEPTHS;
    // Adds the requested mode even if the display did not report it, so that the search below can
    // find it.
    if (COM_HasArg("-force"))
        AddFullscreenMode(modes, {request.width, request.height.value_or(0), depths.front()});
    for (int bpp : depths)
        if (const auto found = FindFullscreenMode(modes, request.width, request.height, bpp))
            return *found;
    Sys_Fatal("Specified video mode not available");
}

} // namespace

std::string VideoMode::Description() const {
    return IsFullscreen() ? Com_Format("%dx%dx%d", width, height, bpp) : Com_Format("%dx%d", width, height);
}

VideoModeChoice VID_ChooseMode(std::span<const DisplayMode> display_modes, DisplayMode desktop) {
    const ModeRequest request = ReadRequest();
    // The windowed mode must go in first, since WINDOWED_MODE and the searches count on it at
    // index 0.
    VideoModeChoice choice{.modes = {WindowedMode(request)}};
    VID_EnumerateFullscreenModes(choice.modes, display_modes);

    if (request.windowed) {
        if (desktop.bpp < MIN_FULLSCREEN_BPP)
            Sys_Fatal("Can't run in non-RGB mode");
    } else if (choice.modes.size() == 1) {
        Sys_Fatal("No RGB fullscreen modes available");
    } else if (COM_HasArg("-mode")) {
        // A missing number falls back to WINDOWED_MODE, which the next check rejects. With 5
        // entries the valid numbers are 1 to 4.
        choice.current = NumberAfter("-mode").value_or(WINDOWED_MODE);
        if (choice.current <= WINDOWED_MODE || choice.current >= std::ssize(choice.modes))
            Sys_Fatal("Bad video mode\n");
    } else if (COM_HasArg("-current")) {
        // The entry exists, because a list with just the windowed mode was caught above. It takes
        // the desktop's size but keeps its own depth.
        choice.modes[1] = {desktop.width, desktop.height, choice.modes[1].bpp};
        choice.current = 1;
        choice.desktop_mode = true;
    } else {
        choice.current = SearchFullscreenMode(choice.modes, request);
    }
    return choice;
}

WindowRect VID_CenterWindow(const VideoMode& mode, DisplayMode desktop) {
    int x = (desktop.width - mode.width) / 2;
    const int y = (desktop.height - mode.height) / 2;
    // On a desktop of 2560x1024, a 640x480 window gets x 960 and y 272. As 544 is less than 960, x
    // becomes 480, and the window ends at 1120, within the left half.
    if (y * 2 < x) // the middle of so wide a desktop may be the gap between two screens
        x /= 2;
    // A mode larger than the desktop would give a negative corner, so it starts at 0.
    return {std::max(x, 0), std::max(y, 0), mode.width, mode.height};
}

void VID_ChooseConsoleSize(const VideoMode& mode) {
    const int asked_width = Com_Clamp(NumberAfter("-conwidth").value_or(mode.width), MIN_CONSOLE_WIDTH, MAX_MODE_SIDE);
    // Rounded down to a multiple of 8: 1366 becomes 1360, and the height from it 1020.
    const int width = asked_width - asked_width % CONSOLE_WIDTH_STEP;
    const int height = std::max(NumberAfter("-conheight").value_or(width * 3 / 4), MIN_CONSOLE_HEIGHT);
    // The mode's size has the last word, even below the minimums: in a mode of 1366x768 the height
    // of 1020 is cut to 768.
    video_info = {.width = std::min(width, mode.width), .height = std::min(height, mode.height), .recalc = true};
}
