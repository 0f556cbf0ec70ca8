// Sweeps, hulls and trigger touches.
#include "server/collision.h"

#include "support/server_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace formats::progs;

// The server fixture is a base as well, so tests call Start, AddBox and the like directly, on a
// new server for each test.
struct Collision : testing::Test, ServerFixture {};

TEST_F(Collision, EachSizeOfBoxStopsJustShortOfAWall) {
    Start();
    // A point, a player and a box 64 wide and 88 high, so that sweeps are tried with each size of
    // hull.
    const std::pair<Vec3, Vec3> boxes[] = {{{}, {}}, {PLAYER_MINS, PLAYER_MAXS}, {{-32, -32, -24}, {32, 32, 64}}};
    for (const auto& [mins, maxs] : boxes) {
        const TraceResult trace = SV_SweepBox({0, 0, 100}, mins, maxs, {1000, 0, 100}, SweepType::Normal, nullptr);
        // The wall is at x = 512, and the box's leading face stops TRACE_EPSILON before it. For
        // the largest box the origin therefore ends at 480 less that epsilon.
        EXPECT_NEAR(trace.end_pos.x, 512 - maxs.x - TRACE_EPSILON, 0.001);
        EXPECT_EQ(trace.plane_normal, (Vec3{-1, 0, 0}));
        EXPECT_EQ(trace.ent, &sv_edicts[0]);
        EXPECT_FALSE(trace.start_solid);
    }
    EXPECT_TRUE(SV_SweepPoint({0, 0, -50}, {0, 0, -90}, SweepType::Normal, nullptr).all_solid);

    // Starting in the floor and ending in the room sets start_solid but not all_solid, which is
    // kept for sweeps that never leave solid, like the one above.
    const TraceResult leaving = SV_SweepPoint({0, 0, -50}, {0, 0, 50}, SweepType::Normal, nullptr);
    EXPECT_TRUE(leaving.start_solid && !leaving.all_solid && leaving.in_open);
}

TEST_F(Collision, TheSweepTypeAndTheOwnerDecideWhatIsHit) {
    Start();
    edict& monster = AddBox({200, 0, 100}, MoveType::None);
    edict& shot = AddBox({0, 0, 100}, MoveType::None, Solid::Box, {}, {});
    monster.fields.flags.Set(FLAG_MONSTER);
    const auto hit = [&](float y, SweepType type) {
        return SV_SweepPoint({0, y, 100}, {400, y, 100}, type, &shot).ent;
    };

    EXPECT_EQ(hit(0, SweepType::Normal), &monster);
    EXPECT_EQ(hit(0, SweepType::NoMonsters), nullptr);
    EXPECT_EQ(hit(30, SweepType::Normal), nullptr);
    // A missile meets a monster's box as if it were wider: passing 30 units from its centre hits
    // where a normal sweep misses, and 32 units is clear again.
    EXPECT_EQ(hit(30, SweepType::Missile), &monster);
    EXPECT_EQ(hit(32, SweepType::Missile), nullptr);
    // A shot passes through its owner, so it cannot hit whoever fired it.
    shot.fields.owner = monster;
    EXPECT_EQ(hit(0, SweepType::Normal), nullptr);
}

TEST_F(Collision, ATouchMayRemoveAnyTrigger) {
    constexpr Field<Entity> victim = field::enemy;
    Program game = Game();
    game.Define("trigger", [&] {
        self[field::solid] = Solid::Trigger;
        // Each touch is counted in the visitor's frags, then the trigger frees its victim if it
        // has one.
        self[field::touch] = Function("Touch", [&] {
            other[field::frags] += 1;
            If(self[victim], [&] { builtin::FreeEntity(self[victim]); });
        });
        builtin::SetBounds(self, Splat(-8), Splat(8));
    });
    formats::Map map = Room();
    for (int i = 0; i < 3; i++)
        map.AddEntity("trigger", {100, 100, 50});
    Start(map, std::move(game));

    edict& first = Find("trigger");
    // The first trigger's victim is the next edict, the second trigger. It is freed while the
    // touches are still being handed out, so the walk must skip it and go on to the third: two
    // touches, not three.
    first.fields.enemy = sv_edicts[NUM_FOR_EDICT(first) + 1];
    edict& visitor = AddBox({124, 100, 50}, MoveType::None); // face to face with the triggers
    SV_AttachEdict(visitor, Touches::Fire);
    EXPECT_EQ(visitor.fields.frags, 2);

    // Faces that meet count as touching. An eighth of a unit apart they do not, so the count stays
    // at 2.
    visitor.fields.origin.x += 0.125f;
    SV_AttachEdict(visitor, Touches::Fire);
    EXPECT_EQ(visitor.fields.frags, 2);
}

} // namespace
