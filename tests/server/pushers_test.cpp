// Lifts, doors and turning platforms.
#include "server/collision.h"
#include "support/server_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace formats::progs;

// Allowed error for positions in map units and for angles in degrees.
constexpr float CLOSE = 0.1f;

// Starts a level with one moving brush entity, whose velocity the tests then set directly through
// the returned fields. One tick is a twentieth of a second: twenty of them turn a platform by 90
// degrees at 90 degrees a second.
struct Pushers : testing::Test, ServerFixture {
    // A pusher that counts in `frags` how often it was blocked, and stops when it thinks.
    EdictFields& StartWithPusher(Vec3 mins, Vec3 maxs, formats::Map map = Room()) {
        Program game = Game();
        game.Define("pusher", [] {
            self[field::solid] = Solid::Brush;
            self[field::move_type] = MoveType::Pusher;
            self[field::blocked] = Function("Blocked", [] { self[field::frags] += 1; });
            self[field::think] = Function("Halt", [] { self[field::velocity] = Vec3{}; });
            // Far enough ahead that Halt does not run during a test, unless the test brings it
            // forward.
            self[field::next_think] = 1000;
            builtin::AssignModel(self, self[field::model]);
        });
        map.AddBrushEntity("pusher", formats::BoxBrush(mins, maxs));
        Start(map, std::move(game));
        return Find("pusher").fields;
    }

    const EdictFields& AddRider(Vec3 origin) {
        const EdictFields& rider = AddBox(origin, MoveType::Step).fields;
        // Gives the box time to drop and settle before anything moves.
        Tick(5);
        return rider;
    }
};

// In 1.23 seconds at 100 units a second the lift rises 123. That is no whole number of ticks, so
// the last move must be cut short; 25 full ticks would reach 125. The player's origin is 24 above
// the lift's top, which started at 0.5.
TEST_F(Pushers, ALiftCarriesItsRiderAndStopsWhenItsThinkIsDue) {
    EdictFields& lift = StartWithPusher({-64, -64, -16}, {64, 64, 0.5f});
    const EdictFields& player = Join().Player().fields;
    Tick(3);
    lift.velocity = {0, 0, 100};
    lift.next_think = lift.local_time + 1.23f;
    Tick(40);
    EXPECT_NEAR(lift.origin.z, 123, 0.01);
    EXPECT_NEAR(player.origin.z, 123 + 24.5, CLOSE);
    EXPECT_EQ(lift.frags, 0);
}

// Unhindered, the front of the door would go from 420 to 520 in twenty ticks. The victim comes to
// rest near 496 and stops it about 16 units short of that, half the victim's width.
TEST_F(Pushers, ADoorShovesUntilItIsBlockedAndItsClockStops) {
    EdictFields& door = StartWithPusher({400, -64, 0}, {420, 64, 128});
    const EdictFields& victim = AddRider({450, 0, 25});
    door.velocity = {100, 0, 0};
    Tick(20);
    EXPECT_NEAR(victim.origin.x, 496, 5);
    EXPECT_LE(door.origin.x + 420, victim.origin.x - 16 + CLOSE);
    EXPECT_GT(door.frags, 0);

    // While blocked, the door's own clock stands still along with it, so its think comes no
    // nearer.
    const float time = door.local_time, x = door.origin.x;
    Tick(5);
    EXPECT_NEAR(door.local_time, time, 0.001);
    EXPECT_EQ(door.origin.x, x);
}

// The front reaches 500, well past the corpse's near side at 474. Instead of blocking, the corpse
// has its box shrunk to nothing.
TEST_F(Pushers, ADoorFlattensACorpse) {
    EdictFields& door = StartWithPusher({400, -64, 0}, {420, 64, 128});
    const EdictFields& corpse = AddBox({490, 0, 25}, MoveType::Toss, Solid::Not).fields;
    door.velocity = {100, 0, 0};
    Tick(16);
    EXPECT_EQ(door.frags, 0);
    EXPECT_EQ(corpse.mins, corpse.maxs);
}

TEST_F(Pushers, ATurningPlatformTakesItsRiderRound) {
    EdictFields& platform = StartWithPusher({-200, -200, 0}, {200, 200, 16});
    const EdictFields& rider = AddRider({100, 0, 41});
    platform.angular_velocity = {0, 90, 0};
    Tick(20);
    EXPECT_NEAR(platform.angles[YAW], 90, CLOSE);
    EXPECT_NEAR(rider.angles[YAW], 90, CLOSE);
    // A quarter turn takes (100, 0) to (0, 100), and the rider stands at 16 + 24 = 40.
    EXPECT_LT(Length(rider.origin - Vec3{0, 100, 40}), 0.5);
}

// One tick turns the arm by 10 degrees, which sweeps it into the victim. The victim's box ends at
// y = 18 and the obstacle begins at 20, so it cannot give way. The whole move is undone, for the
// rider on top as well.
TEST_F(Pushers, ABlockedTurnPutsEveryoneBack) {
    formats::Map map = Room();
    map.AddBox({40, 20, 0}, {300, 60, 128});
    EdictFields& arm = StartWithPusher({0, -40, 0}, {200, -16, 64}, map);
    const EdictFields& rider = AddRider({10, -30, 89});
    const EdictFields& victim = AddRider({150, 2, 25});
    // Copies, because the references above follow the entities as they move.
    const Vec3 rider_origin = rider.origin, victim_origin = victim.origin;

    arm.angular_velocity = {0, 200, 0};
    Tick();
    EXPECT_EQ(arm.frags, 1);
    EXPECT_EQ(arm.angles, Vec3{});
    EXPECT_EQ(rider.angles, Vec3{});
    EXPECT_LT(Length(rider.origin - rider_origin) + Length(victim.origin - victim_origin), CLOSE);
}

} // namespace
