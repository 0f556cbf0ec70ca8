// A dedicated server and a windowed player whose packets go through a relay that delays and loses them.
#include "platform/clock.h"
#include "support/game_session.h"
#include "support/relay.h"
#include "support/remote_client.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace testing;

class Relayed : public Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.WaitFor("Mod. CRC is")) << server.Output(); }

    void Join(GameSession& game, const Relay& relay) {
        game.EnterLevel("name Ann; connect 127.0.0.1:" + std::to_string(relay.Port()));
    }

    // By the server's count.
    bool Lists(int players) {
        const size_t start = server.Output().size();
        server.Send("status; echo counted\n");
        return server.WaitFor("counted") &&
               server.Output().find("players: " + std::to_string(players) + " active", start) != std::string::npos;
    }

    struct Times {
        double fastest = 1e9, slowest = 0;
    };

    // How long lines said a second apart took to reach the server.
    Times LinesOver(const RelayOptions& link) {
        constexpr int LINES = 8;
        const Relay relay(port, link);
        GameSession game{options};
        Join(game, relay);
        Times times;
        for (int line = 0; line < LINES; line++) {
            const double said = Sys_Seconds();
            game.Run("say line " + std::to_string(line));
            if (!server.WaitFor("Ann: line " + std::to_string(line), 20))
                return ADD_FAILURE() << server.Output(), times;
            times.fastest = std::min(times.fastest, Sys_Seconds() - said);
            times.slowest = std::max(times.slowest, Sys_Seconds() - said);
            Sys_Sleep(std::max(0.0, said + 1 - Sys_Seconds()));
        }
        game.Run("disconnect");
        return times;
    }

    const int port = FreePort();
    ChildProcess server{EngineCommand(
        BuildPath("game"), {"-dedicated", "4", "-ip", "127.0.0.1", "-port", std::to_string(port), "+map", "start"})};
    const SessionOptions options{.width = 320, .height = 240};
};

TEST_F(Relayed, APlayerWhoQuitsIsGoneThoughTheGoodbyeIsLostOnce) {
    std::atomic<int> goodbyes = 0;
    const Relay relay(port, {.loses_from_client = [&](ByteSpan packet) {
                          const bool goodbye = packet.size() == 9 && packet[1] == 0x10 && packet[8] == 2;
                          return goodbye && goodbyes++ == 0;
                      }});
    GameSession ann{options};
    Join(ann, relay);
    ASSERT_TRUE(Lists(1)) << server.Output();
    ann.Run("disconnect");
    EXPECT_TRUE(server.WaitFor("Client Ann removed", 5)) << server.Output();
    EXPECT_GT(goodbyes, 1); // the first was lost
    EXPECT_TRUE(Lists(0)) << server.Output();
}

// The delays are one way. A line waits for the link and a frame or two of each end, however the link orders packets.
TEST_F(Relayed, ALineIsHeardAsSoonOverALinkThatReordersAsOverOneThatDoesNot) {
    const Times fixed = LinesOver({.min_delay = 0.075, .max_delay = 0.075});
    const Times varied = LinesOver({.min_delay = 0, .max_delay = 0.15});
    const auto milliseconds = [](double seconds) { return std::to_string(std::lround(seconds * 1000)); };
    RecordProperty("fixed_ms", milliseconds(fixed.fastest) + " to " + milliseconds(fixed.slowest));
    RecordProperty("varied_ms", milliseconds(varied.fastest) + " to " + milliseconds(varied.slowest));
    EXPECT_LT(varied.slowest, fixed.slowest + 0.5) << "fixed " << fixed.slowest << " s, varied " << varied.slowest;
}

// The first line leaves while the server waits for its players to hear of the change, and the next queue behind it.
TEST_F(Relayed, LinesSaidAsTheLevelChangesOverASlowLinkReachTheServerOnceEachInOrder) {
    const Relay relay(port, {.min_delay = 0.15, .max_delay = 0.15});
    GameSession ann{options};
    Join(ann, relay);
    server.Send("changelevel arena\n");
    Sys_Sleep(0.1);
    for (const char* line : {"say one", "say two", "say three"})
        ann.Run(line);
    ASSERT_TRUE(ann.WaitFor(IN_THE_GAME)) << ann.Log();
    ASSERT_TRUE(server.WaitFor("Ann: three", 10)) << server.Output();
    ASSERT_TRUE(Lists(1)) << server.Output();

    const std::string& output = server.Output();
    const size_t one = output.find("Ann: one\n"), two = output.find("Ann: two\n");
    EXPECT_TRUE(one < two && two < output.find("Ann: three\n")) << output;
    for (const char* line : {"Ann: one\n", "Ann: two\n", "Ann: three\n"})
        EXPECT_EQ(output.find(line), output.rfind(line)) << line << " twice in:\n" << output;
    EXPECT_THAT(ann.Log() + output, Not(HasSubstr("Host_Error")));
}

// The goodbye of a player who quits while the server waits for everyone to hear of the change ends that connection,
// and the change goes on for the others. Ann quits after the server has spoken and before she has heard it.
TEST_F(Relayed, APlayerWhoQuitsAsTheLevelChangesIsLetGo) {
    const Relay relay(port, {.min_delay = 0.5, .max_delay = 0.5});
    GameSession ann{options}, bob{options};
    Join(ann, relay);
    bob.EnterLevel("name Bob; connect 127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(Lists(2)) << server.Output();
    server.Send("changelevel arena\n");
    Sys_Sleep(0.2);
    ann.Run("disconnect");
    EXPECT_TRUE(server.WaitFor("Client Ann removed", 5)) << server.Output();
    EXPECT_TRUE(bob.WaitFor(IN_THE_GAME)) << bob.Log();
    EXPECT_TRUE(Lists(1)) << server.Output();
}

// Both ends of a connection out of a level keep it alive often enough that a time-out takes many packets lost in a
// row. Here every third packet is lost either way, which at one keep-alive in five seconds leaves ten seconds of
// silence, and the time-out leaves room for a level that loads slowly on a busy machine.
TEST_F(Relayed, APlayerWhoWaitsForTheNextLevelOutlastsALossyLink) {
    std::atomic<bool> lossy = false;
    std::atomic<int> up = 0, down = 0;
    const Relay relay(port, {.max_delay = 0.15,
                             .repeat = 0.1,
                             .loses_from_client = [&](ByteSpan) { return lossy && ++up % 3 == 0; },
                             .loses_from_server = [&](ByteSpan) { return lossy && ++down % 3 == 0; }});
    server.Send("net_messagetimeout 8\n");
    GameSession ann{options};
    ann.Run("net_messagetimeout 8");
    Join(ann, relay);
    lossy = true;
    server.Send("changelevel nowhere\n");
    ASSERT_TRUE(server.WaitFor("Couldn't spawn server")) << server.Output();
    Sys_Sleep(25);
    EXPECT_TRUE(Lists(1)) << server.Output();
    server.Send("changelevel arena\n");
    EXPECT_TRUE(ann.WaitFor(IN_THE_GAME)) << ann.Log();
    EXPECT_GT(up, 20);
    EXPECT_GT(down, 20);
    EXPECT_THAT(server.Output(), Not(HasSubstr("removed")));
    EXPECT_THAT(ann.Log(), Not(HasSubstr("Host_Error")));
}

} // namespace
