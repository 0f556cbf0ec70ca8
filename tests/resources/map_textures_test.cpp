// A map's textures, and the keys of its first entity.
#include "fixture.h"

#include "core/crc16.h"
#include "formats/wad.h"
#include "resources/hooks.h"
#include "resources/rscript.h"

namespace {

// The hooks capture nothing, so they need a list that lives outside the fixture. Entries are added
// in call order, which lets a test check the sequence as well as the calls.
std::vector<std::string> sky_calls;

class MapTextures : public Resources {
protected:
    MapTextures() {
        resource_hooks.clear_sky_box = [] { sky_calls.push_back("clear"); };
        resource_hooks.select_sky_box = [](std::string_view name) { sky_calls.emplace_back(name); };
        // The byte count shows the pixel format. A 256 by 128 sky is 32768 bytes when indexed and
        // 131072 when it has four bytes per texel.
        resource_hooks.upload_sky_layers = [](const PixelView& sky) {
            sky_calls.push_back(std::to_string(sky.bytes.size()) + " bytes");
        };
    }

    // Replaces all textures of the map and loads it. The result follows the order of the list
    // passed in, and it refers to the loaded model's own table.
    std::span<BrushTexture*> LoadWith(const std::vector<Bytes>& textures) {
        map.SetTextures(textures);
        return Load("maps/a.bsp", map.File()).brush.textures;
    }

    void SetEntities(std::string_view text) { map.lumps[HandMap::Entities] = formats::ByteWriter().String(text); }

    HandMap map;
};

TEST_F(MapTextures, NamesChooseEffectsAndFullbrightMasks) {
    const auto textures =
        LoadWith({HandMiptex("*waterfx345"), HandMiptex("*lava_fx"), HandMiptex("lamp", 16, 224),
                  HandMiptex("dim", 16, 223), HandMiptex("nofb_x", 16, 224), HandMiptex("snow", 16, 224)});
    // The digits at the end of the name set the colour in steps of 25, so 345 becomes 75, 100,
    // 125. Without digits the colour stays zero.
    EXPECT_EQ(textures[0]->effect, TextureEffect::Water);
    EXPECT_EQ(textures[0]->effect_color, (Vec3{75, 100, 125}));
    EXPECT_EQ(textures[1]->effect, TextureEffect::Lava);
    EXPECT_EQ(textures[1]->effect_color, Vec3{});
    EXPECT_EQ(Record(textures[2]->fullbright_texture).identifier, "fbrm_lamp");
    // Index 224 is the first fullbright one, so a picture filled with 223 gets no mask. The other
    // two do use 224, but their names rule a mask out.
    for (const BrushTexture* plain : textures.subspan(3))
        EXPECT_EQ(plain->fullbright_texture, 0) << plain->name.view();
}

TEST_F(MapTextures, OnlyASkyOfTheRightSizeHasLayers) {
    AddImage("textures/skysnow.tga", 256, 128);
    const auto textures =
        LoadWith({formats::WriteMipTexture("skyrain", {256, 128}), HandMiptex("sky2", 128), HandMiptex("skysnow")});
    // Only 256 by 128 skies reach the hook. The 128 texel sky2 becomes an ordinary texture, while
    // skysnow qualifies through its replacement image, whose size it also takes.
    EXPECT_THAT(sky_calls, ElementsAre("clear", "32768 bytes", "131072 bytes"));
    EXPECT_EQ(textures[0]->texture, 0);
    EXPECT_EQ(textures[0]->effect, TextureEffect::SkyRain);
    EXPECT_NE(textures[1]->texture, 0);
    EXPECT_EQ(textures[2]->width, 256);
    EXPECT_EQ(textures[2]->effect, TextureEffect::SkySnow);
}

TEST_F(MapTextures, AnImageReplacesThePixelsButNotTheSize) {
    // An asterisk in a texture name becomes # in the image's file name, and the letters are
    // lowered, so *POOL finds #pool. The 128 in the colour is a partial alpha, which must show up
    // in has_alpha.
    AddImage("textures/#pool.tga", 64, 64, {1, 2, 3, 128});
    for (int version : {29, 30}) {
        map = HandMap(version);
        const BrushTexture& pool = *LoadWith({HandMiptex("*POOL", 128), HandMiptex("b")})[0];
        // Width stays that of the map's texture because texture coordinates are measured against
        // it. Only the uploaded picture is 64 wide.
        EXPECT_EQ(pool.width, 128);
        EXPECT_EQ(Record(pool.texture).width, 64);
        EXPECT_TRUE(pool.has_alpha);
    }
}

TEST_F(MapTextures, OnlyTheKnownDamagedTextureHasItsFirstRowRepaired) {
    // A mip texture header takes 40 bytes: 16 for the name, 8 for the two sides and 16 for four
    // level offsets. The first level's pixels follow directly.
    constexpr size_t HEADER = 40, SIDE = 32;
    Bytes damaged = HandMiptex("shot1sid", SIDE, 1);
    const std::span<uint8_t> pixels = std::span(damaged).subspan(HEADER, SIDE * SIDE);
    // Only the last row is 7. A first texel of 7 after loading therefore proves that the first row
    // was filled from the last.
    std::fill(pixels.end() - SIDE, pixels.end(), 7);
    // This copy keeps the name and the rows but not the checksum forced below, so it must come
    // through with its first texel still 1.
    Bytes other = damaged;
    // Two texels of the second row can give the picture any checksum.
    for (int guess = 0; guess <= UINT16_MAX && Crc16_OfBuffer(pixels) != 65393; guess++)
        Patch(damaged, HEADER + SIDE, guess, 2);

    for (const auto& [miptex, first_texel] : {std::pair{damaged, 7}, {other, 1}}) {
        sent_levels.clear();
        LoadWith({miptex, HandMiptex("b")});
        EXPECT_EQ(sent_levels.at(0).image.texels[0].r, first_texel);
    }
}

TEST_F(MapTextures, WhatHasNoPictureIsChequered) {
    // The first texture has a header without pixels and the second is absent altogether. Faces
    // that use either still need a texture to point at, and get the chequered one with its own
    // width of 16.
    map.SetTextures({formats::WriteMipTextureHeader("sky", 256, 128), {}});
    const BrushData& brush = Load("maps/a.bsp", map.File()).brush;
    EXPECT_EQ(brush.textures[1], nullptr);
    for (const Surface& surface : brush.surfaces) {
        EXPECT_EQ(Record(surface.texinfo->texture->texture).identifier, "notexture");
        EXPECT_EQ(surface.texinfo->texture->width, 16);
        EXPECT_FALSE(surface.texinfo->special);
    }
}

TEST_F(MapTextures, Version30TakesItsOwnPaletteOrTheListedArchives) {
    map = HandMap(30);
    // The key is accepted with its trailing space. The list is split at semicolons, an empty entry
    // does no harm, and directories are dropped after either kind of slash, leaving one.wad and
    // two.wad to be found under textures.
    SetEntities(R"({ "wad " ";c:\art\one.wad;/home/art/two.wad" })");
    AddFile("textures/one.wad",
            formats::WriteWad3({{"BRICK", formats::LumpType::MipTexture, HandMiptex("BRICK", 32)}}));
    AddFile("textures/two.wad", formats::WriteWad3({{"tile", formats::LumpType::MipTexture, HandMiptex("tile", 64)}}));
    const auto textures =
        LoadWith({HandMiptex("{fence", 16, 9), formats::WriteMipTextureHeader("brick", 16, 16),
                  formats::WriteMipTextureHeader("tile", 16, 16), formats::WriteMipTextureHeader("lost", 32, 32)});
    EXPECT_TRUE(textures[0]->has_alpha);
    // The shared palette would give 9, 0, 0 here, so green 1 and blue 2 show that the texture's
    // own palette was used.
    EXPECT_EQ(sent_levels[0].image.texels[0], (Texel{9, 1, 2, 255}));
    // Sizes come from the archive and not from the map's 16 by 16 header. BRICK is found although
    // the map spells it in lower case.
    EXPECT_EQ(textures[1]->width, 32);
    EXPECT_EQ(textures[2]->width, 64);
    EXPECT_EQ(Record(textures[3]->texture).identifier, "notexture");
}

TEST_F(MapTextures, TheLevelsSkyBoxOutlastsItsBrushItems) {
    SetEntities(R"({ "skyname" "dusk" "Sky" "no" } { "sky" "other" })");
    AddFile("scripts/textures.txt", "floor { grass maps/bush.bsp 1 }");
    RScript_LoadFile();
    HandMap bush;
    // The script entry matches floor. Other names keep the bush from asking for grass of its own.
    bush.SetTextures({HandMiptex("leaf"), HandMiptex("twig")});
    AddFile("maps/bush.bsp", bush.File());
    Load("maps/a.bsp", map.File());
    ASSERT_NE(rscript_table[1].grass[0].model, nullptr);
    AddFile("maps/crate.bsp", HandMap().File());
    ASSERT_NE(Mod_LoadByName("maps/crate.bsp"), nullptr);
    // One map loads during the level and another after it, yet there is a single clear. Brush
    // items must not touch the level's sky. The second entity's key is ignored as well.
    EXPECT_THAT(sky_calls, ElementsAre("clear", "dusk"));
}

TEST_F(MapTextures, FramesAreLinkedIntoChains) {
    const auto t = LoadWith({HandMiptex("+1lava"), HandMiptex("+Alava"), HandMiptex("+0other"), HandMiptex("+0lava")});
    EXPECT_EQ(t[3]->anim_next, t[0]);
    EXPECT_EQ(t[0]->anim_next, t[3]);
    // Each frame lasts two ticks, so two frames make a cycle of 4, and frame 1 is shown from tick
    // 2 up to 4.
    EXPECT_EQ(std::tuple(t[0]->anim_total, t[0]->anim_min, t[0]->anim_max), std::tuple(4, 2, 4));
    EXPECT_EQ(t[0]->alternate, t[1]);
    // The alternate chain leads back to the first frame of the main one, wherever that stands in
    // the list.
    EXPECT_EQ(t[1]->alternate, t[3]);
    EXPECT_EQ(t[2]->anim_next, t[2]);
    EXPECT_EQ(t[2]->alternate, nullptr);

    map.SetTextures({HandMiptex("+0slime"), HandMiptex("+2slime")});
    // Frame numbers must run on without a gap, because the chain is linked by counting up from 0.
    EXPECT_EQ(LoadFault("maps/a.bsp", map.File()), "fatal: Missing frame 1 of +0slime");
    map.SetTextures({HandMiptex("+0slime"), HandMiptex("+kslime")});
    EXPECT_EQ(LoadFault("maps/a.bsp", map.File()), "fatal: Bad animating texture +0slime");
}

} // namespace
