// The sample game, played from beginning to end in the real executable.
#include "support/pilot.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

// Used two ways: as the longest time one fight may take, and as the reading of the play clock that
// the tests wait for before they leave a level.
constexpr float MINUTE = 60;
// Compared with the player's "weapon" field. They are floats because Have() returns every field as
// a float.
constexpr float SCATTER_GUN = 0x1, LAUNCHER = 0x20;

// Each test gets a new game and pilot, as the framework builds the fixture anew. The steps below
// are members that carry on from where the one before left the player, so their order in a test
// matters.
class SampleGame : public Test {
protected:
    // Runs after the test's body even when an assertion has ended it early, so a game that went
    // wrong halfway still has its log searched.
    void TearDown() override {
        std::string log = game.Log();
        log.erase(0, log.find("Loading Scripts")); // the driver's list of extensions has "error" in it
        // The search minds the case: "rror" finds both "Error" and "error", while "ERROR" needs
        // its own entry. Only the first place where a phrase occurs is reported, as 200 characters
        // from the line break before it.
        for (const char* complaint :
             {"rror", "ERROR", "Couldn't", "couldn't exec maps", "not found", "Can't find", "Unknown command",
              "not a field", "not precache", "not looped", "is stuck", "Bad track", "backup past"})
            if (const size_t at = log.find(complaint); at != std::string::npos)
                ADD_FAILURE() << log.substr(log.rfind('\n', at), 200);
    }

    // Asks for a new report at each call, so two readings may come from different moments. Values
    // that must belong together are taken from one report, as `leaving` is below.
    float Have(const std::string& field) { return pilot.Player().Number(field); }
    Vec3 Place() { return pilot.Player().Vector("origin"); }

    void Follow(std::initializer_list<std::pair<float, float>> path) {
        for (const auto& [x, y] : path)
            pilot.WalkTo(x, y);
    }

    // For portals, doors and buttons, where the player is carried off or stopped before the point.
    // It just pushes forward for half a second, and the caller checks where that led.
    void WalkInto(float x, float y) {
        pilot.Face(x, y);
        pilot.Hold("forward", 0.5f);
    }

    // Of the living sentinels, nearest first.
    std::vector<Vec3> Sentinels() {
        std::vector<Vec3> places;
        // A sentinel may still be listed after its death, so its health decides and not its
        // presence.
        for (const EntityReport& sentinel : pilot.Entities("monster_sentinel"))
            if (sentinel.Number("health") > 0)
                places.push_back(sentinel.Vector("origin"));
        // Read once before sorting, since the comparison must measure from one fixed point to give
        // a consistent order.
        const Vec3 here = Place();
        std::sort(places.begin(), places.end(), [&](Vec3 a, Vec3 b) { return Length(a - here) < Length(b - here); });
        return places;
    }

    // Shoots at the nearest sentinel, once it has come within range, until `survivors` are left.
    void Fight(size_t survivors, float range) {
        // The limit is counted in played seconds. Each round takes the list afresh, because the
        // sentinels move and die in between.
        for (const float start = pilot.SecondsPlayed(); pilot.SecondsPlayed() < start + MINUTE;) {
            const std::vector<Vec3> sentinels = Sentinels();
            // Comes before sentinels[0] is used: with `survivors` at 0 the list is empty just when
            // the fight is over.
            if (sentinels.size() == survivors)
                return;
            if (Length(sentinels[0] - Place()) < range) {
                // Aims anew for each shot, then taps the trigger briefly. The wait below also runs
                // when nobody is within range, which gives a sentinel time to come nearer.
                pilot.Face(sentinels[0].x, sentinels[0].y);
                pilot.Hold("attack", 0.05f);
            }
            pilot.Wait(0.6f);
        }
        // An exception ends the whole test from inside this helper, where a fatal assertion would
        // merely return to the caller.
        throw std::runtime_error("the fight was not won");
    }

    void EnterByTheMenu() {
        for (const char* key : {"Escape", "Return", "Return"})
            game.Press(key);
        ASSERT_TRUE(game.WaitFor(IN_THE_GAME));
        pilot.Wait(0.5f);
        // The count that the later fights start from: they go on until 4, then 2, then 0 are left.
        ASSERT_EQ(Sentinels().size(), 5u);
    }

    void DiveForTheArmour() {
        pilot.WalkTo(0, 0);
        pilot.Hold("movedown", 1);
        pilot.WalkTo(0, 360);
        // 3 here and 0 at the end show that the player was under water and came out again.
        EXPECT_EQ(Have("water_level"), 3);
        EXPECT_EQ(Have("armor"), 100);
        pilot.WalkTo(0, 100);
        pilot.Hold("jump", 1);
        pilot.WalkTo(0, 230); // over the bank
        EXPECT_EQ(Have("water_level"), 0);
    }

    void FightInTheHall() {
        pilot.WalkTo(0, 560);
        pilot.WalkTo(0, 780); // through the doors
        // Saves before the first shot, so that loading has something to undo: a dead sentinel,
        // spent shells and a changed place.
        game.Press("F6");
        ASSERT_TRUE(game.WaitFor("done.\n"));
        Fight(4, 250);
        EXPECT_LT(Have("ammo_shells"), 20);

        // Moves off the saved spot. After loading, y must be back within 30 of 780, which 880 is
        // not.
        pilot.WalkTo(150, 880);
        game.Press("F9");
        // The && keeps the order: the wait for the running game begins once the load has been
        // logged.
        ASSERT_TRUE(game.WaitFor("Loading game") && game.WaitFor(IN_THE_GAME));
        EXPECT_NEAR(Place().y, 780, 30);
        EXPECT_EQ(Have("ammo_shells"), 20);
        EXPECT_EQ(Sentinels().size(), 5u);
        // Loading brought the fifth sentinel back to life, so the same fight is fought again for
        // the steps that follow.
        Fight(4, 250);
    }

    void CrossTheForge() {
        game.Run("notarget"); // or the fight would be among the pillars, wherever chance leads them
        Follow({{150, 880}, {260, 992}, {512, 992}, {512, 1504}, {480, 1526}, {600, 1504}, {800, 1504}});
        pilot.WalkTo(1240, 1504);
        // The command is a toggle, so this second one makes the player a target again and the
        // sentinels come to the fight.
        game.Run("notarget");
        Fight(2, 300);

        pilot.WalkTo(1260, 1248);
        pilot.RideLift(1376, 1248, 152);
        Follow({{1376, 1774}, {1376, 1504}});
        EXPECT_EQ(Have("weapon"), LAUNCHER);
        EXPECT_EQ(Have("ammo_rockets"), 10);
        pilot.Face(1440, 1504);
        WalkInto(1440, 1504);
        // The player stood near y 1504, so a y below -1500 can't have been reached by half a
        // second of walking.
        ASSERT_LT(Place().y, -1500) << "the portal";
    }

    void OpenTheSanctum() {
        Fight(0, 500);
        pilot.WalkTo(0, -1060);
        // A first try at the closed doors, which must stop the player at about y -1022. After the
        // button is pushed, the same way leads on to y -860.
        WalkInto(0, -800);
        EXPECT_NEAR(Place().y, -1022, 2) << "the doors wait for their button";
        pilot.WalkTo(116, -1090);
        WalkInto(116, -1000);
        Follow({{0, -1070}, {0, -860}});
    }

    // Declared before the pilot, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    GameSession game{{.switches = {"-simsound"}, .width = 320, .height = 240, .sound = true}};
    Pilot pilot{game};
};

TEST_F(SampleGame, StartIsPlayedFromTheMenuToItsExit) {
    // A fatal assertion inside a step returns from that step alone. This wrapper ends the test as
    // well, so no step runs from a state that the one before failed to reach.
    ASSERT_NO_FATAL_FAILURE(EnterByTheMenu());
    ASSERT_NO_FATAL_FAILURE(DiveForTheArmour());
    ASSERT_NO_FATAL_FAILURE(FightInTheHall());
    ASSERT_NO_FATAL_FAILURE(CrossTheForge());
    ASSERT_NO_FATAL_FAILURE(OpenTheSanctum());
    pilot.Wait(MINUTE - pilot.SecondsPlayed());

    // Taken before the exit, to be compared with the player's state on the next level.
    const EntityReport leaving = pilot.Player();
    WalkInto(0, -800);
    // The refusal to save proves that the exit was reached and the intermission is on.
    EXPECT_THAT(game.Run("save late"), HasSubstr("Can't save in intermission"));
    pilot.Wait(2.5f);
    game.Press("space");
    ASSERT_TRUE(game.WaitFor("The Summit") && game.WaitFor(IN_THE_GAME));
    for (const char* carried : {"armor", "items", "weapon", "ammo_shells", "ammo_rockets"})
        EXPECT_EQ(Have(carried), leaving.Number(carried)) << carried;
    // Health is carried over too, but raised to 50 if it is lower: 30 becomes 50, while 80 stays
    // 80.
    EXPECT_EQ(Have("health"), std::max(leaving.Number("health"), 50.0f));
}

TEST_F(SampleGame, ArenaIsPlayedThroughADeathInItsLava) {
    game.StartMap("arena");
    pilot.WalkTo(0, 0); // over a bridge
    // Still 100, so the way over the bridge did not touch the lava.
    EXPECT_EQ(Have("health"), 100);
    EXPECT_EQ(Have("weapon"), LAUNCHER);
    game.Press("q");
    pilot.Wait(0.1f);
    EXPECT_EQ(Have("weapon"), SCATTER_GUN);

    pilot.WalkTo(152, 0);
    pilot.Face(152, -1000);
    // A short step off the ring. The player is then left standing for six seconds for the lava to
    // kill, and the failure message gives the position in case that did not happen.
    pilot.Hold("forward", 0.35f);
    pilot.Face(152, 1000); // along the ring, since a player who faces a bank climbs it
    pilot.Wait(6);
    ASSERT_THAT(game.Log(), HasSubstr("player melted in lava")) << pilot.Player().Text("origin");
    game.Press("space");
    ASSERT_TRUE(game.WaitFor(IN_THE_GAME));
    EXPECT_EQ(Have("health"), 100);
    // The launcher's rockets do not outlast the death: the player starts over with full health and
    // none of them.
    EXPECT_EQ(Have("ammo_rockets"), 0);

    pilot.WalkTo(0, -620);
    WalkInto(0, -700);
    EXPECT_GT(Place().z, 200) << "the portal leads to the gallery";
    Follow({{0, 400}, {-212, 232}, {-212, 0}, {-590, 0}}); // off the gallery, and up the stairs
    EXPECT_EQ(Have("armor"), 100);
    pilot.WalkTo(-212, 0);
    pilot.Wait(MINUTE - pilot.SecondsPlayed());

    Follow({{-212, 232}, {0, 440}, {0, 620}});
    WalkInto(0, 700);
    pilot.Wait(2.5f);
    game.Press("space");
    EXPECT_TRUE(game.WaitFor("The Observatory") && game.WaitFor(IN_THE_GAME));
}

// The fog is archived, so a game may start with the mist on: the row must turn it off at the first press.
TEST(SampleGameEffects, TheMistRowFlipsTheMistInForce) {
    // With "0" saved the three presses must give 1, 0, 1, and with "1" saved 0, 1, 0. A row that
    // went by its own idea of the state would fail one of the two.
    for (const std::string saved : {"0", "1"}) {
        const std::string config = "gl_fogenable \"" + saved + "\"\n";
        GameSession game({.files = {{"config.cfg", Bytes(config.begin(), config.end())}}});
        game.StartMap("start");
        const std::string other = saved == "1" ? "0" : "1";
        for (const std::string& expected : {other, saved, other}) {
            game.Run("menu effects; menu_select 3; menu_exec");
            EXPECT_THAT(game.Run("gl_fogenable"), HasSubstr("\"gl_fogenable\" is \"" + expected + "\""))
                << "saved " << saved;
        }
    }
}

} // namespace
