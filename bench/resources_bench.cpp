// Loading a large map, and building a large model's command lists.
#include "core/memory/hunk.h"
#include "formats/map/map.h"
#include "resources/loaders/alias_mesh.h"
#include "support/core_fixture.h"

#include <benchmark/benchmark.h>

namespace {

// A lit hall of floating cubes, with about that many faces.
Bytes HallOfCubes(int64_t faces) {
    // Cubes stand 64 units apart, 40 to a row, so the hall is 2560 units wide. Its length of 6400
    // has room for 100 rows, or 4000 cubes; a larger number of faces needs a longer hall.
    constexpr int ROW = 40;
    formats::Map map;
    map.visibility = false;
    map.daylight.ambient = Splat(100);
    map.AddRoom({-64, -64, 0}, {ROW * 64, 6400, 128});
    // Six faces to a cube, rounded down: 2500 faces give 416 cubes with 2496 faces, besides those
    // of the hall.
    for (int cube = 0; cube < faces / 6; cube++) {
        const Vec3 corner = Vec3{static_cast<float>(cube % ROW), static_cast<float>(cube / ROW), 1} * 64;
        map.AddBox(corner, corner + Splat(32)).As(formats::BrushRole::Ornament);
    }
    return formats::BuildMap(map).bsp;
}

void LoadMap(benchmark::State& state) {
    const CoreFixture core;
    core.AddFile("maps/hall.bsp", HallOfCubes(state.range(0)));
    for (auto _ : state) {
        const HunkScope level;
        state.counters["faces"] =
            static_cast<double>(Mod_LoadByName("maps/hall.bsp", Need::Required)->brush.surfaces.size());
        // Without this the next turn could find the map already loaded and would time little more
        // than a look-up.
        Mod_MarkAllForReload();
    }
}
BENCHMARK(LoadMap)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BuildAliasCommands(benchmark::State& state) {
    constexpr int COLUMNS = 80, ROWS = 50, STRIDE = COLUMNS + 1;
    std::vector<MdlTriangleRecord> triangles;
    for (int cell = 0; cell < COLUMNS * ROWS; cell++) {
        // A row of 80 cells has 81 points, so the corner's index skips one point more with each
        // row: cell 79 starts at point 79, but cell 80 at point 81.
        const int corner = cell / COLUMNS * STRIDE + cell % COLUMNS;
        triangles.push_back({1, {corner, corner + STRIDE, corner + 1}});
        triangles.push_back({1, {corner + 1, corner + STRIDE, corner + STRIDE + 1}});
    }
    // The 81 by 51 points are all alike. The triangles refer to them by index, and the highest,
    // 4130, is the last one here.
    const std::vector<MdlSkinPoint> points(STRIDE * (ROWS + 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(Mod_BuildAliasCommands(triangles, points, 256, 256));
    state.counters["triangles"] = static_cast<double>(triangles.size());
}
BENCHMARK(BuildAliasCommands)->Unit(benchmark::kMillisecond);

} // namespace
