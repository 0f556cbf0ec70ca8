// The texture manager, scaling, and the palette.
#include "fixture.h"

#include "core/args.h"
#include "core/command.h"
#include "core/host_state.h"
#include "resources/cvars.h"
#include "resources/image.h"
#include "resources/palette.h"

#include <GL/gl.h>

namespace {

using Textures = Resources;

// The height follows from the number of levels, which must be a multiple of the width. Under the
// test palette an index becomes the red value, so Reds can read the levels back.
TexelImage RedLevels(int width, const Bytes& levels) {
    return Image_ToRGBA({width, static_cast<int>(levels.size()) / width, levels});
}

Bytes Reds(const TexelImage& image) {
    Bytes reds;
    for (Texel texel : image.texels)
        reds.push_back(texel.r);
    return reds;
}

TEST_F(Textures, EachPictureOfAnIdentifierIsUploadedOnce) {
    const Bytes first = {1, 2}, second = {3, 4};
    // The second round must return the same numbers without uploading, leaving four uploads in
    // all. Different pixels, or the same bytes in another shape, count as a new picture. A taken
    // or empty identifier gets a made-up one.
    for (int round = 0; round < 2; round++) {
        EXPECT_EQ(GL_LoadTexture("a", {2, 1, first}), 1);
        EXPECT_EQ(GL_LoadTexture("a", {2, 1, second}), 2);
        EXPECT_EQ(GL_LoadTexture("a", {1, 2, first}), 3);
        EXPECT_EQ(GL_LoadTexture("", {2, 1, first}), 4);
    }
    EXPECT_EQ(sent_levels.size(), 4u);
    EXPECT_EQ(Record(2).identifier, "a_0");
    EXPECT_EQ(Record(4).identifier, "argh_0");
}

TEST_F(Textures, ADedicatedServerOnlyKeepsRecordsUntilTheTableIsFull) {
    sys_dedicated_mode = true;
    AddImage("a.tga", 2, 2);
    EXPECT_EQ(GL_TextureFromImageFile("a"), 0);

    const Bytes dot = {0};
    for (int i = 1; i <= MAX_GL_TEXTURES; i++)
        ASSERT_EQ(GL_LoadTexture(std::to_string(i), {1, 1, dot}), i);
    EXPECT_THAT(ErrorText<HostError>([&] { GL_LoadTexture("extra", {1, 1, dot}); }), HasSubstr("extra"));
    // A known identifier is still found when the table is full, so the lookup has to come before
    // the check for room.
    EXPECT_EQ(GL_LoadTexture("7", {1, 1, dot}), 7);
    EXPECT_TRUE(sent_levels.empty());
}

TEST_F(Textures, SidesBecomePowersOfTwoWithinAnyLimit) {
    // The variable has to be registered first, or the loop's Cvar_Set would have nothing to set.
    Cvar_RegisterVariable(gl_max_size);
    // A side is rounded up to a power of two, so 320 becomes 512, but 1024 is the ceiling even
    // under a limit of 4096. A limit of 300 acts as 256, and zero or less counts as no limit.
    const std::tuple<const char*, int, int> cases[] = {{"4096", 1, 2},       {"4096", 320, 512}, {"4096", 256, 256},
                                                       {"4096", 3000, 1024}, {"256", 320, 256},  {"300", 320, 256},
                                                       {"1", 320, 1},        {"0", 320, 512},    {"-5", 320, 512}};
    for (const auto& [limit, side, expected] : cases) {
        Cvar_Set("gl_max_size", limit);
        EXPECT_EQ(GL_UploadSize(side), expected) << limit;
    }
}

TEST_F(Textures, IndexedPicturesConvertWholeAndHaveAlphaOnlyWhenTheyNeedIt) {
    Bytes large(1024 * 512, 7);
    GL_LoadTexture("solid", {1024, 512, large}, {.alpha = true});
    // One transparent texel is enough to turn alpha on, but only if the caller asked for it. The
    // last texel is checked below to show that the conversion reaches the end of a large picture.
    large[0] = TRANSPARENT_PALETTE_INDEX;
    GL_LoadTexture("holed", {1024, 512, large}, {.alpha = true});
    GL_LoadTexture("unasked", {1024, 512, large});
    ASSERT_EQ(sent_levels.size(), 3u);
    EXPECT_EQ(sent_levels[0].image.texels.back(), (Texel{7, 0, 0, 255}));
    EXPECT_THAT((std::array{sent_levels[0].alpha, sent_levels[1].alpha, sent_levels[2].alpha}),
                ElementsAre(false, true, false));

    GL_LoadFullbrightMask("lamp", {2, 2, Bytes{223, 224, 0, 254}});
    EXPECT_THAT(sent_levels[3].image.texels,
                ElementsAre(Texel{}, Texel{224, 0, 0, 255}, Texel{}, Texel{254, 0, 0, 255}));
}

TEST_F(Textures, MipLevelsAreFilteredDownToOneTexel) {
    GL_LoadTexture("wide", {8, 2, Bytes{0, 8, 16, 24, 40, 40, 100, 100, 2, 11, 16, 24, 40, 40, 100, 100}},
                   {.mipmap = true});
    ASSERT_EQ(sent_levels.size(), 4u);
    // Averages are cut to whole numbers at each level: 0, 8, 2 and 11 give 5, then 5 and 20 give
    // 12, and 12 and 70 give 41.
    EXPECT_THAT(Reds(sent_levels[1].image), ElementsAre(5, 20, 40, 100));
    EXPECT_THAT(Reds(sent_levels[2].image), ElementsAre(12, 70));
    EXPECT_THAT(Reds(sent_levels[3].image), ElementsAre(41));
    EXPECT_EQ(sent_levels[3].level, 3);
    // A picture one texel wide has no neighbour across, so pairs are averaged downwards instead.
    EXPECT_THAT(Reds(GL_BoxDownsample(RedLevels(1, {0, 10, 100, 200}))), ElementsAre(5, 150));
}

TEST_F(Textures, ResamplingBlendsNeighboursAndRepeatsTheLastTexel) {
    // Doubling steps half a texel at a time, so 0 and 100 have 50 between them. Past the last
    // texel there is nothing to blend with and it repeats. The row between blends both ways,
    // giving 85 from 50 and 120.
    EXPECT_THAT(Reds(GL_ResampleImage(RedLevels(2, {0, 100, 200, 41}), 4, 4)),
                ElementsAre(0, 50, 100, 100, /**/ 100, 85, 70, 70, /**/ 200, 120, 41, 41, /**/ 200, 120, 41, 41));
    // Shrinking 5 rows to 2 steps by 2.5, so the second sample lies halfway between 20 and 40.
    EXPECT_THAT(Reds(GL_ResampleImage(RedLevels(1, {0, 10, 20, 40, 80}), 1, 2)), ElementsAre(0, 30));
}

TEST_F(Textures, TheFilterModeReachesEveryMipmappedTexture) {
    Cmd_AddCommand("gl_texturemode", GL_TextureModeCommand);
    GL_LoadTexture("wall", {1, 1, Bytes{0}}, {.mipmap = true});
    GL_LoadTexture("icon", {1, 1, Bytes{0}});
    // Each texture sends a minifying and a magnifying filter. The command below resends one pair
    // only, because the icon has no mipmaps.
    EXPECT_THAT(sent_filters, ElementsAre(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR));

    sent_filters.clear();
    EXPECT_EQ(CoreFixture::Run("gl_texturemode gl_nearest_mipmap_linear; gl_texturemode soft; gl_texturemode"),
              "bad filter name\nGL_NEAREST_MIPMAP_LINEAR\n");
    EXPECT_THAT(sent_filters, ElementsAre(GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST));
}

TEST_F(Textures, ThePaletteFollowsGamma) {
    PaletteBytes palette{0, 100, 254, 255, 127, 0};
    PaletteBytes darker = palette;
    VID_ApplyGammaToPalette(palette);
    EXPECT_THAT(std::span(palette).first(4), ElementsAre(1, 101, 255, 255));
    COM_SetupArgs({"-gamma", "2"});
    VID_ApplyGammaToPalette(darker);
    // Gamma works on the value plus one out of 256. So 127 counts as one half, which squared is a
    // quarter, or 64.
    EXPECT_EQ(darker[4], 64);

    VID_LoadPalette(palette);
    // The palette was already raised by the first gamma call, hence 128 and 1 where it began with
    // 127 and 0. The last entry is the transparent one and is cleared completely.
    EXPECT_EQ(vid_palette_rgba[1], (Texel{255, 128, 1, 255}));
    EXPECT_EQ(vid_palette_rgba[255], Texel{});
    EXPECT_EQ(ErrorText<FatalError>(Host_LoadPaletteFile), "Couldn't load gfx/palette.lmp");
}

} // namespace
