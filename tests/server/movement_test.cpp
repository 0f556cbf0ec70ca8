// Players, monsters and loose things in small maps.
#include "server/collision.h"
#include "server/hooks.h"
#include "server/monster_move.h"
#include "support/server_fixture.h"
#include "world/cvars.h"

#include <gmock/gmock.h>

namespace {

using namespace formats::progs;
using testing::HasSubstr;

// The forward speed comes first and the upward speed last. 400 is more than the top speed of 320,
// so the limit and not the input decides how fast a player gets.
constexpr MoveCommand RUN{400, 0, 0};
constexpr float STANDING = -PLAYER_MINS.z; // the height of the origin above the floor
constexpr float CLOSE = 0.1f;

// The tests start a level on a small map, write straight into the fields of edicts, advance the
// server with Tick and compare the fields afterwards. A tick lasts 0.05 seconds: 100 units a
// second make 5 units, and gravity adds 40 units a second of downward speed.
struct Movement : testing::Test, ServerFixture {
    using ServerFixture::Run;

    // Runs east from the middle of the room.
    const EdictFields& RunEast(const formats::Map& map, int ticks = 40) {
        Start(map);
        TestClient& client = Join();
        client.SendMove(RUN);
        Tick(ticks);
        // The fields belong to the level that was just started, so callers read them before
        // another RunEast starts the next one.
        return client.Player().fields;
    }

    // The ledge fills the eastern side from x = 128. A player's box reaches 16 units to each side
    // of its origin, so a player that cannot get up stops at x = 112.
    static formats::Map RoomWithLedge(float height) {
        formats::Map map = Room();
        map.AddBox({128, -512, 0}, {512, 512, height});
        return map;
    }

    // What is passed as flags replaces FLAG_ON_GROUND, so falling, flying and swimming monsters
    // start without it. A turn speed of 360 lets a monster face any direction within one step.
    edict& AddMonster(Vec3 origin, int flags = FLAG_ON_GROUND) {
        edict& monster = AddBox(origin, MoveType::Step, Solid::SlideBox);
        monster.fields.flags.Set(FLAG_MONSTER | flags);
        monster.fields.yaw_turn_speed = 360;
        return monster;
    }
};

TEST_F(Movement, APlayerReachesTheTopSpeedAndFrictionStopsIt) {
    Start();
    TestClient& client = Join();
    const EdictFields& player = client.Player().fields;
    client.SendMove(RUN, {0, 90, 0});
    Tick(12);
    EXPECT_NEAR(player.velocity.y, 320, CLOSE);
    EXPECT_NEAR(player.origin.z, STANDING, CLOSE);
    EXPECT_TRUE(player.flags.Has(FLAG_ON_GROUND));

    client.SendMove({});
    Tick();
    // Friction takes 4 * 0.05 = a fifth of the speed in a tick, which leaves 256.
    EXPECT_NEAR(player.velocity.y, 320 * (1 - 4 * TICK_SECONDS), CLOSE);
    Tick(12);
    // Losing a fifth each tick would still leave about 18 after twelve more ticks. The exact zero
    // shows that a slow player is braked harder than in proportion to its speed.
    EXPECT_EQ(player.velocity, Vec3{});
}

TEST_F(Movement, APlayersStateDecidesWhatItsInputDoes) {
    Start(RoomWithLedge(64), Game(SystemSet::Enhanced));
    TestClient& client = Join();
    EdictFields& player = client.Player().fields;
    ED_SetExtra(client.Player(), ExtraField::PullStrength, 4);
    player.origin = {0, 0, 200};
    player.flags.Clear(FLAG_ON_GROUND);
    // A full copy of the fields. Each case changes a few of them, and expect_velocity puts the
    // copy back afterwards, so that no case inherits the position, speed or flags of the one
    // before.
    const EdictFields in_the_air = player;
    const auto expect_velocity = [&](const char* state, MoveCommand move, Vec3 velocity) {
        client.SendMove(move);
        Tick();
        EXPECT_LT(Length(player.velocity - velocity), CLOSE) << state;
        player = in_the_air;
    };

    // In the air the input adds at most 30 along its direction, however fast the player wants to
    // go, while gravity takes 40.
    expect_velocity("in the air", RUN, {30, 0, -40});
    player.health = 0;
    expect_velocity("dead", RUN, {0, 0, -40});
    // A time far ahead of the level's clock. Until then backward input is dropped, so that a
    // player does not walk straight back into the teleporter.
    player.teleport_until = 100;
    expect_velocity("backing into a teleporter", {-400, 0, 0}, {0, 0, -40});
    player.move_type = MoveType::Noclip;
    expect_velocity("noclip", {0, 0, 400}, {0, 0, 320});
    player.move_type = MoveType::Fly;
    expect_velocity("flying", {0, 0, 400}, {0, 0, 30});
    player.move_type = MoveType::SurfaceGravity;
    // The pull adds distance * strength * tick: from 200 down to 110 that is 90 * 4 * 0.05 = 18,
    // on top of the 40 of gravity.
    expect_velocity("pulled to the height of 110 by the ceiling", {}, {0, 0, -40 - 18});

    player.flags.Set(FLAG_WATER_JUMP);
    player.water_level = 1;
    player.teleport_until = 100;
    player.move_direction = {0, 70, 0};
    // The velocity comes out as move_direction itself: RUN adds nothing, and the 40 of gravity are
    // missing too.
    expect_velocity("jumping out of water", RUN, {0, 70, 0});

    player.flags.Set(FLAG_ON_GROUND);
    player.origin = {140, 0, STANDING + 64 + TRACE_EPSILON};
    player.velocity = {-200, 0, 0};
    // The player heads west towards the edge at x = 128. Friction doubles there: 200 * (1 - 2 *
    // 0.2) = 120, where level floor would leave 160.
    expect_velocity("at an edge", {}, {-120, 0, 0});

    player.move_type = MoveType::Step;
    EXPECT_EQ(ErrorText<FatalError>([&] { Tick(); }), "SV_Physics_client: bad movetype 4");
}

TEST_F(Movement, APlayerClimbsAStepButNoHigherLedge) {
    EXPECT_NEAR(RunEast(RoomWithLedge(18)).origin.z, STANDING + 18, CLOSE);
    EXPECT_NEAR(RunEast(RoomWithLedge(19)).origin.x, 128 - PLAYER_MAXS.x, CLOSE);
    // The setting outlasts the start of the next level, where even a step of 8 now stops the
    // player.
    Run("sv_nostep 1");
    EXPECT_NEAR(RunEast(RoomWithLedge(8)).origin.x, 128 - PLAYER_MAXS.x, CLOSE);
}

// Wedged in a corner a step up, a walker is nudged free, runs along under the end of the eastern wall, and meets a wall
// that it faces squarely, which slows its slide to half. The northern wall it met last in the corner would not.
TEST_F(Movement, AWalkerNudgedOutOfACornerFeelsTheWallItMeetsThen) {
    constexpr float GAP = 0.04f; // to both walls of the corner: so little that the walker barely moves there
    formats::Map map = Room();
    map.AddBox({-200, 16, 0}, {200, 64, 200}); // the northern wall
    map.AddBox({16, 15, 0}, {100, 64, 200});   // the eastern wall, whose end a nudge of 2 southward clears
    map.AddBox({40, -100, 0}, {100, 15, 200}); // the wall met after the nudge, which stops the walker at x = 24
    Start(map);
    edict& walker = AddBox({-GAP, -GAP, STANDING + TRACE_EPSILON}, MoveType::Walk, Solid::SlideBox);
    walker.fields.flags.Set(FLAG_ON_GROUND);
    walker.fields.velocity = {320, 5, 0}; // and facing east
    Tick();
    // One tick at 320 covers 16 units, less than the 24 reached here, so the move after the nudge
    // is not limited to one tick's distance.
    EXPECT_NEAR(walker.fields.origin.x, 24 - TRACE_EPSILON, CLOSE);
    // The velocity points north, so a place this far south can come only from the nudge of 2.
    EXPECT_LT(walker.fields.origin.y, -1);
    EXPECT_NEAR(walker.fields.velocity.y, 5 * 0.5f, 0.01f);
}

TEST_F(Movement, StairsAheadTiltTheIdealPitch) {
    formats::Map map = Room();
    for (float step = 0; step < 12; step++)
        map.AddBox({42 + 12 * step, -64, 0}, {512, 64, 3.5f * (step + 1)});
    // Each stair begins 6 units before a multiple of 12 from the player, so heights sampled every
    // 12 units fall on the middle of a stair.
    Start(map);
    TestClient& client = Join();
    Tick(3);
    // Each stair rises by 3.5, but the pitch counts whole units, so the fraction is lost and 3 is
    // scaled by 0.8.
    EXPECT_FLOAT_EQ(client.Player().fields.ideal_pitch, -3 * 0.8f);
}

TEST_F(Movement, AGentleSlopeIsAFloorAndASteepOneIsNot) {
    const auto ramp = [](float length) {
        formats::Map map = RoomWithLedge(100);
        map.Add(formats::WedgeBrush({128 - length, -512, 0}, {128, 512, 100}, {1, 0, 0}));
        return map;
    };
    // A rise of 100 over 105 has a normal with z = 105 / 145 = 0.72, just above the 0.7 that a
    // floor needs. Over 40 it is 40 / 108 = 0.37, and the player stops before it even reaches the
    // ledge.
    EXPECT_NEAR(RunEast(ramp(105)).origin.z, STANDING + 100, CLOSE);
    EXPECT_LT(RunEast(ramp(40)).origin.x, 112);
}

TEST_F(Movement, APlayerSlidesAlongAWallIntoTheCorner) {
    Start();
    TestClient& client = Join();
    client.SendMove(RUN, {0, 30, 0});
    Tick(200);
    // At 30 degrees the player meets the eastern wall first and slides north along it. Both walls
    // stand at 512, less the 16 of its box.
    EXPECT_NEAR(client.Player().fields.origin.x, 496, CLOSE);
    EXPECT_NEAR(client.Player().fields.origin.y, 496, CLOSE);
    EXPECT_FALSE(SV_IsStuck(client.Player()));
}

TEST_F(Movement, APlayerSwimsUpAndSinksSlowly) {
    formats::Map map = Room();
    map.AddLiquid({-512, -512, 0}, {512, 512, 200}, formats::Fill::Slime);
    Start(map);
    TestClient& client = Join();
    const EdictFields& player = client.Player().fields;
    client.SendMove({0, 0, 400});
    Tick(10);
    // Ten ticks at 224 units a second lift the player by at most 112 units, so it is still wholly
    // under the surface at 200.
    EXPECT_EQ(player.water_level, 3);
    EXPECT_EQ(player.water_type, static_cast<float>(CONTENTS_SLIME));
    EXPECT_NEAR(player.velocity.z, 320 * 0.7f, CLOSE);

    client.SendMove({});
    Tick(25);
    // Without input a swimmer drifts down at 60, slowed like any swimming to 0.7 of that. The
    // speed approaches 42 gradually, hence the wide tolerance.
    EXPECT_NEAR(player.velocity.z, -60 * 0.7f, 1);
}

TEST_F(Movement, AStuckPlayerReturnsToWhereItWas) {
    Start();
    EdictFields& player = Join().Player().fields;
    // Lets the server see the player in a free place first, for that is where it is put back to.
    Tick(3);
    const Vec3 before = player.origin;
    player.origin = {0, 0, -200};
    Tick();
    EXPECT_EQ(player.origin, before);
}

TEST_F(Movement, LooseThingsMoveByTheirType) {
    Program game = Game(SystemSet::Enhanced);
    // The gravity field has to be declared before the level starts, or the entities would have no
    // place for it.
    game.Add(field::gravity);
    Start(Room(), std::move(game));
    edict& leader = AddBox({100, 0, 100}, MoveType::None, Solid::Not);
    leader.fields.angles = {0, 90, 0};

    struct Case {
        MoveType type;
        float gravity;
        Vec3 after_one_tick; // from {0, 0, 100} at 100 units a second northward
    };
    // Gravity of 0 means the normal pull: 40 * 0.05 = 2 units down, and 0.5 halves that. The pulls
    // add 100 * 4 * 0.05 = 20 to the speed, so 1 unit sideways. The followers ignore their
    // velocity: one adds the offset of 10 to the leader's origin as it is, the other first turns
    // it by the leader's yaw of 90, which moves it from x to y.
    const Case cases[] = {
        {MoveType::None, 0, {0, 0, 100}},
        {MoveType::Toss, 0, {0, 5, 98}},
        {MoveType::Toss, 0.5f, {0, 5, 99}},
        {MoveType::Step, 0, {0, 5, 98}},
        {MoveType::Walk, 0, {0, 5, 98}},
        {MoveType::Fly, 0, {0, 5, 100}},
        {MoveType::FlyMissile, 0, {0, 5, 100}},
        {MoveType::TossWithoutGravity, 0, {0, 5, 100}},
        {MoveType::Noclip, 0, {0, 5, 100}},
        {MoveType::PullToPoint, 0, {-1, 5, 98}},
        {MoveType::PullToAimEntity, 0, {1, 5, 98}},
        {MoveType::FollowAtOffset, 0, {110, 0, 100}},
        {MoveType::Follow, 0, {100, 10, 100}},
    };
    for (const Case& test : cases) {
        // Earlier entities stay in the level and keep moving, so they are not solid and cannot get
        // in the way of later ones.
        edict& entity = AddBox({0, 0, 100}, test.type, Solid::Not);
        entity.fields.velocity = {0, 100, 0};
        entity.fields.aim_entity = leader;
        entity.fields.view_offset = {10, 0, 0};
        entity.fields.move_direction = {-100, 0, 100};
        ED_SetExtra(entity, ExtraField::Gravity, test.gravity);
        ED_SetExtra(entity, ExtraField::PullStrength, 4);
        Tick();
        EXPECT_LT(Length(entity.fields.origin - test.after_one_tick), 0.001f) << static_cast<int>(test.type);
    }

    AddBox({}, MoveType::SurfaceGravity);
    // The client's movement accepts this type, as an earlier test shows, but that of other
    // entities does not.
    EXPECT_EQ(ErrorText<HostError>([&] { Tick(); }), "SV_Physics: bad movetype 16");
}

TEST_F(Movement, ATossedThingRestsWhereABouncerRebounds) {
    Start();
    const EdictFields& tossed = AddBox({0, 0, 200}, MoveType::Toss).fields;
    const EdictFields& bouncer = AddBox({100, 0, 200}, MoveType::Bounce).fields;
    // Long enough for the first impact, when one thing lies still and the other is on its way up
    // again.
    Tick(14);
    EXPECT_TRUE(tossed.flags.Has(FLAG_ON_GROUND));
    EXPECT_GT(bouncer.velocity.z, 200);
    Tick(60);
    EXPECT_TRUE(bouncer.flags.Has(FLAG_ON_GROUND));
    EXPECT_NEAR(bouncer.origin.z, STANDING, CLOSE);
}

TEST_F(Movement, SpeedIsCappedAndBrokenNumbersAreRepaired) {
    Start();
    EdictFields& fields = AddBox({0, 0, 100}, MoveType::Fly).fields;
    fields.velocity = {3000, 4000, NAN};
    Tick();
    // The NaN has to become zero first, for a length computed from it would be NaN as well. What
    // remains has a length of 5000 and is scaled to 2000 as a whole, which keeps its direction.
    EXPECT_LT(Length(fields.velocity - Vec3{1200, 1600, 0}), CLOSE);
    EXPECT_THAT(TakeOutput(), HasSubstr("Got a NaN velocity on "));
}

TEST_F(Movement, AThinkRunsOnceAtItsOwnTime) {
    Program game = Game();
    game.Define("Note", [] {
        self[field::frags] += 1;
        self[field::health] = global::time;
    });
    Start(Room(), std::move(game));
    EdictFields& fields = AddBox({0, 0, 100}, MoveType::None).fields;
    fields.think = ED_FunctionByName("Note");
    // Due in the middle of the second tick. The rounded value is kept, since the think must see
    // exactly this time and not the start or end of the tick.
    const float due = fields.next_think = static_cast<float>(sv_state.time + 1.5 * TICK_SECONDS);
    Tick();
    EXPECT_EQ(fields.frags, 0);
    Tick(3);
    EXPECT_EQ(fields.frags, 1);
    EXPECT_EQ(fields.health, due);
}

TEST_F(Movement, OnlyALocalClientIsShownDust) {
    // Static, so that the hook's lambda can reach it without a capture. It counts on through both
    // rounds, so the dedicated one must leave it at zero.
    static int puffs = 0;
    server_hooks.dust_puff = [](Vec3) { puffs++; };
    extra_fx.value = 1;
    Start();
    for (const bool dedicated : {true, false}) {
        sys_dedicated_mode = dedicated;
        AddBox({490, dedicated ? 0.0f : 100.0f, 100}, MoveType::Fly).fields.velocity = {400, 0, 0};
        Tick();
        EXPECT_EQ(puffs, dedicated ? 0 : 3);
    }
}

TEST_F(Movement, AFallingMonsterIsHeardToSplashAndToLand) {
    formats::Map map = Room();
    map.AddLiquid({-512, -512, 0}, {512, 512, 100});
    Start(map);
    const int splash = *sv_state.precached_sounds.Add("misc/h2ohit1.wav");
    const int landing = *sv_state.precached_sounds.Add("demon/dland2.wav");
    AddMonster({0, 0, 200}, 0);
    AddMonster({100, 0, STANDING + 1}, 0); // starts in the water, and lands softly

    std::vector<int> heard;
    for (int tick = 0; tick < 20; tick++) {
        Tick();
        // Reads the first sound of a tick. Its index stands at offset 4 because full volume and
        // the usual attenuation add no bytes after the mask.
        if (const ByteSpan events = sv_state.datagram.Contents(); !events.empty())
            heard.push_back(events[4]); // after the command, its mask and the entity
    }
    EXPECT_THAT(heard, testing::ElementsAre(splash, landing));
}

TEST_F(Movement, AMonsterTakesStepsButStaysBackFromADrop) {
    Start(RoomWithLedge(16));
    edict& climber = AddMonster({100, 0, STANDING + TRACE_EPSILON});
    // At x = 150 the box spans 134 to 166, so it stands wholly on the ledge.
    EXPECT_TRUE(SV_TryMonsterStep(climber, {50, 0, 0}, true));
    EXPECT_NEAR(climber.fields.origin.z, STANDING + 16, CLOSE);

    Start(RoomWithLedge(64));
    edict& monster = AddMonster({200, 0, STANDING + 64 + TRACE_EPSILON});
    for (int step = 0; step < 20; step++)
        SV_TryMonsterStep(monster, {-10, 0, 0}, true);
    // Five steps succeed. At x = 140 the box would begin at 124, over the drop, so the other
    // fifteen are refused and leave the origin untouched.
    EXPECT_EQ(monster.fields.origin.x, 150); // the last place with all four corners on the ledge

    // A monster that already lacks full footing may leave the ledge. It ends at x = 100, clear of
    // the edge, and Tick then makes it fall.
    monster.fields.flags.Set(FLAG_PARTIAL_GROUND);
    EXPECT_TRUE(SV_TryMonsterStep(monster, {-50, 0, 0}, true));
    Tick(20);
    EXPECT_NEAR(monster.fields.origin.z, STANDING, CLOSE);
}

TEST_F(Movement, AMonsterFindsItsWayRoundAPillar) {
    formats::Map map = Room();
    map.AddBox({-32, -32, 0}, {32, 32, 256});
    Start(map);
    edict& monster = AddMonster({-200, 0, STANDING + TRACE_EPSILON});
    monster.fields.enemy = monster.fields.goal_entity = AddBox({200, 0, STANDING + 1}, MoveType::None);
    // The straight way is about 40 steps long. The rest leaves room for detours round the pillar.
    for (int step = 0; step < 500; step++)
        SV_StepToGoal(monster, 10);
    EXPECT_LT(Length(monster.fields.origin - Vec3{200, 0, STANDING}), 60);
}

TEST_F(Movement, AFlierHoversAboveItsEnemyAndASwimmerStaysInTheWater) {
    formats::Map map = Room();
    map.AddLiquid({-512, -512, 0}, {512, 512, 100});
    Start(map);
    edict& flier = AddMonster({0, 0, 200}, FLAG_FLY);
    edict& swimmer = AddMonster({0, 200, 50}, FLAG_SWIM);
    flier.fields.enemy = swimmer.fields.enemy = AddBox({400, 400, 120}, MoveType::None);
    for (int step = 0; step < 20; step++) {
        SV_TryMonsterStep(flier, {5, 0, 0}, true);
        SV_TryMonsterStep(swimmer, {5, 0, 0}, true);
    }
    // The flier sinks by 8 a step until it is no more than 40 above its enemy: 200 to 160 in five
    // steps. The swimmer rises by 8 from 50 to 98, and the next step would take it to 106, out of
    // the water that ends at 100.
    EXPECT_EQ(flier.fields.origin.z, 160);
    EXPECT_EQ(swimmer.fields.origin.z, 98);
}

} // namespace
