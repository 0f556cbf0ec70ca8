// The rules of the sample game that a single player's way through it does not meet, on a server without a window.
#include "host/cvars.h"
#include "server/collision.h"
#include "server/level.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// Runs the built game on a dedicated server with two players. Tests move them by Put, let time go
// by with Pass, and read the outcome from the entities' fields.
class SampleLogic : public testing::Test {
protected:
    void Begin(std::string_view map, std::string_view rules = "") {
        // Registered before the rules run, because a rule such as "fraglimit 1" sets it, and the
        // rules in turn precede the map that reads them.
        Cvar_RegisterVariable(fraglimit);
        server.Run(rules);
        SpawnServer(map);
        ann = &server.Join("Ann");
        bob = &server.Join("Bob");
        Pass(0.5f);
    }

    // Commands that the game logic queues are run as a frame would.
    void Pass(float seconds) {
        // Whole ticks are run until nothing is left, so a remainder shorter than a tick still
        // costs a full one.
        for (double left = seconds; left > 0; left -= ServerFixture::TICK_SECONDS) {
            server.Tick();
            server.Run("");
        }
    }

    // Fetches the fields anew on each call, so a test keeps no reference of its own across a
    // change of level.
    static EdictFields& Of(TestClient* client) { return client->Player().fields; }

    // Writing the origin alone would leave the body filed under its old place. Attaching it again
    // corrects that, and the short pass lets whatever it now touches act.
    void Put(TestClient* client, Vec3 origin) {
        Of(client).origin = origin;
        SV_AttachEdict(client->Player());
        Pass(0.1f);
    }

    // Ann fires eastward at Bob.
    void Duel(float seconds) {
        Put(ann, {-100, -300, 24.5f});
        Put(bob, {-40, -300, 24.5f});
        ann->SendMove({}, {}, BUTTON_ATTACK);
        Pass(seconds);
        // A move without buttons lets go of the trigger, or Ann would go on firing during later
        // passes.
        ann->SendMove({});
    }

    bool InIntermission() { return Of(ann).move_type == MoveType::None; }

    // Has to stay above the server, whose initialiser uses it: members are built in the order they
    // are declared.
    const std::string game = BuildPath("game/vq1");
    ServerFixture server{{"-dedicated", "4", "-path", game, game + "/sample.pak"}};
    TestClient *ann = nullptr, *bob = nullptr;
};

// At full health Ann leaves the item lying. At 60 she takes 25 and has 85, still so after 19
// seconds. By 21 the item is back, and 85 + 25 is held to 100.
TEST_F(SampleLogic, ItemsComeBackInAMatchAndAreLeftByWhoeverIsFull) {
    Begin("arena");
    const EdictFields& health = ServerFixture::Find("item_health").fields;
    Put(ann, health.origin + Vec3{0, 0, 25});
    EXPECT_EQ(health.solid, Solid::Trigger);

    Of(ann).health = 60;
    Pass(19);
    EXPECT_EQ(Of(ann).health, 85);
    Pass(2);
    EXPECT_EQ(Of(ann).health, 100);
}

TEST_F(SampleLogic, ARocketKillsAndTheDeadComeBackWithTheFirstBelongings) {
    Begin("arena");
    Put(ann, ServerFixture::Find("weapon_launcher").fields.origin + Vec3{0, 0, 25});
    // A value that no new life starts with, so that 20 shells later prove the belongings were
    // given afresh.
    Of(bob).ammo_shells = 1;
    Duel(0.3f);
    EXPECT_THAT(bob->TakeReliable(), HasSubstr("Bob was blown apart by Ann"));
    EXPECT_EQ(Of(ann).frags, 1);
    EXPECT_LT(Of(ann).health, 100) << "she stood in the blast";

    // Suicide costs a frag, which takes Ann from 1 back to 0 and leaves both players dead for the
    // respawn.
    server.Command(*ann, "kill");
    EXPECT_EQ(Of(ann).frags, 0);
    for (TestClient* client : {ann, bob})
        client->SendMove({}, {}, BUTTON_JUMP);
    Pass(1.5f);
    EXPECT_EQ(Of(bob).health, 100);
    EXPECT_EQ(Of(bob).ammo_shells, 20);
    EXPECT_EQ(Of(ann).ammo_rockets, 0);
}

TEST_F(SampleLogic, TeammatesDoNotHurtEachOther) {
    Begin("arena", "teamplay 1");
    Duel(0.3f);
    EXPECT_EQ(Of(bob).health, 100);
    // The colour is the team, so the same fire that did nothing before now counts.
    server.Command(*bob, "color 4");
    Duel(0.6f);
    EXPECT_LT(Of(bob).health, 100);
}

TEST_F(SampleLogic, TheFragLimitEndsAMatchAndTheNextBeginsByItself) {
    Begin("arena", "fraglimit 1");
    EXPECT_FALSE(InIntermission());
    Duel(3);
    EXPECT_TRUE(InIntermission());
    Pass(16);
    // A new level needs its clients to sign on again before they can play in it.
    server.SignOn(*ann);
    EXPECT_FALSE(InIntermission());
    EXPECT_EQ(Of(ann).frags, 0);
    EXPECT_EQ(sv_state.name.view(), "arena");
}

TEST_F(SampleLogic, APortalDisplacesWhoeverStandsAtItsEnd) {
    Begin("arena");
    Put(bob, ServerFixture::Find("info_teleport_destination").fields.origin);
    Put(ann, ServerFixture::Find("trigger_teleport").fields.Center() + Vec3{0, 16, -36});
    EXPECT_THAT(bob->TakeReliable(), HasSubstr("Bob was displaced by Ann"));
}

TEST_F(SampleLogic, ALiftComesBackDownAndGivesWayToWhoeverIsUnderIt) {
    Begin("start");
    const EdictFields& lift = ServerFixture::Find("func_plat").fields;
    // A copy, whereas lift refers to the live fields and follows the platform as it moves.
    const Vec3 bottom = lift.Center();
    Put(ann, bottom + Vec3{0, 0, 29});
    Pass(1.5f);
    Put(bob, bottom + Vec3{-52, 0, 21}); // in the middle he would keep it up
    Put(ann, {0, -300, 25});
    Pass(4);
    // Losing some health, but less than 20, shows that the lift touched Bob and turned back
    // instead of pressing on.
    EXPECT_THAT(Of(bob).health, testing::AllOf(testing::Lt(100), testing::Gt(80)));

    Put(bob, {100, -300, 25});
    Pass(6);
    EXPECT_EQ(lift.Center(), bottom);
}

// One breath lasts beyond 13 seconds without harm, and the damage after it has killed by 26.
TEST_F(SampleLogic, ADiverDrownsInTheEnd) {
    Begin("start");
    Put(ann, {0, 200, -80});
    Pass(13);
    EXPECT_EQ(Of(ann).health, 100);
    Pass(13);
    EXPECT_THAT(ann->TakeReliable(), HasSubstr("Ann drowned"));
}

} // namespace
