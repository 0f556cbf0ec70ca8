// The model manager, sprites and picture models.
#include "fixture.h"

#include "formats/pack.h"
#include "formats/sprite.h"
#include "resources/alias.h"
#include "resources/picture.h"
#include "resources/rscript.h"
#include "resources/sprite.h"

namespace {

using Models = Resources;
using Sprites = Resources;

TEST_F(Models, OnlyAliasModelsOutliveTheLevelAndComeBackAfterEviction) {
    Model& map = Load("maps/a.bsp", HandMap().File());
    AddFile("progs/a.mdl", HandMdl());
    Model& alias = *Mod_LoadByName("progs/a.mdl");
    // Both files are swapped after loading. A lookup that read them again would therefore show a
    // different version or format.
    AddFile("maps/a.bsp", HandMap(30).File());
    AddFile("progs/a.mdl", HandMd2());
    EXPECT_EQ(Mod_LoadByName("maps/a.bsp"), &map);
    EXPECT_FALSE(map.brush.version30);

    Mod_MarkAllForReload();
    // After the mark the map is read again and turns into version 30. The alias model is exempt
    // and keeps its first format, even though its file has changed.
    EXPECT_TRUE(Mod_LoadByName("maps/a.bsp")->brush.version30);
    EXPECT_EQ(Mod_LoadByName("progs/a.mdl")->alias_format, AliasFormat::Mdl);
    Cache_FlushCommand();
    // Flushing drops the cached data but not the model record. Mod_Extradata notices the loss and
    // loads the data again on demand, so callers have to go through it.
    EXPECT_EQ(Mod_Extradata(alias).frames[0].name.view(), "a");

    // Discards what the loads printed, so that the pattern below sees only the listing.
    TakeOutput();
    Mod_McacheCommand();
    EXPECT_THAT(TakeOutput(), testing::MatchesRegex("Cached models:\n.* : maps/a.bsp\n.*\\*2\n0x.* : progs/a.mdl\n"));
}

// The allocation pushes the cached block to another address, and the cache updates the owner's
// pointer. An address taken earlier is stale afterwards, so before is only compared and never read
// through.
TEST_F(Models, CachedDataSurvivesBeingMovedByTheHunk) {
    Model& model = Load("progs/a.mdl", HandMdl());
    const void* before = model.extradata.data;
    Hunk_AllocName(4096, "push");
    ASSERT_THAT(model.extradata.data, testing::AllOf(testing::NotNull(), testing::Ne(before)));
    EXPECT_EQ(Mod_Extradata(model).PoseVertices(2)[1].z, 8);
}

TEST_F(Models, GrassIsStillGrassAfterItsDataWasEvicted) {
    Model& model = Load("textures/tuft.mdl", HandMdl());
    // The name does not make this model grass, so the code is set by hand. Reloading the evicted
    // data must refresh the data alone and not choose the effect anew.
    model.effect.code = MODELFX_GRASS;
    Cache_Free(model.extradata);
    Mod_Extradata(model);
    EXPECT_EQ(model.effect.code, MODELFX_GRASS);
}

TEST_F(Models, SpecialNamesChooseTheirSource) {
    // The second round finds the model already known and must give the same answer as the first.
    // No file of that name is added, so the model is built in.
    for (int lookup = 0; lookup < 2; lookup++) {
        Model& effect = *Mod_LoadByName("progs/fx_sun.mdl");
        EXPECT_TRUE(effect.builtin && !effect.drawmesh && effect.random_sync);
        EXPECT_EQ(Mod_Extradata(effect).frames[0].name.view(), "skin");
        EXPECT_NEAR(effect.maxs.z, 0.3, 1e-5);
    }

    // While no map is loaded, *2 comes from the mapmodel directory. Once a map has a submodel of
    // that number, the name means the brush model.
    AddFile("mapmodel/2", HandMdl());
    EXPECT_EQ(Mod_LoadByName("*2")->type, ModelType::Alias);
    AddFile("maps/a.bsp", HandMap().File());
    Mod_LoadByName("maps/a.bsp");
    EXPECT_EQ(Mod_LoadByName("*2")->type, ModelType::Brush);

    const Model& picture = Load("pics/logo.tga", formats::WriteTga({5, 3}));
    EXPECT_EQ(picture.type, ModelType::Picture);
    EXPECT_EQ(picture.picture->width, 5);
}

// A missing model is null unless it is required. Then the plain call raises a fatal error, while
// the server variant turns the same message into a host error, which the program can survive.
TEST_F(Models, WhatAServerNamesNeverEndsTheProgram) {
    EXPECT_EQ(Mod_LoadForServer("gone.mdl"), nullptr);
    EXPECT_EQ(Mod_LoadForServer(""), nullptr);
    EXPECT_EQ(ErrorText<FatalError>([] { Mod_LoadByName("gone.mdl", Need::Required); }),
              "Mod_NumForName: gone.mdl not found");
    EXPECT_EQ(ErrorText<HostError>([] { Mod_LoadForServer("gone.mdl", Need::Required); }),
              "Mod_NumForName: gone.mdl not found");

    // Touching unknown names must not use up slots. Twice the table's size of them would otherwise
    // overflow it here.
    for (int i = 0; i < 2 * MAX_MOD_KNOWN; i++)
        Mod_TouchByName("touched" + std::to_string(i));
    // One slot is already in use, so these MAX_MOD_KNOWN - 1 names fill the table and the next new
    // name has no room.
    for (int i = 1; i < MAX_MOD_KNOWN; i++)
        Mod_FindOrAdd(std::to_string(i));
    EXPECT_EQ(ErrorText<FatalError>([] { Mod_LoadByName("extra"); }), "mod_numknown == MAX_MOD_KNOWN");
    EXPECT_EQ(ErrorText<HostError>([] { Mod_LoadForServer("extra"); }), "mod_numknown == MAX_MOD_KNOWN");
}

TEST_F(Models, AMapMayLoadOtherModelsAndTakesThemAlongWhenItFails) {
    // The second grass model is the very map being loaded. It must come out as null, since loading
    // it again from inside its own load would never end.
    AddFile("scripts/textures.txt", "floor { grass tuft.spr 1 grass2 maps/a.bsp 1 }");
    AddFile("tuft.spr", HandSprite());
    RScript_LoadFile();
    HandMap map;
    EXPECT_EQ(Load("maps/a.bsp", map.File()).brush.textures[0]->script, 1);
    EXPECT_EQ(rscript_table[1].grass[0].model->type, ModelType::Sprite);
    EXPECT_EQ(rscript_table[1].grass[1].model, nullptr);

    map.lumps[HandMap::Models] = {};
    EXPECT_EQ(LoadFault("maps/a.bsp", map.File()), "error: maps/a.bsp is damaged: no model");
    // The sprite itself was good, but it was loaded on behalf of a map that failed, so it has to
    // be read again next time.
    EXPECT_TRUE(Mod_FindOrAdd("tuft.spr").needload);
}

TEST_F(Models, NoFileCutShortLoads) {
    for (const Bytes& file : {HandMdl(), HandMd2(), HandSprite()}) {
        // Tries each length from zero to one byte short. All must end in the same error, so a
        // reader may not pass the end before it checks, nor accept a file that lacks its last
        // byte.
        for (size_t length = 0; length < file.size(); length++)
            ASSERT_EQ(LoadFault("cut", ByteSpan(file).first(length)), "error: cut is damaged: data past its end")
                << length;
    }
}

// Builds its own core instead of using the shared fixture, because the pack has to exist before
// Mount runs.
TEST(PackedModels, LoadWithTheirImages) {
    CoreFixture core({}, false);
    const formats::RgbaImage skin(4, 2);
    core.AddFile("pak0.pak", formats::WritePack({{"a.bsp", HandMap().File()},
                                                 {"a.md2", HandMd2()},
                                                 {"a.mdl", HandMdl()},
                                                 {"a.spr", HandSprite()},
                                                 {"a_0.jpg", formats::WriteJpeg(skin)},
                                                 {"floor.png", formats::WritePng(skin)},
                                                 {"skins/hide.pcx", formats::WritePcx({4, 2}, {})}}));
    core.Mount();
    for (const char* name : {"a.bsp", "a.md2", "a.mdl", "a.spr"})
        EXPECT_NE(Mod_LoadByName(name), nullptr) << name;

    std::vector<std::string> images;
    // Pictures from image files are stored as RGBA and the models' own skins are indexed, so the
    // format filters out the replacements. Their order follows the order in which the models were
    // loaded above.
    for (const GlTexture& record : gl_texture_table) {
        if (record.format == PixelFormat::Rgba)
            images.push_back(record.identifier);
    }
    EXPECT_THAT(images, ElementsAre("floor", "skins/hide.pcx", "a_0"));
}

TEST_F(Sprites, LoadFromBytesLaidOutByHand) {
    AddImage("progs/fire_101.tga", 4, 4);
    const Model& model = Load("progs/fire.spr", HandSprite());
    EXPECT_EQ(model.mins, (Vec3{-16, -16, -3}));
    EXPECT_EQ(model.maxs, (Vec3{16, 16, 3}));
    EXPECT_EQ(model.effect.code, MODELFX_BIGFIRE);
    EXPECT_TRUE(model.random_sync);
    EXPECT_EQ(model.sprite->type, SPRITE_ORIENTED);

    const SpriteGroup &single = model.sprite->groups[0], &group = model.sprite->groups[1];
    const SpriteFrame& frame = single.frames[0];
    EXPECT_THAT((std::array{frame.left, frame.right, frame.up, frame.down}), ElementsAre(-1, 1, 4, 3));
    EXPECT_TRUE(sent_levels[0].alpha);
    EXPECT_THAT(single.intervals, IsEmpty());
    // Intervals are running end times, not durations: the first frame lasts 0.1 and the second
    // ends at 0.3.
    EXPECT_THAT(group.intervals, ElementsAre(0.1f, 0.3f));
    // Frames in a group are numbered 100 times the group's index plus their own, which gives 100
    // and 101. An image with that number replaces the frame's pixels and names the texture.
    EXPECT_EQ(Record(group.frames[0].texture).identifier, "progs/fire.spr_100");
    EXPECT_EQ(Record(group.frames[1].texture).identifier, "progs/fire_101");
}

TEST_F(Sprites, LoadFromTheWriter) {
    const formats::SpritePicture picture{{6, 4}};
    // Groups two frames of 0.25 each, which load as ends at 0.25 and 0.5. The 6 wide picture is
    // centred, so its left edge is at -3.
    const Model& model = Load("a.spr", formats::WriteSprite({{{{picture}}, {{picture, picture}, 0.25f}}}));
    EXPECT_EQ(model.sprite->groups[0].frames[0].left, -3);
    EXPECT_THAT(model.sprite->groups[1].intervals, ElementsAre(0.25f, 0.5f));
}

TEST_F(Sprites, DamageIsRefused) {
    // Each row is a byte offset, the value put there and the fault expected. A frame count of
    // INT32_MAX must fail by running out of file and not by reserving memory for that many frames.
    const std::tuple<size_t, int, const char*> cases[] = {
        {4, 2, "fatal: a.spr has wrong version number (2 should be 1)"},
        {24, 0, "error: Mod_LoadSpriteModel: Invalid # of frames: 0\n"},
        {24, INT32_MAX, "error: a.spr is damaged: data past its end"},
        {48, -2, "error: a.spr is damaged: a picture without pixels"},
        {62, 0, "error: a.spr is damaged: an empty group"},
        {66, 0, "error: Mod_LoadSpriteGroup: interval<=0"},
    };
    for (const auto& [offset, value, fault] : cases) {
        Bytes file = HandSprite();
        Patch(file, offset, value);
        EXPECT_EQ(LoadFault("a.spr", file), fault);
    }
}

} // namespace
