// Texture scripts.
#include "fixture.h"

#include "core/host_state.h"
#include "resources/rscript.h"

namespace {

class Scripts : public Resources {
protected:
    // Overwrites the script file and loads it, so the table reflects only the latest text.
    void Parse(std::string_view text) {
        AddFile("scripts/textures.txt", text);
        RScript_LoadFile();
    }
};

TEST_F(Scripts, KeywordsFillTheirBlocks) {
    // No script exists yet, which accounts for the failure line ahead of the success line in the
    // output below.
    RScript_LoadFile();
    AddImage("grain.tga", 2, 2);
    AddImage("wall.tga", 4, 4);
    // Only the word right before a brace names a block, so junk is dropped. Switches are cut to
    // whole numbers: blendfunc 1.5 is on and envmap 0.5 is off, just as smokefire 16.9 becomes 16.
    // The last block counts even without its closing brace.
    Parse("junk Wall { SET Alpha 0.5 set blendfunc 1.5 set envmap 0.5 turbvert 3 water water water what frain\n"
          "detail grain 8 smokefire 16.9 2.5 grass gone.mdl 0.8 }\r\npool { iswater map gone detail gone 1");
    EXPECT_EQ(TakeOutput(), " &f9000 *Failed to load Rscript &r\n *Loaded Rscript\n");
    EXPECT_EQ(RScript_FindByName("junk"), 0);
    ASSERT_EQ(RScript_FindByName("wALL"), 1);
    ASSERT_EQ(RScript_FindByName("pool"), 2);

    const Rscript &wall = rscript_table[1], &pool = rscript_table[2];
    EXPECT_TRUE(wall.blend && wall.smokefire && pool.map);
    EXPECT_FALSE(wall.envmap || wall.water || wall.map || wall.grass[0].model || pool.detail_texture);
    EXPECT_EQ(std::tie(wall.alpha, wall.turbvert, wall.detail_scale, wall.smokefire_height),
              std::tuple(0.5f, 3.0f, 8.0f, 16));
    EXPECT_EQ(Record(wall.detail_texture).identifier, "grain");
    EXPECT_EQ(Record(wall.map_texture).identifier, "Wall");
}

TEST_F(Scripts, CoordinatesScrollWaveAndScale) {
    Parse("a { scroll 1 -2 set texscale 2 } b { turb 20 4 } c { turb 20 0 }");
    host_real_seconds = 1.5;
    // Scrolling is added before scaling. After 1.5 seconds s is (1 + 1.5) * 2 = 5 and t is (1 - 3)
    // * 2 = -4.
    EXPECT_EQ(RScript_TransformS(1, 1), 5);
    EXPECT_EQ(RScript_TransformT(1, 1), -4);
    EXPECT_FLOAT_EQ(RScript_TransformS(5, 2), 5 + std::sin(2.0f) * std::sin(2.0f) / 4);
    // Block 3 waves with a scale of 0, which must not be divided by. The other indices name no
    // block, and the coordinate comes back unchanged.
    for (int index : {3, 0, -1, 600})
        EXPECT_EQ(RScript_TransformS(5, index), 5) << index;
}

TEST_F(Scripts, AnimationsFollowTheFrameClock) {
    for (const char* name : {"x.tga", "y.tga", "z.tga"})
        AddImage(name, 1, 1);
    Parse("a { anim 3 x y z water set animtime 0.5 }");
    ASSERT_TRUE(rscript_table[RScript_FindByName("a")].water);

    std::string shown;
    // Every frame lasts 0.5 seconds. Time 2.7 falls in the sixth step, which is z, although y was
    // never asked for on the way there.
    for (double time : {0.4, 0.6, 0.9, 1.1, 1.6, 2.7}) {
        host_frame_clock = time;
        shown += Record(RScript_CurrentAnimTexture(1)).identifier;
    }
    EXPECT_EQ(shown, "xyyzxz");
}

TEST_F(Scripts, WildScriptsAreHarmless) {
    // The stages refer to each other, one of them before its block exists. The frame counts and
    // times are negative, zero, huge or tiny, and the current frame must still stay inside its
    // array.
    std::string text = "a { stage b anim -1 } b { stage a anim 1 x set animtime 0 } c { anim 1e99 ";
    for (int i = 0; i < MAX_SCRIPT_FRAMES; i++)
        text += "x ";
    text += "water set animtime 1e-30 } " + std::string(5000, 'n') + " { } ";
    // The three blocks and the 5000 letter name take entries 1 to 4. Starting at 5 makes each name
    // equal its index, so 511 is the last that fits and 512 is not found.
    for (int i = 5; i < 600; i++)
        text += std::to_string(i) + " { } ";
    Parse(text);

    EXPECT_THAT(rscript_table[RScript_FindByName("a")].stages, ElementsAre(1, 2));
    EXPECT_THAT(rscript_table[RScript_FindByName("b")].stages, ElementsAre(2, 1));
    EXPECT_TRUE(rscript_table[RScript_FindByName("c")].water);
    for (int index : {1, 2, 3}) {
        RScript_CurrentAnimTexture(index);
        EXPECT_THAT(rscript_table[index].current_frame, testing::AllOf(testing::Ge(0), testing::Lt(MAX_SCRIPT_FRAMES)));
    }
    EXPECT_EQ(RScript_FindByName("511"), 511);
    EXPECT_EQ(RScript_FindByName("512"), 0);
}

} // namespace
