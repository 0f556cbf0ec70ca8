// The renderer's sums that stand alone.
#include "core/math.h"
#include "renderer/level/lightmaps.h"
#include "renderer/level/mirrors.h"
#include "renderer/models/alias_light.h"
#include "renderer/models/player_skin.h"

#include <gtest/gtest.h>

namespace {

// A refused request must leave the packer as it was, because the loop below still expects its
// first rectangle at 0, 0.
TEST(BlockPacker, FillsFromTheTopLeftWithoutOverlap) {
    BlockPacker packer;
    // The width must stay below the block's own, so a full-width strip is refused even at a height
    // of 1.
    EXPECT_FALSE(packer.Take(LIGHTMAP_BLOCK_SIZE, 1));
    EXPECT_FALSE(packer.Take(1, LIGHTMAP_BLOCK_SIZE + 1));

    std::array<std::array<int, LIGHTMAP_BLOCK_SIZE>, LIGHTMAP_BLOCK_SIZE> uses{};
    int filled = 0;
    for (int i = 0; i < 2000; i++) {
        // Widths run through 1 to 18 and heights through 1 to 17. As 18 and 17 share no factor,
        // each pairing turns up once in 306 steps.
        const int width = 1 + i * 7 % 18, height = 1 + i * 5 % 17;
        const auto place = packer.Take(width, height);
        ASSERT_TRUE(i > 0 || (place->s == 0 && place->t == 0));
        // A refused rectangle adds no texels, and the loop goes on, since a later, smaller one may
        // still fit.
        for (int texel = 0; place && texel < width * height; texel++, filled++) {
            const int row = place->t + texel / width, column = place->s + texel % width;
            // The count before the increment must be 0, which catches an overlap, and at() throws
            // for a texel outside the block.
            ASSERT_EQ(uses.at(static_cast<size_t>(row)).at(static_cast<size_t>(column))++, 0);
        }
    }
    EXPECT_GT(filled, LIGHTMAP_BLOCK_SIZE * LIGHTMAP_BLOCK_SIZE * 2 / 3);
}

TEST(Viewport, ScalesToTheWindowAndOverlapsTheBorder) {
    const auto viewport = [](ViewDef view) {
        const DrawableRect rect = R_Viewport(view, {320, 240}, {0, 0, 640, 480});
        return std::array{rect.x, rect.y, rect.width, rect.height};
    };
    // A view that fills the 320 by 240 screen is doubled to the window and gains no extra pixels.
    EXPECT_EQ(viewport({.width = 320, .height = 240}), (std::array{0, 0, 640, 480}));
    // Doubling gives 80 to 560 across, and one pixel more on either side makes 79 and 482. The y
    // counts from the bottom, (240 - 20 - 180) * 2 = 80, and the height of 360 grows by one at the
    // top.
    EXPECT_EQ(viewport({.x = 40, .y = 20, .width = 240, .height = 180}), (std::array{79, 80, 482, 361}));
}

TEST(Mirror, ReflectsTheEyeAndItsDirection) {
    const ViewDef view{.origin = {10, 20, 30}, .angles = {20, 30, 5}};
    // The wall at x 100 sends the eye from 10 to 2 * 100 - 10 = 190 and yaw 30 to 150. The floor
    // negates z and pitch instead. Both negate roll.
    const ViewDef in_wall = R_ReflectedView(view, {{1, 0, 0}, 100}), in_floor = R_ReflectedView(view, {{0, 0, 1}, 0});
    EXPECT_EQ(in_wall.origin, (Vec3{190, 20, 30}));
    EXPECT_LT(Length(in_wall.angles - Vec3{20, 150, -5}), 0.01);
    EXPECT_EQ(in_floor.origin, (Vec3{10, 20, -30}));
    EXPECT_LT(Length(in_floor.angles - Vec3{-20, 30, -5}), 0.01);
}

TEST(PlayerColors, ReplaceTwoRampsAndReverseTheUpperOnes) {
    // The upper four bits, 4, move 16..31 to the row at 64. The lower four, 13, move 96..111 to
    // the row at 208, which runs backwards, so 96 gives 223. The cases just outside both ranges
    // must stay as they are.
    const ColorTranslation table = R_PlayerTranslation(0x4D);
    const std::pair<size_t, int> cases[] = {{15, 15}, {16, 64}, {31, 79}, {32, 32}, {96, 223}, {111, 208}, {112, 112}};
    for (const auto& [index, replacement] : cases)
        EXPECT_EQ(table[index], replacement) << index;
}

TEST(Shading, KeepsItsRangeAndItsLightStillInTheWorld) {
    // The last two yaws lie outside 0 to 360 and have to wrap.
    for (const float yaw : {0.0f, 10.0f, 90.0f, -100.0f, 725.0f}) {
        const ShadeRow row = R_ShadeRowAt(yaw);
        const auto [darkest, brightest] = std::minmax_element(row.begin(), row.end());
        EXPECT_NEAR(*darkest, 0.71, 0.011);
        EXPECT_NEAR(*brightest, 1.96, 0.031);

        // The row has one shade for each vertex normal, in the same order, so the brightest
        // shade's index finds its normal.
        const Vec3 normal = vertex_normals[static_cast<size_t>(brightest - row.begin())];
        const Axes axes = Math_AnglesToVectors({0, yaw, 0});
        // A model's y axis points left, hence the minus before the right vector.
        const Vec3 in_world = axes.forward * normal.x - axes.right * normal.y + axes.up * normal.z;
        // Whatever the yaw, the brightest normal must point within about 14 degrees of the same
        // direction in the world.
        EXPECT_GT(Dot(in_world, Normalized({1, 0, 1})), 0.97) << yaw;
    }
}

} // namespace
