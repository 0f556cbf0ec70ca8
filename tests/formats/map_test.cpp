// The map builder: its bytes, and its maps as the engine loads, traces and lights them.
#include "formats/map/map.h"

#include "formats/byte_writer.h"
#include "resources/model.h"
#include "support/core_fixture.h"
#include "world/trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace {

using formats::BoxBrush;
using formats::BrushRole;
using formats::BuildMap;
using formats::ByteWriter;
using formats::Fill;
using formats::Map;

// The directory follows the four-byte version, with eight bytes to a lump: its offset, then its
// length. Lump 2 thus has them at bytes 20 and 24. Three bytes of each number are read, which is
// enough below 16 MiB.
Bytes LumpOf(const Bytes& file, size_t lump) {
    const auto word = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16; };
    const auto start = file.begin() + word(4 + 8 * lump);
    return {start, start + word(8 + 8 * lump)};
}

TEST(MapBytes, ACubeOfAirIsLaidOutAsByHand) {
    Map map;
    map.version = 30;
    map.embed_textures = false;
    map.AddRoom({0, 0, 0}, {128, 128, 128});
    // The second Set of the same key must replace the first, and the tiny coordinate must be
    // written without an exponent.
    map.AddEntity("spot", {0.5f, -8, 0.00001f}).Set("angle", 45).Set("angle", 90);
    const Bytes file = BuildMap(map).bsp;

    // The first lump starts right after the directory of 15 lumps: 4 + 15 * 8 = 124.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{30, 0, 0, 0, 124, 0, 0, 0}));
    EXPECT_EQ(LumpOf(file, 0), ByteWriter()
                                   .Text("{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"spot\"\n")
                                   .String("\"angle\" \"90\"\n\"origin\" \"0.5 -8 0.00001\"\n}\n")
                                   .bytes);
    EXPECT_EQ(LumpOf(file, 2), ByteWriter().I32(1).I32(8).Name("wall", 16).I32(16).I32(16).Zeros(16).bytes);
    // One leaf can be seen from, so its row is one byte, with bit 0 set because the leaf sees
    // itself.
    EXPECT_EQ(LumpOf(file, 4), Bytes{1});

    ByteWriter leaves;
    // Leaf 0 is the solid one and has no visibility row, hence the offset of -1. The air is leaf
    // 1, with its row at 0 and its six faces.
    leaves.I32(-2).I32(-1).Zeros(20);
    leaves.I32(-1).I32(0).I16(0).I16(0).I16(0).I16(128).I16(128).I16(128).I16(0).I16(6).Zeros(4);
    EXPECT_EQ(LumpOf(file, 10), leaves.bytes);

    ByteWriter model;
    // The four roots are node 0 of the drawn tree, then clip nodes 0, 6 and 12, as the three hulls
    // lie one after another with six nodes each.
    model.Vector({}).Vector(Splat(128)).Vector({}).I32(0).I32(0).I32(6).I32(12).I32(1).I32(0).I32(6);
    EXPECT_EQ(LumpOf(file, 14), model.bytes);

    // Eight corners, six nodes and faces, no light, three hulls of six, and twelve edges after the unused one.
    for (const auto& [lump, size] : {std::pair{3, 8 * 12}, {5, 6 * 24}, {7, 6 * 20}, {8, 0}, {9, 18 * 8}, {12, 13 * 4}})
        EXPECT_EQ(std::ssize(LumpOf(file, lump)), size) << "lump " << lump;
}

TEST(MapBytes, BadBrushesAreRefused) {
    // The first brush has no thickness along z. The second lacks one of its six sides and so
    // encloses no finite space.
    Map flat, open;
    flat.AddBox({0, 0, 0}, {64, 64, 0});
    open.AddBox({0, 0, 0}, {64, 64, 64}).sides.pop_back();
    EXPECT_THROW(BuildMap(flat), std::invalid_argument);
    EXPECT_THROW(BuildMap(open), std::invalid_argument);
}

class MapBuilder : public testing::Test {
protected:
    MapBuilder() {
        Mod_Setup();
        map.AddRoom({-256, -256, 0}, {256, 256, 256});
    }

    // Builds the map as it stands and makes it the world that LeafAt, Sees and FloorLight read, so
    // a test must call this before them. The counter gives each load a name of its own, so that a
    // test which changes the map and loads again does not ask for the earlier name.
    const BrushData& Load() {
        const formats::BuiltMap built = BuildMap(map);
        const std::string name = "maps/test" + std::to_string(loads++);
        core.AddFile(name + ".bsp", built.bsp);
        if (!built.lit.empty())
            core.AddFile(name + ".lit", built.lit);
        world = Mod_LoadByName(name + ".bsp", Need::Required);
        return world->brush;
    }

    BspLeaf& LeafAt(Vec3 point) const { return Mod_PointInLeaf(point, *world); }

    // Leaf 0, the solid one, has no bit in a row, so leaf n is bit n - 1. Both points must
    // therefore lie outside solid.
    bool Sees(Vec3 from, Vec3 to) const {
        return Mod_RowHasBit(Mod_LeafVisibility(LeafAt(from), *world),
                             static_cast<int>(&LeafAt(to) - world->brush.leaves.data()) - 1);
    }

    // The sample of one style at a point of the floor whose coordinates are multiples of 16.
    Vec3 FloorLight(float x, float y, int style) const {
        // The leaf just above the floor may list walls and several pieces of floor, so the loop
        // goes on until a piece's lightmap holds the point.
        for (const Surface* surface : LeafAt({x, y, 1}).surfaces) {
            const auto luxel = [&](int axis) {
                return (static_cast<int>(surface->texinfo->axes[axis].At({x, y, 0})) - surface->texture_mins[axis]) /
                       16;
            };
            const int s = luxel(0), t = luxel(1), width = surface->LightmapWidth(), height = surface->LightmapHeight();
            if (surface->plane->normal.z != 1 || surface->plane->dist != 0 || s < 0 || s >= width || t < 0 ||
                t >= height)
                continue;
            // A face stores samples just for the styles that reach it. A missing style means no
            // light from it, which is reported as black.
            const auto slot = std::find(surface->styles.begin(), surface->styles.end(), style);
            if (slot == surface->styles.end())
                return {};
            // The styles follow one another as whole lightmaps of three-byte samples. In a 17 by
            // 17 map, slot 1 at s = 3, t = 2 is sample (17 + 2) * 17 + 3 = 326, at byte 978.
            const uint8_t* rgb = surface->samples + 3 * (((slot - surface->styles.begin()) * height + t) * width + s);
            return {static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2])};
        }
        throw std::out_of_range("no floor there");
    }

    CoreFixture core;
    Map map;
    Model* world = nullptr;
    int loads = 0;
};

TEST_F(MapBuilder, FacesCoverWhatShowsOnceAndFitALightmap) {
    // This box reaches below the floor and overlaps the next one. Together they show as a single
    // block of 128 by 128 by 64.
    map.AddBox({-64, -64, -32}, {0, 64, 64});
    map.AddBox({-32, -64, 0}, {64, 64, 64});
    float area = 0; // a face wound the wrong way counts against it
    for (const Surface& surface : Load().surfaces) {
        // A face on the back of its plane looks the other way, so the plane's normal is turned
        // round for it. The sum below then counts a face as positive if its corners run clockwise
        // seen from the front.
        const Vec3 normal = surface.plane->normal * (surface.flags & SURFACE_BACK ? -1.0f : 1.0f);
        const std::span<const Vec3> corners = surface.corners;
        for (size_t i = 2; i < corners.size(); i++)
            area += Dot(Cross(corners[i] - corners[0], corners[i - 1] - corners[0]), normal) / 2;
        EXPECT_LE(std::max(surface.LightmapWidth(), surface.LightmapHeight()), 18);
    }
    // Floor and ceiling, four walls, then the block's four sides. Its top needs no term, as it
    // equals the floor that the block hides. These are whole numbers below 2^24, so the float sum
    // can be compared exactly.
    EXPECT_EQ(area, 2 * 512 * 512 + 4 * 512 * 256 + 4 * 128 * 64);
}

TEST_F(MapBuilder, LiquidsFillOnlyAirAndAreHeard) {
    map.AddBox({-32, -32, 0}, {32, 32, 128});
    // The liquid reaches past the walls, under the floor and through the box, and must change none
    // of that solid.
    map.AddLiquid({-300, -300, -50}, {300, 300, 64});
    map.AddSky({-256, -256, 240}, {256, 256, 256});
    for (const Surface& surface : Load().surfaces) {
        if (surface.flags & SURFACE_TURBULENT)
            continue;
        // One corner above the water line at 64 is enough to make a face dry, so a wall may not be
        // marked underwater for its lower part alone.
        const bool low = std::all_of(surface.corners.begin(), surface.corners.end(), [](Vec3 c) { return c.z <= 64; });
        EXPECT_EQ((surface.flags & SURFACE_UNDERWATER) != 0, low);
    }
    EXPECT_EQ(LeafAt({100, 0, 32}).contents, CONTENTS_WATER);
    EXPECT_EQ(LeafAt({0, 0, 32}).contents, CONTENTS_SOLID);
    EXPECT_EQ(LeafAt({280, 0, 32}).contents, CONTENTS_SOLID);
    EXPECT_EQ(LeafAt({0, 0, 250}).contents, CONTENTS_SKY);
    // The levels are water, sky, slime and lava. This leaf is dry air, but it hears the water
    // below it and the sky above.
    EXPECT_THAT(LeafAt({100, 0, 100}).ambient_levels, testing::ElementsAre(255, 255, 0, 0));
}

TEST_F(MapBuilder, HullsHoldTheBoxesOfTheirVersionOffEveryShape) {
    map.Add(formats::WedgeBrush({0, -64, 0}, {128, 64, 64}, {1, 0, 0}));
    map.AddBox({-200, 150, 0}, {-150, 200, 32}).As(BrushRole::Ornament);
    map.AddBox({-200, -200, 0}, {-150, -150, 32}).As(BrushRole::Barrier);
    for (const int version : {29, 30}) {
        map.version = version;
        for (const Hull& hull : Load().hulls) {
            const bool point = hull.sweep_maxs == Vec3();
            // Drops the hull from above the shapes and gives the height where its underside stops.
            // The trace moves the box's origin, so the lower extent is added.
            const auto floor_at = [&](float x, float y) {
                return SV_TraceHull(hull, {x, y, 150}, {x, y, -100}).end_pos.z + hull.sweep_mins.z;
            };
            // The wedge climbs 64 over 128, or one half. A box rests on its uphill edge, half a
            // width further up the slope: a point stops at 32, and a box reaching 16 to the side
            // at 40.
            EXPECT_NEAR(floor_at(64, 0), (64 + hull.sweep_maxs.x) / 2, 0.1);
            // An ornament stops a point but lets the larger hulls fall to the floor; a barrier
            // does the opposite.
            EXPECT_NEAR(floor_at(-175, 175), point ? 32 : 0, 0.1);
            EXPECT_NEAR(floor_at(-175, -175), point ? 0 : 32, 0.1);
            EXPECT_NEAR(SV_TraceHull(hull, {-99, 0, 99}, {-99, 0, 999}).end_pos.z + hull.sweep_maxs.z, 256, 0.1);
        }
    }
}

TEST_F(MapBuilder, RowsHideWhatIsRoundCornersButNeverWhatALineReaches) {
    // The three rooms form a passage with two bends, so its far end is out of any straight line
    // from the main room.
    map.AddRoom({256, -32, 0}, {512, 32, 96});
    map.AddRoom({448, 32, 0}, {512, 512, 96});
    map.AddRoom({512, 448, 0}, {1024, 512, 96});
    for (const float y : {-160.0f, 0.0f, 160.0f})
        map.Add(formats::ColumnBrush({y / 2, y, 0}, 48, 32, 256, 5));
    const Hull& lines = Load().hulls[0];
    EXPECT_FALSE(Sees({-200, 0, 48}, {1000, 480, 48}));

    // The fixed seed and plain remainders give the same points with every standard library, which
    // the standard distributions would not promise. The half units keep the points off the planes
    // at whole coordinates, and z = 48 fits under the passage's ceiling of 96.
    std::mt19937 random(1);
    const auto anywhere = [&] { return Vec3{random() % 1280 - 255.5f, random() % 768 - 255.5f, 48}; };
    int clear_lines = 0;
    for (int i = 0; i < 50000; i++) {
        const Vec3 from = anywhere(), to = anywhere();
        // Lines that start in solid or hit something prove nothing, since a row may show more than
        // can really be seen.
        if (const TraceResult trace = SV_TraceHull(lines, from, to); trace.start_solid || trace.fraction < 1)
            continue;
        clear_lines++;
        ASSERT_TRUE(Sees(from, to));
    }
    // Without this the test would pass even if every line had been skipped.
    EXPECT_GT(clear_lines, 1000);
}

TEST_F(MapBuilder, SubmodelsAreStoredAboutTheirOrigin) {
    // About its origin of 128, the brush from 96 to 160 is stored as -32 to 32.
    map.AddBrushEntity("fan", BoxBrush({96, -8, 0}, {160, 8, 32})).origin = Vec3{128, 0, 0};
    EXPECT_THAT(std::string(Load().entities), testing::HasSubstr("\"model\" \"*1\"\n\"origin\" \"128 0 0\""));
    const BrushData& fan = Mod_LoadByName("*1")->brush;
    // The side resting on the world's floor is kept too, since the submodel moves apart from the
    // world.
    EXPECT_EQ(fan.own_surfaces.size(), 6u);
    // The trace is in the model's own space: the side at 32 plus half the hull's width of 16 gives
    // 48. In world coordinates it would be 176.
    EXPECT_NEAR(SV_TraceHull(fan.hulls[1], {200, 0, 16}, {0, 0, 16}).end_pos.x, 32 + 16, 0.1);
    EXPECT_EQ(LeafAt({128, 0, 16}).contents, CONTENTS_EMPTY);
}

TEST_F(MapBuilder, LightKeepsItsColourAndStyleAndCastsShadows) {
    // The wall cuts the room in two: the lamp is in the west half and the sky in the east, so
    // light found on the wrong side has leaked.
    map.AddBox({-8, -256, 0}, {8, 256, 256});
    map.AddSky({8, -256, 240}, {256, 256, 256});
    map.lights.push_back({.origin = {-128, 0, 100}, .brightness = 160, .color = {1, 0.5f, 0}, .style = 5});
    map.daylight.sun = {0, 0, 60};
    // Version 29 keeps one grey byte a sample and has its colours in the .lit file, while version
    // 30 has them in the map. Both must give the same light.
    for (const int version : {29, 30}) {
        map.version = version;
        Load();
        EXPECT_LT(Length(FloorLight(-128, 0, 5) - Vec3{90, 45, 0}), 2); // 160 times three quarters squared
        EXPECT_EQ(FloorLight(-128, 0, 0), Vec3());
        EXPECT_EQ(FloorLight(32, 0, 5), Vec3());
        EXPECT_EQ(FloorLight(32, 0, 0), (Vec3{0, 0, 60}));
    }
    // Building must leave the map unchanged and give the same bytes each time.
    EXPECT_EQ(BuildMap(map).bsp, BuildMap(map).bsp);
}

} // namespace
