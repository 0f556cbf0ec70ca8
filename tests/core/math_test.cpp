// Angles, axes, planes and the table of normals.
#include "core/math.h"
#include "core/vertex_normals.h"

#include <gmock/gmock.h>

// Compares by the length of the difference, so the three components share one tolerance. Exact
// comparison could fail, because the sine and cosine of right angles come out only near 0 and 1.
MATCHER_P(IsNear, expected, "") {
    return Length(arg - expected) < 1e-5f;
}

TEST(Math, AnglesGiveTheAxesOfAView) {
    const Axes north = Math_AnglesToVectors({0, 90, 0});
    EXPECT_THAT(north.forward, IsNear(Vec3{0, 1, 0}));
    EXPECT_THAT(north.right, IsNear(Vec3{1, 0, 0}));
    EXPECT_THAT(Math_AnglesToVectors({90, 0, 0}).forward, IsNear(Vec3{0, 0, -1}));
    EXPECT_THAT(Math_AnglesToVectors({0, 0, 90}).right, IsNear(Vec3{0, 0, -1}));
    // These angles turn about all three axes at once, so a wrong sign or a swapped order that
    // right angles can hide shows up here.
    const Axes any = Math_AnglesToVectors({20, 130, -50});
    EXPECT_THAT(Cross(any.right, any.forward), IsNear(any.up));
    EXPECT_THAT(Math_RotateAboutAxis({0, 0, 1}, {1, 0, 5}, 90), IsNear(Vec3{0, 1, 5}));
}

TEST(Math, AnglesWrapOntoTheirGrid) {
    EXPECT_EQ(Math_WrapAngle(450), 90);
    // The grid has 65536 steps to a turn. -1 degree is -182.04 steps, cut to -182, which wraps to
    // 65354 and so reads a little above 359.
    EXPECT_FLOAT_EQ(Math_WrapAngle(-1), 65354 * 360.0f / 65536);
    EXPECT_EQ(Math_AngleDelta(350, 10), 20);
}

TEST(Math, BoxesAreSortedByPlanes) {
    const auto side = [](Vec3 normal, float dist) { return BoxOnPlaneSide(Splat(-1), Splat(1), {normal, dist}); };
    EXPECT_EQ(side({1, 0, 0}, 0), SIDE_BOTH);
    EXPECT_EQ(side({1, 0, 0}, 2), SIDE_BACK);
    // Along this normal the box reaches 0.6 + 0.8 = 1.4 either way, so a plane at -1.5 just misses
    // it and one at 1.3 still cuts it.
    EXPECT_EQ(side({0.6f, -0.8f, 0}, -1.5f), SIDE_FRONT);
    EXPECT_EQ(side({0.6f, -0.8f, 0}, 1.3f), SIDE_BOTH);
}

TEST(VertexNormals, AreSpreadEvenlyOverTheSphere) {
    for (const Vec3& normal : vertex_normals) {
        // The largest dot product belongs to the smallest angle, so the search starts at -1, the
        // least that two unit vectors can give.
        float nearest = -1;
        for (const Vec3& other : vertex_normals)
            if (&other != &normal)
                nearest = std::max(nearest, Dot(normal, other));
        EXPECT_NEAR(Length(normal), 1, 1e-6);
        EXPECT_NEAR(std::acos(nearest) / DEGREES_TO_RADIANS, 17, 2);
    }
}
