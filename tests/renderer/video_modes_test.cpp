// The choice of the video mode and the console's size.
#include "core/args.h"
#include "core/error.h"
#include "core/text.h"
#include "renderer/video_modes.h"
#include "support/core_fixture.h"
#include "world/view.h"

#include <gtest/gtest.h>

namespace {

// Checks which video mode start-up settles on, how large the console then is, and where a window
// goes. Choose carries the first test: it installs the switches, picks from the modes below with
// 1920x1080x32 as the current one, sizes the console and returns all of it as one string, or the
// fatal error's text instead. The switches go in first because VID_ChooseMode is handed only the
// modes.
constexpr DisplayMode DISPLAY_MODES[] = {{640, 480, 8},  {640, 480, 32}, {640, 480, 32},  {640, 480, 16},
                                         {800, 600, 16}, {800, 500, 16}, {2560, 1024, 32}};

// The mode and the console's size, or the fatal error.
std::string Choose(const std::vector<std::string>& switches) {
    COM_SetupArgs(switches);
    try {
        const VideoMode mode = VID_ChooseMode(DISPLAY_MODES, {1920, 1080, 32}).Current();
        VID_ChooseConsoleSize(mode);
        return mode.Description() + Com_Format(" %d %d", video_info.width, video_info.height);
    } catch (const FatalError& error) {
        return error.what();
    }
}

TEST(VideoModes, FollowTheCommandLineAndThenTheStartUpFile) {
    const CoreFixture core;
    // The last two numbers are the console's: a width of 1280 gives 1280 * 3 / 4 = 960 lines even
    // in a mode 1024 high, and 645 drops to 640, a multiple of 8.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "640x480x16 640 480"},
        {{"-width", "800", "-height", "500"}, "800x500x16 800 500"},
        {{"-width", "800", "-bpp", "32"}, "Specified video mode not available"},
        {{"-width", "1280"}, "1280x1024x32 1280 960"},
        {{"-width", "1280", "-noadjustaspect"}, "Specified video mode not available"},
        {{"-width", "720", "-height", "400", "-bpp", "32", "-force"}, "720x400x32 720 400"},
        {{"-mode", "2"}, "640x480x16 640 480"},
        {{"-mode", "6"}, "Bad video mode\n"},
        {{"-current", "-conwidth", "645"}, "1920x1080x32 640 480"},
        {{"-window", "-width", "400", "-conwidth", "8"}, "400x300 320 240"},
    };
    for (const auto& [switches, expected] : cases)
        EXPECT_EQ(Choose(switches), expected);

    core.AddFile("scripts/startup.txt", "800\n0\n// a comment");
    // A second number of 0 gives a description without a depth, as -window does.
    EXPECT_EQ(Choose({}), "800x600 800 600");
    core.AddFile("scripts/startup.txt", "640\n32\n");
    EXPECT_EQ(Choose({}), "640x480x32 640 480");
}

TEST(VideoModes, TheWindowOpensInTheMiddleOrOnTheLeftOfTwoScreens) {
    EXPECT_EQ(VID_CenterWindow({640, 480}, {1024, 768}), (WindowRect{192, 144, 640, 480}));
    // Plain centring would put the left edge at (2560 - 640) / 2 = 960; the very wide screen gets
    // half of that.
    EXPECT_EQ(VID_CenterWindow({640, 480}, {2560, 1024}), (WindowRect{480, 272, 640, 480}));
    // (1024 - 1280) / 2 is negative, so the edge is held at 0.
    EXPECT_EQ(VID_CenterWindow({1280, 960}, {1024, 768}), (WindowRect{0, 0, 1280, 960}));
}

} // namespace
