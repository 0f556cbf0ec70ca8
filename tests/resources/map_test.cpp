// The map loader: geometry, trees, light, subdivision and damage.
#include "fixture.h"

#include "core/cvar.h"
#include "formats/map/map.h"

namespace {

// The fixture keeps one hand-made map that a test may edit before loading. Nothing is written
// until LoadMap runs, so every change to the map has to come before that call.
class Maps : public Resources {
protected:
    // Serialises the map as it stands now and loads it under one fixed name. Tests call it
    // repeatedly and go on reading a reference from an earlier call, which works because a reload
    // refills the same model record.
    const BrushData& LoadMap() { return Load("maps/pool.bsp", map.File()).brush; }

    HandMap map;
};

// Follows the next pointers and keeps the list order, so index 0 is the head of the surface's
// chain. A surface without polygons gives an empty vector.
std::vector<const SurfacePoly*> Polys(const Surface& surface) {
    std::vector<const SurfacePoly*> polys;
    for (const SurfacePoly* poly = surface.polys; poly; poly = poly->next)
        polys.push_back(poly);
    return polys;
}

TEST_F(Maps, FacesGetTheirCornersExtentsAndFlags) {
    const BrushData& brush = LoadMap();
    const Surface &floor = brush.surfaces[0], &water = brush.surfaces[1];
    EXPECT_THAT(floor.corners, ElementsAre(Vec3{0, 0, 0}, Vec3{0, 128, 0}, Vec3{256, 128, 0}, Vec3{256, 0, 0}));
    EXPECT_THAT(floor.texture_mins, ElementsAre(16, 0));
    EXPECT_THAT(floor.extents, ElementsAre(256, 128));
    EXPECT_EQ(floor.flags, SURFACE_UNDERWATER);
    EXPECT_EQ(floor.texinfo->texture->name.view(), "floor");

    // A turbulent face does not have its extents measured from its corners. It gets fixed numbers,
    // starting at -8192 and spanning 16384, which ends at +8192, and it carries no light samples.
    EXPECT_EQ(water.flags, SURFACE_BACK | SURFACE_TURBULENT | SURFACE_TILED);
    EXPECT_THAT(water.texture_mins, ElementsAre(-8192, -8192));
    EXPECT_THAT(water.extents, ElementsAre(16384, 16384));
    EXPECT_EQ(water.plane->dist, 32);
    EXPECT_EQ(water.samples, nullptr);

    // Each name goes into the second texture slot, which surface 1 uses. SKY4 shows that the match
    // ignores case, and !pool that an exclamation mark makes a liquid too. SURFACE_BACK is added
    // in the check below because it does not depend on the name.
    const std::pair<const char*, unsigned> kinds[] = {{"SKY4", SURFACE_SKY | SURFACE_TILED},
                                                      {"window02_1b", SURFACE_MIRROR},
                                                      {"grx_lawn", SURFACE_GRASS},
                                                      {"!pool", SURFACE_TURBULENT | SURFACE_TILED}};
    for (const auto& [name, flags] : kinds) {
        map.SetTextures({HandMiptex("floor"), HandMiptex(name)});
        EXPECT_EQ(LoadMap().surfaces[1].flags, flags | SURFACE_BACK) << name;
    }
}

// The root plane lies at height 32 with leaf 1 in front of it. Behind it a second node separates
// leaf 2 from leaf 0. The asserts walk down to the leaves and then back up through the parent
// links.
TEST_F(Maps, TheTreeAnswersWhereAPointIsAndWhatItSees) {
    const Model& world = Load("maps/pool.bsp", map.File());
    const auto leaves = world.brush.leaves;
    // A point exactly on the plane counts as in front of it, so height 32 gives leaf 1 and height
    // 31 already gives leaf 2.
    EXPECT_EQ(&Mod_PointInLeaf({0, 0, 32}, world), &leaves[1]);
    EXPECT_EQ(&Mod_PointInLeaf({0, 0, 31}, world), &leaves[2]);
    EXPECT_EQ(&Mod_PointInLeaf({0, 0, -1}, world), &leaves[0]);
    // A submodel uses the same leaves but starts at its own head node, so the point that was in
    // leaf 2 of the world is in leaf 0 here.
    EXPECT_EQ(&Mod_PointInLeaf({0, 0, 31}, *Mod_LoadByName("*1")), &leaves[0]);
    EXPECT_EQ(leaves[1].parent, world.brush.root);
    EXPECT_EQ(leaves[2].parent->parent, world.brush.root);
    EXPECT_THAT(leaves[1].ambient_levels, ElementsAre(1, 2, 3, 4));
    // Hull 0 mirrors the drawing tree, with each leaf replaced by its contents. The second node
    // therefore has water, from leaf 2, in front and solid, from leaf 0, behind.
    EXPECT_THAT(world.brush.hulls[0].clip_nodes[1].children, ElementsAre(CONTENTS_WATER, CONTENTS_SOLID));

    // Leaf 0 is answered with a row of set bits. In other rows bit 0 stands for leaf 1, so 0x03
    // means that leaf 1 sees leaves 1 and 2.
    EXPECT_THAT(Mod_LeafVisibility(leaves[0], world), ElementsAre(0xFF));
    EXPECT_THAT(Mod_LeafVisibility(leaves[1], world), ElementsAre(0x03));
    EXPECT_THAT(Mod_LeafVisibility(leaves[2], world), ElementsAre(0x00));

    // Without visibility data every leaf must see everything. Leaf 2, which saw nothing a moment
    // ago, now gets a full row.
    map.lumps[HandMap::Visibility] = {};
    const BspLeaf& unvised = LoadMap().leaves[2];
    EXPECT_THAT(Mod_LeafVisibility(unvised, world), ElementsAre(0xFF));
    EXPECT_EQ(ErrorText<FatalError>([] { Mod_PointInLeaf({}, Model{}); }), "Mod_PointInLeaf: bad model");
}

TEST_F(Maps, SubmodelsShareTheMapsArrays) {
    const BrushData& world = LoadMap();
    const Model& door = *Mod_LoadByName("*1");
    EXPECT_EQ(door.mins, (Vec3{-3, 0, -1}));
    EXPECT_EQ(door.maxs, (Vec3{2, 4, 12}));
    // The radius reaches the farthest corner, taking the larger magnitude on each axis: 3, 4 and
    // 12 give the square root of 9 + 16 + 144, which is 13.
    EXPECT_EQ(door.radius, 13);
    EXPECT_EQ(door.numframes, 2);
    // Submodels hold views into the world's arrays, not copies. Only the range of faces and the
    // head nodes differ, so they are valid just as long as the world's data is.
    EXPECT_EQ(door.brush.own_surfaces.data(), &world.surfaces[1]);
    EXPECT_EQ(door.brush.hulls[0].first_clip_node, 2);
    EXPECT_EQ(door.brush.hulls[1].first_clip_node, 1);
    EXPECT_EQ(door.brush.hulls[1].clip_nodes, world.hulls[1].clip_nodes);
    EXPECT_NE(Mod_LoadByName("*2"), nullptr);
    // The map has three models, the world and two submodels, so *3 names nothing and gives null
    // instead of an error.
    EXPECT_EQ(Mod_LoadByName("*3"), nullptr);
}

TEST_F(Maps, TheVersionDecidesHullsAndLight) {
    const BrushData& brush = LoadMap();
    EXPECT_FALSE(mod_version30);
    EXPECT_EQ(brush.hulls[2].sweep_maxs, (Vec3{32, 32, 64}));
    EXPECT_EQ(brush.hulls[3].sweep_mins, (Vec3{-16, -16, -24}));
    // Version 29 stores one byte of light per sample. The loader spreads it over three channels,
    // so the file's 10, 11 becomes 10, 10, 10, 11.
    EXPECT_THAT(ByteSpan(brush.surfaces[0].samples, 4), ElementsAre(10, 10, 10, 11));

    map = HandMap(30);
    LoadMap();
    EXPECT_TRUE(mod_version30 && Mod_LoadByName("*2")->brush.version30);
    EXPECT_EQ(brush.hulls[1].sweep_mins, (Vec3{-16, -16, -36}));
    EXPECT_EQ(brush.hulls[3].sweep_maxs, (Vec3{16, 16, 18}));
    // Version 30 already stores three bytes per sample, so the same lump is taken as it is: 10,
    // 11, 12, 13.
    EXPECT_THAT(ByteSpan(brush.surfaces[0].samples, 4), ElementsAre(10, 11, 12, 13));

    // A wrong version is reported on the console and gives null. It does not raise an error as
    // damaged data does.
    AddFile("maps/old.bsp", HandMap(28).File());
    EXPECT_EQ(Mod_LoadByName("maps/old.bsp"), nullptr);
    EXPECT_THAT(TakeOutput(), HasSubstr("maps/old.bsp has wrong version number (28 should be 29 (Z1) or 30 (HL))"));
}

// A .lit file beside the map may replace its light. The map's first sample is 10 and the file's is
// 77, so the first sample tells which source was used. A refused file leaves the map's own light
// in place.
TEST_F(Maps, OnlyASoundLitFileColoursTheLight) {
    const struct {
        const char* magic;
        int version, missing_bytes, first_sample;
        const char* line;
    } cases[] = {
        {"ZLIT", 1, 0, 77, ""},
        {"ZLIT", 2, 0, 10, "Unknown .lit file version (2)\n"},
        {"LITZ", 1, 0, 10, "Corrupt .lit file (old version?), ignoring\n"},
        {"ZLIT", 1, 1, 10, "Corrupt .lit file (old version?), ignoring\n"},
    };
    for (const auto& c : cases) {
        // Each light sample needs three colour bytes. Leaving out a single byte makes the size
        // disagree with the map, and then the whole file is ignored.
        const Bytes samples(HandMap::SAMPLE_COUNT * 3 - c.missing_bytes, 77);
        AddFile("maps/pool.lit", formats::ByteWriter().Text(c.magic).I32(c.version).Append(samples).bytes);
        EXPECT_EQ(LoadMap().surfaces[0].samples[0], c.first_sample);
        EXPECT_EQ(TakeOutput(), c.line);
    }
}

// Liquid faces are split while the map loads. The first cut of this 256 by 128 face falls at x =
// 128, and the new corner gets its own texture coordinates.
TEST_F(Maps, LiquidsAreCutAlongTheGridWhateverItsSize) {
    const auto halves = Polys(LoadMap().surfaces[1]);
    ASSERT_EQ(halves.size(), 2u);
    ASSERT_EQ(halves[0]->vertices.size(), 4u);
    const PolyVertex cut = halves[0]->vertices[2];
    EXPECT_EQ(cut.position, (Vec3{128, 128, 32}));
    EXPECT_EQ(std::pair(cut.s, cut.t), std::pair(128.0f, 256.0f));

    // A grid of 64 cuts the face into 4 by 2, which is 8 pieces, and a negative size works by its
    // magnitude. Zero or a huge size leaves it whole. A tiny size gives 128 pieces, as a grid of
    // 16 would (16 by 8), so the number of pieces stays bounded.
    const std::pair<const char*, size_t> cases[] = {
        {"64", 8}, {"-64", 8}, {"0", 1}, {"0.00001", 128}, {"99999999999", 1}};
    for (const auto& [size, count] : cases) {
        Cvar_Set("gl_subdivide_size", size);
        EXPECT_EQ(Polys(LoadMap().surfaces[1]).size(), count) << size;
    }
}

TEST_F(Maps, EveryIndexAndOffsetIsChecked) {
    const std::string damaged = "error: maps/pool.bsp is damaged: ";
    // Each row overwrites one field of one lump in an otherwise good map. Some values need
    // decoding: 0x7FC00000 is a float that is not a number, and 16.0f in a texture axis stretches
    // a 256 unit face to 4096 texels. Offsets from 128 on in Models lie in the third 64 byte
    // record, which is *2.
    const struct {
        HandMap::Lump lump;
        size_t offset, size;
        // Wide enough for negative numbers as well as raw bit patterns. Only the low bytes given
        // by size end up in the lump.
        int64_t value;
        std::string fault;
    } cases[] = {
        {HandMap::Vertexes, 0, 4, 0x7FC00000, damaged + "a wild vertex"},
        {HandMap::Edges, 4, 2, 8, damaged + "a vertex outside"},
        {HandMap::Surfedges, 0, 4, INT32_MIN, damaged + "an edge outside"},
        {HandMap::Textures, 0, 4, 1 << 30, damaged + "data past its end"},
        {HandMap::Textures, 4, 4, -2, damaged + "data past its end"},
        {HandMap::Textures, 28, 4, 0, damaged + "a picture without pixels"},
        {HandMap::Textures, 28, 4, 4096, damaged + "data past its end"},
        {HandMap::Textures, 28, 4, 17, "error: Texture Floor is not 16 aligned"},
        {HandMap::Texinfo, 32, 4, 2, "fatal: miptex >= loadmodel->numtextures"},
        {HandMap::Texinfo, 32, 4, -1, damaged + "a negative texture"},
        {HandMap::Texinfo, 0, 4, std::bit_cast<int>(16.0f), "error: Bad surface extents"},
        {HandMap::Faces, 0, 2, 2, damaged + "a plane outside"},
        {HandMap::Faces, 4, 4, 5, damaged + "a face's edges outside"},
        {HandMap::Faces, 8, 2, 0, damaged + "a face with fewer"},
        {HandMap::Faces, 10, 2, -1, damaged + "a texinfo outside"},
        {HandMap::Faces, 13, 1, 1, damaged + "a face's light outside"},
        {HandMap::Faces, 16, 4, -2, damaged + "a face's light outside"},
        {HandMap::Marksurfaces, 0, 2, 2, "fatal: Mod_ParseMarksurfaces: bad surface number"},
        {HandMap::Leaves, 28, 4, 0, damaged + "a leaf without contents"},
        {HandMap::Leaves, 32, 4, 3, damaged + "a visibility row outside"},
        {HandMap::Leaves, 50, 2, 3, damaged + "a leaf's faces outside"},
        {HandMap::Visibility, 2, 1, 0, damaged + "a visibility row that ends"},
        {HandMap::Nodes, 4, 2, -4, damaged + "a leaf outside"},
        {HandMap::Nodes, 4, 2, 3, damaged + "a node outside"},
        {HandMap::Nodes, 4, 2, 1, damaged + "a node with two parents"},
        {HandMap::Nodes, 28, 2, 0, damaged + "a cycle"},
        {HandMap::Nodes, 22, 2, 2, damaged + "a node's faces outside"},
        {HandMap::Clipnodes, 0, 4, -1, damaged + "a plane outside"},
        {HandMap::Clipnodes, 4, 2, 2, damaged + "a child outside"},
        {HandMap::Clipnodes, 12, 2, 1, damaged + "a cycle"},
        {HandMap::Models, 36, 4, 3, damaged + "a node outside"},
        {HandMap::Models, 52, 4, 3, damaged + "more visible leaves"},
        {HandMap::Models, 128 + 44, 4, 2, damaged + "a head node outside"},
        {HandMap::Models, 128 + 60, 4, 2, damaged + "a model's faces outside"},
    };
    for (const auto& c : cases) {
        // A fresh map for every row keeps one row's damage from hiding the next one's.
        HandMap broken;
        Patch(broken.lumps[c.lump].bytes, c.offset, c.value, c.size);
        EXPECT_THAT(LoadFault("maps/pool.bsp", broken.File()), StartsWith(c.fault));
        // However far the load got, a failed level must not leave its submodel looking loaded, or
        // a later lookup would hand out half-built data.
        EXPECT_TRUE(Mod_FindOrAdd("*1").needload);
    }

    // Cutting off the last byte leaves the lump directory as it was, so a lump now reaches past
    // the end of the file.
    const Bytes whole = map.File();
    EXPECT_EQ(LoadFault("maps/pool.bsp", ByteSpan(whole).first(whole.size() - 1)), damaged + "data past its end");
    // One extra byte makes the lump's size no multiple of a plane record. That is fatal, unlike
    // the damage errors.
    map.lumps[HandMap::Planes].U8(0);
    EXPECT_EQ(LoadFault("maps/pool.bsp", map.File()), "fatal: MOD_LoadBmodel: funny lump size in maps/pool.bsp");
}

TEST_F(Maps, SubmodelsThatDoNotFitTheTableAbandonOnlyTheLevel) {
    // At most two slots stay free. The map itself needs one, so *1 and *2 cannot both fit.
    for (int i = 0; i < MAX_MOD_KNOWN - 2; i++)
        Mod_FindOrAdd(std::to_string(i));
    EXPECT_EQ(LoadFault("maps/pool.bsp", map.File()),
              "error: maps/pool.bsp has more submodels than the model table holds");
}

TEST_F(Maps, TheBuildersMapsLoadInBothVersions) {
    formats::Map source;
    source.AddRoom({-128, -128, 0}, {128, 128, 128});
    // The second room is 384 units away with nothing joining them, so neither room can see the
    // other. The visibility checks below rely on that.
    source.AddRoom({512, -128, 0}, {768, 128, 128});
    source.AddLiquid({-128, -128, 0}, {128, 128, 32});
    source.Add(formats::ColumnBrush({640, 0, 0}, 40, 20, 100, 7));
    source.AddBrushEntity("func_door", formats::BoxBrush({0, 0, 40}, {16, 64, 104}));
    source.lights.push_back({.origin = {560, 0, 100}, .color = {1, 0, 0}});

    for (int version : {29, 30}) {
        source.version = version;
        const formats::BuiltMap built = formats::BuildMap(source);
        // The light file has to be in place before the load, since the loader looks for it while
        // it reads the map.
        AddFile("maps/built.lit", built.lit);
        const Model& world = Load("maps/built.bsp", built.bsp);
        EXPECT_EQ(TakeOutput(), "");
        EXPECT_EQ(Mod_PointInLeaf({0, 0, 16}, world).contents, CONTENTS_WATER);
        EXPECT_EQ(Mod_PointInLeaf({640, 0, 50}, world).contents, CONTENTS_SOLID);
        EXPECT_EQ(Mod_LoadByName("*1")->brush.own_surfaces.size(), 6u);

        const BspLeaf &here = Mod_PointInLeaf({0, 0, 64}, world), &there = Mod_PointInLeaf({560, 0, 64}, world);
        // Leaf 0 has no bit in a visibility row, so a leaf's bit number is its index minus one.
        const auto bit = [&](const BspLeaf& leaf) { return static_cast<int>(&leaf - world.brush.leaves.data()) - 1; };
        EXPECT_TRUE(Mod_RowHasBit(Mod_LeafVisibility(here, world), bit(here)));
        EXPECT_FALSE(Mod_RowHasBit(Mod_LeafVisibility(here, world), bit(there)));

        // Light data comes in red, green, blue triples, so the index modulo 3 picks the channel.
        // The only light is pure red, and green and blue must therefore add up to zero.
        std::array<int, 3> light{};
        for (size_t i = 0; i < world.brush.light_data.size(); i++)
            light[i % 3] += world.brush.light_data[i];
        EXPECT_THAT(light, ElementsAre(testing::Gt(0), 0, 0));
    }
}

} // namespace
