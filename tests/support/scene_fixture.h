// The renderer by itself, with a level and entities that the test places and a clock that it turns.
#pragma once

#include "formats/alias_model.h"
#include "formats/map/map.h"
#include "support/core_fixture.h"
#include "support/game_session.h"
#include "world/scene.h"
#include "world/view.h"

// Palette indices. Each is the brightest of a ramp of sixteen shades.
enum Ink : uint8_t {
    INK_WHITE = 15,
    INK_SHIRT = 31, // yellow, until a player's colours replace it
    INK_RED = 47,
    INK_GREEN = 63,
    INK_BLUE = 79,
    INK_GLOWING = 239, // magenta, whatever the light
};

// A process makes one, which can show any number of levels.
class SceneFixture : public CoreFixture {
public:
    static constexpr int WIDTH = 640, HEIGHT = 480;
    static constexpr Vec3 EYE{0, 0, 64};

    // Without a window everything runs but GL, whose calls do nothing.
    enum class Window { None, Open };
    explicit SceneFixture(Window window, std::vector<std::string> args = {});
    ~SceneFixture();

    // An unlit room of the texture "wall", 512 units square and 128 high, whose floor is at height 0 around the origin.
    // The textures "wall", "red", "green" and "blue" are of one colour each.
    static formats::Map Room();
    static void AddTexture(formats::Map& map, std::string_view name, Ink ink);

    // An upright square of one colour, 32 units across, that faces along -x. It has a frame for each sideways shift.
    static formats::Mdl Placard(Ink ink, std::vector<float> shifts = {0});

    // Starts the map as a new level, seen from EYE along x.
    void Show(const formats::Map& map);

    // The next network entity after the player, showing a file or a submodel.
    ClientEntity& AddEntity(std::string_view model, Vec3 origin);
    ClientEntity& AddEntity(std::string_view model, ByteSpan file, Vec3 origin);

    // Turns the real clock and the client's.
    void Wait(double seconds);

    void Draw();

    // Draws, and reads the picture back. Throws when GL reports an error.
    formats::RgbaImage Photograph();

    // The colour at which a point of the level shows, in a new picture.
    formats::Rgba ColorAt(Vec3 point);

private:
    std::optional<VirtualDisplay> display;
    size_t level_mark = 0;
};
