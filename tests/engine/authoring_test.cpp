// The example scripts of docs/authoring.md, as they stand there, in the real executable.
#include "formats/alias_model.h"
#include "formats/map/map.h"
#include "support/game_session.h"

#include <gmock/gmock.h>
#include <sstream>

using formats::Rgba;
using testing::HasSubstr;

namespace {

constexpr Rgba RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, BLACK{0, 0, 0}, WHITE{255, 255, 255};
constexpr uint8_t SKIN_COLOR = 15;

// The indented lines of the section that is headed with the script's path.
Bytes Example(const std::string& path) {
    // A section runs from its heading to the next line that starts with a hash sign. For the last
    // section the search finds nothing, and substr then stops at the end of the text. If the
    // heading itself is missing, substr throws and the test fails.
    const std::string guide = ReadFile(AUTHORING_GUIDE);
    const size_t start = guide.find("### `" + path + "`");
    std::istringstream section(guide.substr(start, guide.find("\n#", start) - start));
    std::string script;
    for (std::string line; std::getline(section, line);)
        if (line.starts_with("    "))
            script += line + '\n';
    return Bytes(script.begin(), script.end());
}

Bytes Halves(Rgba left, Rgba right) {
    formats::RgbaImage image(16, 16, left);
    // The image starts out in the left colour, and columns 8 to 15 of each row are then painted
    // over.
    for (int y = 0; y < 16; y++)
        std::fill_n(&image.At(8, y), 8, right);
    return formats::WritePng(image);
}

Bytes Plain(Rgba color) {
    return Halves(color, color);
}

// An upright triangle that shows from both sides.
Bytes Pennant() {
    formats::IndexedImage skin(8, 8, SKIN_COLOR);
    skin.At(0, 0) = 0; // no background
    // The second triangle has the same corners in reverse order, which gives it the opposite
    // facing. All skin points lie at (4, 4), away from the one pixel that differs.
    return formats::WriteMdl({.skins = {{{skin}}},
                              .skin_points = {{4, 4}, {4, 4}, {4, 4}},
                              .triangles = {{{0, 1, 2}}, {{2, 1, 0}}},
                              .frames = {{{{"still", {{{0, -6, 0}}, {{0, 0, 16}}, {{0, 6, 0}}}}}}}});
}

// The belt hangs on the left and the panel on the right, over stones of lawn.
Bytes WorkshopMap() {
    formats::Map map;
    map.AddRoom({-64, -128, 0}, {192, 128, 128});
    map.AddBox({128, 32, 32}, {136, 96, 96}, {"belt", 4});
    map.AddBox({128, -96, 32}, {136, -32, 96}, "panel");
    // The stones step by (11, 14), so the last one starts at (119, 54), still inside the room.
    for (int i = 0; i < 6; i++)
        map.AddBox({64, -16, 0}, {72, -8, 2}, "lawn").Move(Vec3{11, 14, 0} * static_cast<float>(i));
    map.AddEntity("info_player_start", {0, 0, 24});
    // The candle stands behind the player's start. It only has to be loaded, since the test looks
    // for it in the log and not in a picture.
    map.AddEntity("misc_model", {-32, 0, 96}).Set("model", "progs/candle2.mdl");
    map.daylight.ambient = Splat(128);
    return formats::BuildMap(map).bsp;
}

SessionOptions Workshop() {
    SessionOptions options;
    options.packed_files = {
        {"maps/workshop.bsp", WorkshopMap()},
        {"textures/wall.png", Plain(BLACK)},
        {"textures/belt.png", Halves(BLUE, WHITE)},
        {"textures/panel_a.png", Plain(RED)},
        {"textures/panel_b.png", Plain(GREEN)},
        {"textures/gfx/conback.png", Plain(BLUE)},
        {"gfx/haze.png", Plain(RED)},
        {"gfx/ring.png", Plain(WHITE)},
        {"progs/grx_tuft.mdl", Pennant()},
        {"progs/candle2.mdl", Pennant()},
    };
    // The scripts come straight from the guide, so an edit to its examples changes what this test
    // runs.
    for (const char* path : {"scripts/textures.txt", "scripts/models.txt", "scripts/crosshair.txt"})
        options.packed_files[path] = Example(path);
    return options;
}

bool Shows(const Screenshot& shot, PixelArea area, Vec3 color) {
    // The distance is measured across all three channels. Plain red, for example, is about 180
    // away from the purple backdrop expected below and does not pass.
    return Length(shot.Average(area) - color) < 64;
}

TEST(Authoring, TheExampleScriptsDoWhatTheGuideSays) {
    constexpr PixelArea BACKDROP{600, 8}, CROSSHAIR{304, 232, 32, 32}, BELT{160, 190}, PANEL{480, 190},
        ABOVE_LAWN{150, 310, 200, 36};

    GameSession game(Workshop());
    // Half of the blue console picture and half of the red haze make (128, 0, 128). Either picture
    // alone would fail.
    EXPECT_TRUE(Shows(game.Capture("clear"), BACKDROP, {128, 0, 128}));

    game.StartMap("workshop");
    EXPECT_THAT(game.Log(), HasSubstr("Finishing mscript for progs/candle2.mdl"));
    // This picture is the reference for the grass: the next capture changes only r_autograss. The
    // ring image is white, so the orange of the crosshair must come from the script.
    const Screenshot bare = game.Capture("viewsize 120; r_drawviewmodel 0; r_autograss 0; crosshair 3");
    EXPECT_TRUE(Shows(bare, CROSSHAIR, {255, 128, 0}));
    EXPECT_GT(game.Capture("r_autograss 1").CountDifferences(bare, ABOVE_LAWN), 100);

    // The moving textures must show each of their colours sooner or later.
    std::vector<std::pair<PixelArea, Vec3>> unseen = {
        {BELT, {0, 0, 255}}, {BELT, Splat(255)}, {PANEL, {255, 0, 0}}, {PANEL, {0, 255, 0}}};
    // The phase of the moving textures at a given shot is not known, so each shot strikes off the
    // colours it happens to show. The loop ends early once none is left.
    for (int look = 0; look < 100 && !unseen.empty(); look++) {
        const Screenshot shot = game.Capture();
        std::erase_if(unseen, [&](const auto& sight) { return Shows(shot, sight.first, sight.second); });
    }
    EXPECT_TRUE(unseen.empty());
}

} // namespace
