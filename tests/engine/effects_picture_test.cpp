// Effects as the real executable draws them, from hand-made demos in a dark room.
#include "formats/map/map.h"
#include "support/client_fixture.h"
#include "support/game_session.h"

#include <gtest/gtest.h>

using formats::ByteWriter;

namespace {

// The view is from the origin along x; at this distance a unit is four pixels.
constexpr float AHEAD = 80;

PixelArea Around(float y, float z, int pixels = 4) {
    return {320 - static_cast<int>(4 * y) - pixels / 2, 240 - static_cast<int>(4 * z) - pixels / 2, pixels, pixels};
}

ByteWriter Event(TempEntityType type, std::initializer_list<Vec3> points) {
    ByteWriter message;
    message.U8(svc_temp_entity).U8(type);
    for (const Vec3 point : points)
        message.I16(static_cast<int>(8 * point.x))
            .I16(static_cast<int>(8 * point.y))
            .I16(static_cast<int>(8 * point.z));
    return message;
}

// A resting particle of size 12, whose texture is the plain colour.
Bytes Square(Vec3 origin, Vec3 color) {
    return Event(TE_CUSTOMFX, {origin, color, {}}).U8(1).U8(0).U8(0).U8(12).U8(255).U8(0).bytes;
}

// The events come with the level, so that its first picture shows them, and the recurring one ten times a second for
// two minutes. A slab hides the floor.
SessionOptions Showing(const std::vector<Bytes>& events, const Bytes& recurring = {}) {
    formats::Map map;
    map.AddRoom({-64, -128, -128}, {192, 128, 128});
    map.AddBox({60, -64, -64}, {64, 64, -20});
    map.lights.push_back({.origin = {}, .brightness = 1});

    ByteWriter start = ClientFixture::SignOn();
    for (const Bytes& event : events)
        start.Append(event);
    std::vector<Bytes> frames{start.bytes};
    for (int tenths = 11; tenths < 1200; tenths++) {
        ByteWriter frame;
        frame.U8(svc_time).F32(static_cast<float>(tenths) / 10).U8(UPDATE_MARKER).U8(1);
        frames.push_back(frame.Append(recurring).bytes);
    }
    SessionOptions options;
    options.files = {{"maps/room.bsp", formats::BuildMap(map).bsp}, {"show.dem", ClientFixture::Demo(frames)}};
    return options;
}

TEST(EffectPictures, ParticlesAddUpFaceTheViewAndHideBehindWalls) {
    GameSession game(Showing({Square({AHEAD, 30, 0}, {255, 0, 0}), Square({AHEAD, 21, 0}, {0, 255, 0}),
                              Square({AHEAD, 0, -40}, {0, 0, 255})}));
    game.EnterLevel("viewsize 120; crosshair 0; playdemo show");
    const Screenshot shot = game.Capture();
    const auto shows = [&](float y, float z, Vec3 color) { return Length(shot.Average(Around(y, z)) - color) < 12; };
    EXPECT_TRUE(shows(37, 7, {200, 0, 0}));
    EXPECT_TRUE(shows(25, -7, {200, 200, 0}));
    EXPECT_TRUE(shows(14, 0, {0, 200, 0}));
    EXPECT_TRUE(shows(41, 0, {}));
    EXPECT_TRUE(shows(25, 11, {}));
    EXPECT_TRUE(shows(0, -40, {}));
    EXPECT_LT(Length(game.Capture("gl_particles 0").Average(Around(25, 0))), 12);
}

TEST(EffectPictures, TeleportBurstIsAWhiteCloudOfTheBuiltInPictures) {
    GameSession game(Showing({}, Event(TE_TELEPORTBURST, {{AHEAD, 30, 0}}).bytes));
    game.EnterLevel("viewsize 120; crosshair 0; extra_fx 0; playdemo show");
    const Screenshot shot = game.Capture("wait; wait; wait; wait; wait; wait; wait; wait; wait; wait");
    const Vec3 cloud = shot.Average(Around(30, 5, 40)), beside = shot.Average(Around(-60, 5, 40));
    EXPECT_GT(std::min({cloud.x, cloud.y, cloud.z}), 200);
    EXPECT_LT(beside.x, 130); // at most the flare, in the frame of a burst
}

} // namespace
