// A dedicated server and two players, each in a process and a window of their own.
#include "support/pilot.h"

#include "platform/clock.h"
#include "support/remote_client.h"

#include <gmock/gmock.h>

#include <csignal>

namespace {

using namespace testing;

constexpr int PATIENCE = 30; // attempts at what depends on a packet that is still under way

class TwoPlayers : public Test {
protected:
    // "start" has one spot for players, so that the second appears beside the first.
    void SetUp() override {
        ASSERT_TRUE(server.WaitFor("Mod. CRC is")) << server.Output();
        ann.EnterLevel("name Ann; connect 127.0.0.1");
        bob.EnterLevel("name Bob; color 12; connect 127.0.0.1");
    }

    // Whether the player of a slot is among the entities that a client has been sent.
    static bool Sees(GameSession& game, int slot) {
        return game.RunUntil("entities", "  " + std::to_string(slot) + ":progs/player.mdl");
    }

    // By the server's count.
    bool Scores(const std::string& name, int frags) {
        const size_t start = server.Output().size();
        server.Send("status; echo counted\n");
        return server.WaitFor("counted") &&
               Value(server.Output().substr(start), ContainsRegex(name + " +" + std::to_string(frags) + " "));
    }

    static void Face(GameSession& game, GameSession& other) {
        const Vec3 target = other.WhereIs().origin;
        Pilot(game).Face(target.x, target.y);
        game.Run("host_framerate 0; max_fps 30; r_norefresh 0");
    }

    // The fire button also brings a dead shooter back.
    static bool Frag(GameSession& shooter, GameSession& victim, const std::string& obituary) {
        for (int attempt = 0; attempt < PATIENCE; attempt++) {
            Face(shooter, victim);
            shooter.Run("+attack");
            const bool fell = shooter.WaitFor(obituary, 1);
            shooter.Run("-attack");
            if (fell)
                return victim.WaitFor(obituary);
        }
        return false;
    }

    static bool ComesToShow(GameSession& game, bool (*is_wanted)(Vec3 color)) {
        constexpr PixelArea AHEAD{152, 198, 16, 16};
        for (int attempt = 0; attempt < PATIENCE; attempt++)
            if (is_wanted(game.Capture().Average(AHEAD)))
                return true;
        return false;
    }

    const std::string port = std::to_string(FreePort());
    ChildProcess server{
        EngineCommand(BuildPath("game"), {"-dedicated", "4", "-ip", "127.0.0.1", "-port", port, "+map", "start"})};
    const SessionOptions options{.switches = {"-port", port}, .width = 320, .height = 240};
    GameSession ann{options}, bob{options};
};

TEST_F(TwoPlayers, SeeAndFragEachOtherAndFollowALevelChange) {
    ASSERT_TRUE(Sees(ann, 2) && Sees(bob, 1));
    Face(ann, bob);
    ann.Run("viewsize 120; r_drawviewmodel 0");
    EXPECT_TRUE(ComesToShow(ann, [](Vec3 coat) { return coat.z > coat.x; })) << "Bob in blue";
    bob.Run("color 4");
    EXPECT_TRUE(ComesToShow(ann, [](Vec3 coat) { return coat.x > 2.5f * coat.y; })) << "Bob in red";

    ASSERT_TRUE(Frag(ann, bob, "Bob was peppered by Ann"));
    ASSERT_TRUE(Frag(bob, ann, "Ann was peppered by Bob"));
    EXPECT_TRUE(Scores("Ann", 1) && Scores("Bob", 1)) << server.Output();

    server.Send("changelevel arena\n");
    for (GameSession* game : {&ann, &bob})
        ASSERT_TRUE(game->WaitFor("The Summit") && game->WaitFor(IN_THE_GAME));
    bob.Run("say still here");
    EXPECT_TRUE(ann.WaitFor("Bob: still here"));
    EXPECT_THAT(ann.Log() + bob.Log() + server.Output(), Not(HasSubstr("Host_Error")));
}

// One who joins while they wait knows no scoreboard yet, and must not be told of a change to it.
TEST_F(TwoPlayers, ANewcomerWhileTheyWaitForALevelGoesOnWithTheOtherAfterAKick) {
    server.Send("changelevel nowhere\n");
    ASSERT_TRUE(server.WaitFor("Couldn't spawn server")) << server.Output();
    GameSession cat{options};
    cat.Run("name Cat; connect 127.0.0.1");
    ASSERT_TRUE(cat.WaitFor("Connection accepted"));
    server.Send("kick Bob\n");
    ASSERT_TRUE(bob.WaitFor("Kicked by Console"));

    server.Send("changelevel arena\n");
    for (GameSession* game : {&ann, &cat})
        ASSERT_TRUE(game->WaitFor("The Summit") && game->WaitFor(IN_THE_GAME)) << game->Log();
    EXPECT_TRUE(Scores("Cat", 0)) << server.Output();
    EXPECT_THAT(ann.Log() + cat.Log() + server.Output(), Not(HasSubstr("Host_Error")));
}

// However long the next level takes, which here is twice the time-out of either end, the players hear each other.
TEST_F(TwoPlayers, WaitForTheNextLevelAsLongAsItTakesAndTalkMeanwhile) {
    constexpr double WAIT_SECONDS = 25;
    for (GameSession* game : {&ann, &bob})
        game->Run("net_messagetimeout 12");
    server.Send("net_messagetimeout 12; changelevel nowhere\n");
    ASSERT_TRUE(server.WaitFor("Couldn't spawn server")) << server.Output();
    const double start = Sys_Seconds();

    // Each line leaves while the one before it may still be on its way.
    for (const char* line : {"say one", "say two", "say three", "god"})
        bob.Run(line);
    EXPECT_TRUE(ann.WaitFor("Bob: one") && ann.WaitFor("Bob: two") && ann.WaitFor("Bob: three")) << ann.Log();
    EXPECT_TRUE(bob.WaitFor("No level is running, so \"god\" does nothing.")) << bob.Log();
    Sys_Sleep(std::max(0.0, WAIT_SECONDS - (Sys_Seconds() - start)));

    server.Send("changelevel arena\n");
    for (GameSession* game : {&ann, &bob})
        ASSERT_TRUE(game->WaitFor("The Summit") && game->WaitFor(IN_THE_GAME)) << game->Log();
    const std::string output = server.Output();
    EXPECT_EQ(output.find("Bob: two"), output.rfind("Bob: two"));
    EXPECT_TRUE(Scores("Ann", 0) && Scores("Bob", 0)) << server.Output();
    EXPECT_THAT(ann.Log() + bob.Log() + server.Output(), Not(AnyOf(HasSubstr("Host_Error"), HasSubstr("removed"))));
}

TEST_F(TwoPlayers, AKilledOneFreesItsSlotAfterTheTimeOutAndAStoppedOneAtOnce) {
    bob.Process().Signal(SIGKILL);
    ASSERT_EQ(bob.WaitForExit(), 128 + SIGKILL);
    EXPECT_EQ(ann.Stop(), 0);
    ASSERT_TRUE(server.WaitFor("Client Ann removed")) << server.Output();
    server.Send("status; net_messagetimeout 1\n");
    ASSERT_TRUE(server.WaitFor("players: 1 active") && server.WaitFor("Client Bob removed")) << server.Output();
    server.Send("status\n");
    EXPECT_TRUE(server.WaitFor("players: 0 active"));
}

TEST_F(TwoPlayers, AreToldWhenTheServerIsStopped) {
    server.Signal(SIGTERM);
    EXPECT_EQ(server.WaitForExit(), 0);
    EXPECT_TRUE(ann.WaitFor("Server disconnected") && bob.WaitFor("Server disconnected"));
}

TEST_F(TwoPlayers, ReturnToTheConsoleWhenTheServerIsKilled) {
    server.Signal(SIGKILL);
    ASSERT_EQ(server.WaitForExit(), 128 + SIGKILL);
    for (GameSession* game : {&ann, &bob}) {
        game->Run("net_messagetimeout 1");
        ASSERT_TRUE(game->WaitFor("lost server connection"));
        game->Type("echo typed");
        game->Press("Return");
        EXPECT_TRUE(game->WaitFor("\ntyped"));
        game->StartMap("arena");
    }
}

} // namespace
