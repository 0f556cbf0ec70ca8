// The 3D view by itself: what many surfaces cost on software GL, and what many models cost the engine's own code.
#include "allocations.h"
#include "platform/batch.h"
#include "platform/clock.h"
#include "renderer/level/layers.h"
#include "renderer/scene.h"
#include "support/scene_fixture.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace {

// Measures the 3D view in two ways. With a window, it compares the frame rate of a bare room with
// that of the same room behind a wall of tiles, and waits for GL to finish each frame. Without
// one, it draws a hundred animated models and counts the allocations and draw calls made along the
// way. Both start from the same lit room, and both draw once before they begin to measure, so that
// one-time work stays out of the figures.
constexpr double FRAME_SECONDS = 1.0 / 72;

formats::Map LitRoom() {
    formats::Map map = SceneFixture::Room();
    // The fixture's own brushes go, so that the room added next is all there is to draw.
    map.brushes.clear();
    map.AddRoom({-256, -256, 0}, {256, 256, 128}, {"wall", 8}); // so coarse a texture leaves each wall in one piece
    map.daylight.ambient = Splat(64);
    return map;
}

// The far wall is covered in tiles, none of which has the texture of its neighbours.
formats::Map TiledRoom() {
    // 64 by 16 tiles of 8 units cover 512 by 128 units, which is exactly the wall at x = 256: the
    // last tile ends at y = 256 and z = 128. Other sizes would need other counts.
    constexpr int COLUMNS = 64, ROWS = 16;
    constexpr float SIZE = 8;
    constexpr const char* TEXTURES[] = {"red", "green", "blue"};
    formats::Map map = LitRoom();
    map.visibility = false;
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            const Vec3 corner{256 - SIZE, column * SIZE - 256, row * SIZE};
            // A step to the next column or row raises the sum by one and so moves on to another of
            // the three textures.
            map.AddBox(corner, corner + Splat(SIZE), TEXTURES[(column + row) % std::size(TEXTURES)]);
        }
    }
    return map;
}

double FramesPerSecond(SceneFixture& scene, const formats::Map& map) {
    constexpr int FRAMES = 300;
    scene.Show(map);
    scene.Photograph(); // the driver compiles what it needs
    const double start = Sys_Seconds();
    for (int frame = 0; frame < FRAMES; frame++) {
        scene.Draw();
        Batch_Flush();
        // GL may still be working when the calls return. Waiting here charges each frame's drawing
        // to the time measured.
        glFinish();
    }
    return FRAMES / (Sys_Seconds() - start);
}

void ThousandSurfacesAgainstSix(benchmark::State& state) {
    SceneFixture scene(SceneFixture::Window::Open);
    scene.AddFile("textures/geodetail.tga", formats::WriteTga(formats::RgbaImage(64, 64, {128, 128, 128})));
    R_LoadLayerTextures();
    for ([[maybe_unused]] auto turn : state) {
        const double few = state.counters["few_fps"] = FramesPerSecond(scene, LitRoom());
        // The count is read right after its own run, because the run with the tiles overwrites it.
        state.counters["few_surfaces"] = stat_world_polys;
        const double many = state.counters["many_fps"] = FramesPerSecond(scene, TiledRoom());
        state.counters["many_surfaces"] = stat_world_polys;
        // The share of the frame rate that is left with many surfaces: 60 frames a second against
        // 120 gives 0.5.
        state.counters["ratio"] = many / few;
    }
}
BENCHMARK(ThousandSurfacesAgainstSix)->Iterations(1)->Unit(benchmark::kMillisecond);

// An upright sheet of 500 triangles, which waves.
formats::Mdl Flag() {
    constexpr int COLUMNS = 26, ROWS = 11, FRAMES = 4;
    formats::Mdl model;
    model.skins = {{{formats::IndexedImage(32, 16, INK_RED)}}};
    for (int point = 0; point < COLUMNS * ROWS; point++) {
        model.skin_points.push_back({point % COLUMNS, point / COLUMNS});
        // Each point with a neighbour to the left and a row before it closes one cell of two
        // triangles. Point 27 gives 27, 26, 1 and 26, 0, 1. That makes 25 by 10 cells, hence the
        // 500 triangles.
        if (point % COLUMNS > 0 && point >= COLUMNS) {
            model.triangles.push_back({{point, point - 1, point - COLUMNS}});
            model.triangles.push_back({{point - 1, point - COLUMNS - 1, point - COLUMNS}});
        }
    }
    for (int frame = 0; frame < FRAMES; frame++) {
        formats::Pose pose;
        for (const formats::SkinPoint point : model.skin_points) {
            const auto along = static_cast<float>(point.s);
            // Each pose moves the sine on by one radian, so no two of the four are alike.
            pose.vertices.push_back({{std::sin(along + frame), along, static_cast<float>(point.t)}});
        }
        model.frames.push_back({{pose}});
    }
    return model;
}

// There is no GL context, so only the engine's own code counts.
void HundredModelsWithShadows(benchmark::State& state) {
    constexpr int RANKS = 10, FILES = 10, DRAWS_A_POSE = 7;
    SceneFixture scene(SceneFixture::Window::None);
    scene.Show(LitRoom());
    scene.Run("r_shadows 1");
    const formats::Mdl flag = Flag();
    scene.AddFile("progs/flag.mdl", WriteMdl(flag));
    std::vector<ClientEntity*> entities;
    // The models stand 10 units apart in depth, from x = 140 to 230, and 20 apart sideways, from y
    // = -100 to 80, which is inside the room.
    for (int rank = 0; rank < RANKS; rank++)
        for (int file = 0; file < FILES; file++)
            entities.push_back(&scene.AddEntity("progs/flag.mdl", {140.0f + rank * 10, file * 20.0f - 100, 24}));
    scene.Draw();

    int frames = 0;
    const int64_t allocations = AllocationCount(), draw_calls = Batch_DrawCallCount();
    for ([[maybe_unused]] auto turn : state) {
        // Integer division holds a pose for seven draws: frames 0 to 6 show pose 0, frame 7 shows
        // pose 1, and frame 28 starts again at pose 0.
        for (ClientEntity* entity : entities)
            entity->frame = frames / DRAWS_A_POSE % static_cast<int>(flag.frames.size());
        scene.Wait(FRAME_SECONDS);
        scene.Draw();
        frames++;
    }
    const auto allocated = static_cast<double>(AllocationCount() - allocations);
    // This is the total over all the iterations, while the draw calls below are an average for one
    // frame, rounded down.
    state.counters["allocations"] = allocated;
    state.counters["draw_calls"] = static_cast<double>((Batch_DrawCallCount() - draw_calls) / frames);
    state.counters["triangles"] = stat_entity_polys;
}
BENCHMARK(HundredModelsWithShadows)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace
