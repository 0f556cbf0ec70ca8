// The camera, its tints and its rectangle, and the client's traces.
#include "client/cvars.h"
#include "client/screen.h"
#include "client/tint.h"
#include "client/view.h"
#include "core/host_state.h"
#include "support/client_fixture.h"
#include "world/client_trace.h"
#include "world/view.h"

#include <gmock/gmock.h>

namespace {

// Compares by the distance between the points, not by each axis, and prints the actual vector when
// it fails.
MATCHER_P(IsNear, wanted, "") {
    *result_listener << arg.x << " " << arg.y << " " << arg.z;
    return Length(arg - wanted) < 0.1f;
}

// A client that has joined a level and stands as entity 1 at z 24. With a view height of 22 the
// eye is at 46, the base of the heights expected below. Each computed view stands for a frame of
// 0.1 seconds.
struct View : testing::Test, ClientFixture {
    using ClientFixture::Run;

    View() {
        Join();
        host_frame_seconds = 0.1;
        cl.view_height = 22;
        player.origin = {0, 0, 24};
    }
    // Bound before the constructor's body runs, so Join must leave this entity where it is in
    // memory.
    ClientEntity& player = client_entities[1];
};

TEST_F(View, AHitFromTheRightFlashesAndRollsAndFades) {
    // Coordinates travel in eighths of a unit: -800 is y -100, which is to the right of a player
    // who looks along x.
    Receive(formats::ByteWriter().U8(svc_damage).U8(0).U8(40).I16(0).I16(-800).I16(24 * 8));
    V_ComputeView();
    EXPECT_THAT(view_def.angles, IsNear(Vec3{0, 0, 12}));
    EXPECT_FLOAT_EQ(V_MixTints().r, 1);
    EXPECT_FLOAT_EQ(V_MixTints().a, 60 / 255.0f);
    // Both calls are needed: computing the view wears off the roll, applying the tints fades the
    // flash.
    for (int frame = 0; frame < 6; frame++) {
        V_ComputeView();
        V_ApplyTints();
    }
    EXPECT_EQ(view_def.angles[ROLL], 0);
    EXPECT_EQ(V_MixTints().a, 0);
    cl.stats[STAT_HEALTH] = 0;
    V_ComputeView();
    EXPECT_EQ(view_def.angles[ROLL], 80);
}

TEST_F(View, TintsAreLaidOverEachOther) {
    V_ContentsTint(CONTENTS_LAVA);
    cl.items = 1 << 22 | 1 << 20;
    V_ApplyTints();
    // Two layers of 150/255 and 30/255 give 1 - 0.4118 * 0.8824 = 0.6367; a third of 30/255 would
    // give 0.679. So only one of the two powers adds its tint.
    EXPECT_NEAR(V_MixTints().a, 0.6367, 0.001);
    EXPECT_NEAR(V_MixTints().b, 0.1848, 0.001);
}

TEST_F(View, StairsAreSmoothedAndThePitchDriftsBack) {
    V_ComputeView();
    cl.on_ground = true;
    cl.old_time = cl.time - 0.1;
    // The eye climbs 8 units in each 0.1 seconds, so a step of 16 takes two frames: 54, then 62.
    // The pitch falls by 50 a frame and stops at 0 without overshooting.
    player.origin.z += 16;
    cl.view_angles[PITCH] = 60;
    Run("centerview");
    V_ComputeView();
    EXPECT_THAT(view_def.origin, IsNear(Vec3{0, 0, 54}));
    EXPECT_FLOAT_EQ(cl.view_angles[PITCH], 10);
    V_ComputeView();
    EXPECT_THAT(view_def.origin, IsNear(Vec3{0, 0, 62}));
    EXPECT_EQ(cl.view_angles[PITCH], 0);
}

TEST_F(View, BobsWithSpeedAndSurvivesWildSettings) {
    cl.velocity = {100, 0, 0};
    cl.time = 0.15;
    V_ComputeView();
    EXPECT_THAT(view_def.origin, IsNear(Vec3{0, 0, 48}));
    // The weapon's model index of -5 must give no model instead of reaching outside the model
    // list.
    Receive(formats::ByteWriter().U8(svc_damage).U8(0).U8(40).Zeros(6).U8(svc_updatestat).U8(STAT_WEAPON).I32(-5));
    // Zero periods and speeds would be divisors, and must not let infinities or NaN into the view.
    Run("cl_bobcycle 0; cl_bobup 0; v_kicktime 0; cl_rollspeed 0");
    V_ComputeView();
    EXPECT_TRUE(IsFinite(view_def.origin) && IsFinite(view_def.angles) && IsFinite(cl.view_model.origin));
    EXPECT_EQ(cl.view_model.model, nullptr);
}

TEST_F(View, TheWeaponSwaysAtRestAndSettlesOnTheMove) {
    const auto widest_sway = [](int frames) {
        float widest = 0;
        for (int frame = 0; frame < frames; frame++) {
            V_ComputeView();
            widest = std::max(widest, std::abs(cl.view_model.angles[YAW]));
        }
        return widest;
    };
    EXPECT_NEAR(widest_sway(300), 5, 0.5);
    cl.velocity = {100, 0, 0};
    cl.time = 0.15;
    // Only lets the sway die down; the next 50 frames must then be exactly still.
    widest_sway(101);
    EXPECT_EQ(widest_sway(50), 0);
    EXPECT_NEAR(view_def.origin.y, 1, 0.05); // the eye has moved one unit to the left
}

TEST_F(View, TheChaseCameraStopsAtWalls) {
    Run("toggleviewmode");
    V_ComputeView();
    EXPECT_THAT(view_def.origin, IsNear(Vec3{9, 0, 46}));
    Run("toggleviewmode");
    V_ComputeView();
    EXPECT_THAT(view_def.origin, IsNear(Vec3{-100, 0, 62}));
    // The camera would stand at -562, but the wall is at -512. It stops halfway along its path, so
    // it has also risen only 8 of its 16 units.
    player.origin.x = -462;
    V_ComputeView();
    EXPECT_THAT(view_def.origin, IsNear(Vec3{-512, 0, 54}));
}

TEST_F(View, TheRectangleFollowsViewsize) {
    // Sizes are held between limits: 10 gives a width of 192, which is 30 percent of 640, and 500
    // fills the screen without a status bar. Every rectangle is 4:3, so fov_y never changes.
    const std::pair<const char*, std::array<int, 5>> cases[] = {
        {"viewsize 50", {160, 120, 320, 240, 48}},
        {"viewsize 110", {0, 0, 640, 480, 24}},
        {"viewsize 500", {0, 0, 640, 480, 0}},
        {"viewsize 10", {224, 168, 192, 144, 48}},
    };
    for (const auto& [command, expected] : cases) {
        Run(command);
        SCR_ComputeViewRect();
        EXPECT_EQ((std::array{view_def.x, view_def.y, view_def.width, view_def.height, scr_status_lines}), expected);
        EXPECT_NEAR(view_def.fov_y, 73.74, 0.01);
    }
    Run("fov 200");
    SCR_ComputeViewRect();
    // The limit is written back to the cvar itself, not just used for the view.
    EXPECT_STREQ(scr_fov.text, "170");
}

TEST_F(View, TracesMeetWallsTurnedModelsAndBoxes) {
    EXPECT_EQ(CL_TraceFraction({0, 0, 10}, {100, 0, 10}), 1);
    const ClientTrace wall = CL_TraceSegment({0, 0, 10}, {1024, 0, 10});
    EXPECT_FLOAT_EQ(wall.end_pos.x, 512 - TRACE_EPSILON);
    EXPECT_THAT(wall.plane_normal, IsNear(Vec3{-1, 0, 0}));
    const ClientTrace buried = CL_TraceSegment({0, 0, -10}, {9, 0, -10});
    EXPECT_TRUE(buried.start_solid && buried.all_solid);

    // The level itself, turned by 30 degrees about x 100. Its wall lies 512 - 16 = 496 away for
    // this hull, and the slanted path meets it after 496 / cos 30 = 572.7, at 672.7.
    const TraceObstacle turned{.model = cl.world_model, .origin = {100, 0, 0}, .angles = {0, 30, 0}};
    const ClientTrace slanted = CL_TraceAgainstModel(turned, {100, 0, 50}, {-16, -16, -24}, {16, 16, 32}, {900, 0, 50});
    EXPECT_THAT(slanted.end_pos, IsNear(Vec3{672.7f, 0, 50}));
    EXPECT_THAT(slanted.plane_normal, IsNear(Vec3{-0.866f, -0.5f, 0}));
    // Without a model the obstacle is its box: 100 - 10 - 5 = 85.
    const TraceObstacle box{.origin = {100, 0, 0}, .mins = Splat(-10), .maxs = Splat(10)};
    EXPECT_THAT(CL_TraceAgainstModel(box, {}, Splat(-5), Splat(5), {200, 0, 0}).end_pos, IsNear(Vec3{85, 0, 0}));
}

} // namespace
