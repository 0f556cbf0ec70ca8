// What the real executable shows, as its screenshots tell: a lit room, the console, the loading screen and more.
#include "formats/image.h"
#include "formats/map/map.h"
#include "support/game_session.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

// Takes away what is drawn over or around the scene, so that the measured pixels belong to the
// room.
constexpr const char* BARE_VIEW = "viewsize 120; crosshair 0; r_drawviewmodel 0; gl_polyblend 0";

// The map "room": the player faces an orange wall, lit by a white lamp in front of its middle. Nothing in it moves.
SessionOptions WithRoom(SessionOptions options = {}) {
    // The options come in by value and are added to, so a test can pass its own switches, size or
    // files along with the room.
    formats::Map map;
    map.AddRoom({-64, -256, -24}, {128, 256, 160}, "plaster");
    map.AddEntity("info_player_start", {});
    // The wall that the player faces is at x 128, so the lamp hangs 32 units in front of it, and y
    // 0 is midway between -256 and 256.
    map.lights.push_back({.origin = {96, 0, 24}, .brightness = 150, .range = 160});
    options.files["maps/room.bsp"] = formats::BuildMap(map).bsp;
    // One plain colour with twice as much red as green and no blue, which the wall test looks for
    // in the lit picture.
    options.files["textures/plaster.tga"] = formats::WriteTga(formats::RgbaImage(16, 16, {200, 100, 0}));
    return options;
}

void EnterRoom(GameSession& game) {
    game.StartMap("room");
    game.Run(BARE_VIEW);
}

// With and without multitexture.
struct Screen : testing::TestWithParam<const char*> {};
// The value has to be some switch, so "-window" stands for the run that leaves multitexture on.
INSTANTIATE_TEST_SUITE_P(, Screen, testing::Values("-window", "-nomtex"));

TEST_P(Screen, AWallShowsItsColourInLightThatFallsOff) {
    GameSession game(WithRoom({.switches = {GetParam()}}));
    const bool multitexture = GetParam() != std::string("-nomtex");
    // Makes sure that the run really took the way of drawing it is meant to test.
    EXPECT_THAT(game.Log(), HasSubstr(multitexture ? "GL_ARB_multitexture enabled" : "Multitexture Disabled"));
    EnterRoom(game);

    const Screenshot shot = game.Capture();
    // The average of an 8 by 8 square around x at half the window's height, which evens out small
    // differences between pixels.
    const auto wall = [&](int x) { return shot.Average({x - 4, 236, 8, 8}); };
    EXPECT_GT(wall(320).x, 120);
    // Light may darken the wall but must keep its hue: with red at 160, green may be from 74 to
    // 86.
    EXPECT_NEAR(wall(320).y, wall(320).x / 2, 6);
    EXPECT_LT(wall(320).z, 6);
    // Compares 320 with 400, 400 with 480 and 480 with 560: going away from the lamp, red must
    // fall by more than 8 at each step.
    for (int x = 320; x < 560; x += 80)
        EXPECT_GT(wall(x).x, wall(x + 80).x + 8) << "at " << x;
    EXPECT_THAT(game.Log(), Not(HasSubstr("GL error")));
}

TEST_P(Screen, TheConsoleShowsTypedTextInItsColours) {
    GameSession game({.switches = {GetParam()}});
    game.Type("echo typed_WORD");
    game.Press("Return");
    EXPECT_TRUE(game.WaitFor("\ntyped_WORD"));

    // Counts the pixels of five 8 by 8 character cells in which one channel is above 100 and the
    // other two together come to less than 0.4 of it. (200, 50, 20) sums to 270, below 280, and
    // counts as red; (200, 60, 30) sums to 290 and does not.
    const auto most_in_row = [](const Screenshot& shot, int channel) {
        int count = 0;
        for (int y = 456; y < 464; y++) // the newest line
            for (int x = 8; x < 8 + 5 * 8; x++)
                count += shot.At(x, y)[channel] > 100 && Dot(shot.At(x, y), Splat(1)) < 1.4f * shot.At(x, y)[channel];
        return count;
    };
    const Screenshot red = game.Capture("echo \"&f9000 HHHHH\""), green = game.Capture("clear; echo \"&f0900 HHHHH\"");
    EXPECT_GT(most_in_row(red, 0), 40);
    EXPECT_EQ(most_in_row(red, 1), 0);
    EXPECT_GT(most_in_row(green, 1), 40);
    EXPECT_THAT(game.Log(), Not(HasSubstr("GL error")));
}

TEST(Screenshots, BothKindsShowWhatTheWindowDoesAtAnOddSize) {
    // A row of 333 pixels takes 999 bytes, which is no multiple of four, so rows padded to four
    // bytes would show up in the file's size or as a slanted picture.
    GameSession game(WithRoom({.width = 333, .height = 251}));
    EnterRoom(game);
    EXPECT_THAT(game.Run("pause; wait; wait; screenshot; screenshot; screenshot_png"),
                AllOf(HasSubstr("Wrote brisomel_001.tga"), HasSubstr("Wrote brisomel_000.png")));
    const std::string tga_file = ReadFile(game.Path("shots/brisomel_001.tga"));
    // The header of a TGA file is 18 bytes and the pixels take 250749, three bytes each with no
    // padding.
    EXPECT_EQ(tga_file.size(), 18 + 333 * 251 * 3);
    const Screenshot tga = Screenshot::Decode("a.tga", tga_file);
    const Screenshot png = Screenshot::Decode("a.png", ReadFile(game.Path("shots/brisomel_000.png")));
    // Two black pictures would also be equal, so the shot must first prove to show something.
    EXPECT_GT(Length(tga.Average({0, 0, 333, 251})), 10);
    EXPECT_EQ(tga.CountDifferences(png, {0, 0, 333, 251}), 0);
    // Leaves out the top 32 rows, which may differ between the shot and the later look at the
    // window; 32 + 219 is the full height of 251.
    const PixelArea below_the_lag_icon{0, 32, 333, 219};
    EXPECT_EQ(tga.CountDifferences(game.LookAtWindow(), below_the_lag_icon), 0);
}

// The picture cannot come from a frame that has been swapped away: no earlier one had the border.
TEST(Screenshots, ShowWhatTheCommandsBeforeThemDidAndNotThoseAfter) {
    GameSession game(WithRoom());
    EnterRoom(game);
    const PixelArea border{0, 0, 160, 120};
    const Screenshot bordered = game.Capture("viewsize 50");
    // Proves that the border changes this corner. Without it, the comparison with no differences
    // below would say nothing.
    EXPECT_GT(game.Capture("viewsize 120").CountDifferences(bordered, border), 1000);

    // All three commands come in one line, so the picture must be taken between the two sizes and
    // not when the line is done.
    game.Run("viewsize 50; screenshot; viewsize 120");
    const Screenshot shot = Screenshot::Decode("a.tga", ReadFile(game.Path("shots/brisomel_000.tga")));
    EXPECT_EQ(shot.CountDifferences(bordered, border), 0);
}

TEST(Screenshots, OneThatCannotBeWrittenIsReported) {
    // A plain file takes the name of the folder for screenshots, so no picture can be created in
    // it.
    GameSession game({.files = {{"shots", {}}}});
    EXPECT_THAT(game.Run("screenshot_png"), AllOf(HasSubstr("Couldn't create a PNG file"), Not(HasSubstr("Wrote"))));
}

TEST(LoadingScreen, ShowsTheLevelsPictureAndHoldsItUntilTheConsoleIsOpened) {
    const Bytes green = formats::WriteTga(formats::RgbaImage(8, 8, {0, 255, 0}));
    GameSession game(WithRoom({.files = {{"gfx/mapshots/room.tga", green}}}));
    EnterRoom(game);
    // Nothing answers the request, so the level never comes back.
    game.Run("mapshots 1; reconnect; screenshot");
    // The bottom 64 rows must be the pure green of the level's picture.
    EXPECT_EQ(game.LookAtWindow().Average({0, 416, 640, 64}), (Vec3{0, 255, 0}));
    // The screenshot asked for along with the reconnect is held back as long as the loading screen
    // stands. Opening the console releases it, and its message comes then.
    EXPECT_THAT(game.Log(), Not(HasSubstr("Wrote")));
    EXPECT_THAT(game.Run("toggleconsole"), HasSubstr("Wrote"));
}

TEST(Crosshair, FollowsItsScript) {
    const std::string script = "1 { SET xsize 64 set ysize 64 } { set green 1 set alpha 1 } x { set red 1 }";
    GameSession game(WithRoom({.packed_files = {{"scripts/crosshair.txt", Bytes(script.begin(), script.end())}}}));
    EnterRoom(game);
    // The plus is 64 by 64 with its corner at (304, 232). Adding 31 gives (335, 263), and two
    // pixels each way from there are the very middle of it.
    const PixelArea middle_of_plus{320 - 16 + 31, 240 - 8 + 31, 2, 2};
    const Vec3 color = game.Capture("crosshair 2").Average(middle_of_plus);
    EXPECT_GT(color.y, 200);
    EXPECT_LT(color.x, 60);
    // The other crosshair must not put green on the same spot, so the colour above came from the
    // script's entry for the chosen one.
    EXPECT_LT(game.Capture("crosshair 11").Average(middle_of_plus).y, 200);
    EXPECT_THAT(game.Run("crosshair"), HasSubstr("\"0.0"));
}

} // namespace
