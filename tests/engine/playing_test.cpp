// The real executable in its window: keys, mouse, console, screenshots, demos and joining a server.
#include "support/game_session.h"

#include <gmock/gmock.h>

#include <sstream>

#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// All tests but the last drive the game through a GameSession, which feeds it keys, mouse moves
// and console lines and gives back its log, its files and pictures of its window. WhereIs turns
// the printed position into numbers, so that walking, demos and saved games can be checked by
// distance. Where the player walks, `host_framerate` fixes the length of a frame, which makes a
// count of waits a span of game time.
struct Place {
    Vec3 origin, angles;
};

Place WhereIs(GameSession& game) {
    const std::string output = game.Run("viewpos");
    // "Viewpos: (" has 10 characters, so reading starts at the first number. From "Viewpos: (480
    // -352 88) 0 90 0" come the origin, the closing bracket, a pitch of 0 and a yaw of 90; the
    // roll is left unread.
    std::istringstream words(output.substr(output.find("Viewpos: (") + 10));
    Place place;
    char bracket = 0;
    words >> place.origin.x >> place.origin.y >> place.origin.z >> bracket >> place.angles.x >> place.angles.y;
    return place;
}

TEST(Playing, KeysAndMouseMoveThePlayer) {
    GameSession game;
    game.StartMap("start");
    game.Run("host_framerate 0.02; m_filter 0");
    const Place start = WhereIs(game);
    game.KeyDown("w");
    // Eight frames of 0.02 s are 0.16 s of walking, however fast the machine is.
    game.Run("wait; wait; wait; wait; wait; wait; wait; wait");
    game.KeyUp("w");
    const Vec3 walked = WhereIs(game).origin - start.origin;
    const float yaw = start.angles[YAW] * 3.14159f / 180;
    // The product with the unit vector of the starting yaw is the distance walked straight ahead;
    // a slide to the side adds nothing.
    EXPECT_GT(Dot(walked, {std::cos(yaw), std::sin(yaw), 0}), 16);

    game.MoveMouse(150, 100);
    const Vec3 turned = WhereIs(game).angles - start.angles;
    // A turn from 0 to 350 degrees counts as -10 this way. At 0.066 degrees a pixel, 150 pixels
    // make 9.9 and the 100 below make 6.6.
    EXPECT_NEAR(std::remainder(turned[YAW], 360), -10, 1);
    EXPECT_NEAR(turned[PITCH], 6.6, 1);

    game.Run("bind MOUSE2 \"echo right button\"; bind MWHEELDOWN \"echo wheel toward\"");
    game.Click(3);
    game.Click(5);
    EXPECT_TRUE(game.WaitFor("right button") && game.WaitFor("wheel toward"));
    game.Press("t");
    // The game gets to handle the "t" before the text is typed, or the letters might still act as
    // game keys.
    game.Run("");
    game.Type("Hello there!");
    game.Press("Return");
    EXPECT_TRUE(game.WaitFor("player: Hello there!"));

    EXPECT_THAT(game.Log(), Not(HasSubstr("GL error")));
    EXPECT_EQ(game.Stop(), 0);
    // Read after the stop, as the settings are written on the way out.
    EXPECT_THAT(ReadFile(game.Path("config.cfg")), HasSubstr("bind \"MOUSE2\" \"echo right button\"\n"));
}

TEST(Playing, TheConsoleShowsTypedTextInItsColours) {
    GameSession game;
    game.Type("echo typed_WORD");
    game.Press("Return");
    // The line break tells the echoed word from the command line it was typed in.
    EXPECT_TRUE(game.WaitFor("\ntyped_WORD"));

    // Counts pixels in which one channel stands out. Red of (200, 30, 30) counts, as its sum of
    // 260 is below 1.4 * 200 = 280; white of (200, 200, 200) sums to 600 and does not.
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
}

TEST(Playing, BothKindsOfScreenshotShowTheSameAtAnOddSize) {
    // A row of 333 pixels has 999 bytes, no multiple of four, so padded rows would show up in the
    // size and in the comparison.
    GameSession game({.width = 333, .height = 251});
    game.StartMap("start");
    EXPECT_THAT(game.Run("screenshot; screenshot; screenshot_png"),
                AllOf(HasSubstr("Wrote brisomel_001.tga"), HasSubstr("Wrote brisomel_000.png")));
    const std::string tga_file = ReadFile(game.Path("shots/brisomel_001.tga"));
    EXPECT_EQ(tga_file.size(), 18 + 333 * 251 * 3);
    const Screenshot tga = Screenshot::Decode("a.tga", tga_file);
    const Screenshot png = Screenshot::Decode("a.png", ReadFile(game.Path("shots/brisomel_000.png")));
    // Two black pictures would be equal as well, so this one must show something.
    EXPECT_GT(Length(tga.Average({0, 0, 333, 251})), 10);
    EXPECT_EQ(tga.CountDifferences(png, {0, 0, 333, 251}), 0);
}

TEST(Playing, AScreenshotThatCannotBeWrittenIsReported) {
    // An empty file takes the name of the screenshot directory, so nothing can be created inside
    // it.
    GameSession game({.files = {{"shots", {}}}});
    EXPECT_THAT(game.Run("screenshot_png"), AllOf(HasSubstr("Couldn't create a PNG file"), Not(HasSubstr("Wrote"))));
}

TEST(Playing, TheCrosshairFollowsItsScript) {
    const std::string script = "1 { SET xsize 64 set ysize 64 set green 1 set alpha 1 } x { set red 1 }";
    GameSession game({.files = {{"scripts/crosshair.txt", Bytes(script.begin(), script.end())}}});
    game.StartMap("start");
    // A picture 64 pixels wide and high that starts at (304, 232) has its middle four pixels from
    // (335, 263).
    const PixelArea middle_of_plus{320 - 16 + 31, 240 - 8 + 31, 2, 2};
    const Vec3 color = game.Capture("crosshair 2").Average(middle_of_plus);
    EXPECT_GT(color.y, 200);
    EXPECT_LT(color.x, 60);
    EXPECT_LT(game.Capture("crosshair 11").Average(middle_of_plus).y, 200);
    EXPECT_THAT(game.Run("crosshair"), HasSubstr("\"0.0"));
}

TEST(Playing, DemosAndSavedGamesBringThePlayerBack) {
    GameSession game;
    game.EnterLevel("record walk start");
    game.Run("host_framerate 0.05; +back; wait; wait; wait; wait; -back");
    // Fifteen more frames let the player come to rest before the position is taken.
    for (int pause = 0; pause < 5; pause++)
        game.Run("wait; wait; wait");
    const Vec3 end = WhereIs(game).origin;
    EXPECT_THAT(game.Run("save here; disconnect"), HasSubstr("Completed demo"));

    game.Run("timedemo walk");
    ASSERT_TRUE(game.WaitFor(" fps\n"));
    EXPECT_LT(Length(WhereIs(game).origin - end), 2);

    // Another level comes first, so that only the load can bring the player back to that spot.
    game.StartMap("arena");
    game.EnterLevel("load here");
    EXPECT_LT(Length(WhereIs(game).origin - end), 2);
    EXPECT_THAT(game.Log(), AllOf(Not(HasSubstr("Host_Error")), Not(HasSubstr("GL error"))));
}

TEST(Playing, ASecondProcessJoinsAndFollowsALevelChange) {
    // The process number spreads tests that run side by side over the ports 20000 to 29999.
    const std::string port = std::to_string(20000 + getpid() % 10000);
    ChildProcess server(
        EngineCommand(BuildPath("game"), {"-dedicated", "-ip", "127.0.0.1", "-port", port, "+map", "start"}));
    ASSERT_TRUE(server.WaitFor("Initialized====="));
    // The `connect` below names no port, so the game has to be started with the server's.
    GameSession game({.switches = {"-port", port}});
    game.EnterLevel("connect 127.0.0.1");
    server.Send("changelevel arena\n");
    ASSERT_TRUE(game.WaitFor("CL_SignonReply: 4"));
    EXPECT_THAT(game.Run("mapname"), HasSubstr("\"arena\""));
    server.Send("quit\n");
    EXPECT_TRUE(game.WaitFor("Server disconnected"));
}

TEST(Playing, WithoutADisplayItPointsToTheDedicatedServer) {
    // An empty runtime directory holds no display socket that could be found without the
    // variables.
    const TempDir no_sockets;
    ChildProcess engine(EngineCommand(BuildPath("game"), {"-nolan"}),
                        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + no_sockets.Path()});
    EXPECT_EQ(engine.WaitForExit(), 1);
    EXPECT_THAT(engine.Output(), HasSubstr("-dedicated"));
}

} // namespace
