// The real dedicated server, joined and queried over real sockets.
#include "core/text.h"
#include "support/remote_client.h"
#include "support/test_network.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using namespace std::literals;

namespace {

// Every test starts a dedicated server as a child process, lets scripted clients or a second
// server talk to it over the network, and judges it by its console output, its exit status and
// what the clients received. RunsLevel usually comes first, so that nobody tries to join before
// the level is up. The clients live in the test's own process and are served by PollUntil and
// PlayFrames. A wait on the server during which they must stay connected therefore runs inside
// PollUntil, with looks at the server of 0.01 s each.
std::vector<std::string> ServerCommand(int slots, std::vector<std::string> switches) {
    // With 6 slots and {"-ipx", "+hostname", "den"} the list becomes -ipx +hostname den -dedicated
    // 6 +map arena, so a + command given by a test stands before the one that starts the level.
    switches.insert(switches.end(), {"-dedicated", std::to_string(slots), "+map", "arena"});
    return EngineCommand(BuildPath("game"), switches);
}

// Types a line, and waits for each of the texts in turn.
testing::AssertionResult Answers(ChildProcess& engine, const std::string& line, const std::vector<std::string>& texts) {
    engine.Send(line + "\n");
    // The first text that fails to come ends the wait, so a long list costs one time-out at most.
    for (const std::string& text : texts)
        if (!engine.WaitFor(text))
            return testing::AssertionFailure() << "no \"" << text << "\" in:\n" << engine.Output();
    return testing::AssertionSuccess();
}

// The second step is only tried when the first text has come, and shows that the console answers
// too. The map's name is fixed, so this suits only servers started on "arena".
testing::AssertionResult RunsLevel(ChildProcess& engine) {
    return engine.WaitFor("Mod. CRC is") ? Answers(engine, "status", {"map:     arena"})
                                         : testing::AssertionFailure() << engine.Output();
}

struct LoopbackServer : ChildProcess {
    // The port is a parameter because the base class is built before the member `port` and needs
    // the number for its command line. The default is evaluated at each call, so two servers in
    // one test each ask for a port of their own.
    explicit LoopbackServer(int slots, std::vector<std::string> switches = {}, int free_port = FreePort())
        : ChildProcess(ServerCommand(slots, OnPort(std::move(switches), free_port))), port(free_port) {}

    // Static, as it runs before there is an object, and so that a test can start a server without
    // the `+map arena` that the constructor brings.
    static std::vector<std::string> OnPort(std::vector<std::string> switches, int number) {
        switches.insert(switches.end(), {"-ip", "127.0.0.1", "-port", std::to_string(number)});
        return switches;
    }

    const int port;
};

// This searches all that the listener has received since it joined, so a text that was already
// said once is found at once. The listener has to be among `clients`, or nothing serves it during
// the wait.
bool Hears(RemoteClients& clients, const RemoteClient& listener, std::string_view text) {
    return PollUntil(clients, [&] { return listener.received.find(text) != std::string::npos; });
}

// An empty result means that the newcomer was sent something other than a refusal, or heard
// nothing in time; both fail a comparison with the expected text. Only the newcomer is polled
// here, so the test's other clients stand still meanwhile.
std::string RefusalOfNewcomer(int port) {
    RemoteClients late;
    const RemoteClient& client = late.emplace_back(port, "late");
    PollUntil(late, [&] { return !client.refusal.empty() || !client.received.empty(); });
    return client.refusal;
}

TEST(Network, SixtyFourClientsPlayAndTheNextIsRefused) {
    LoopbackServer server(64);
    ASSERT_TRUE(RunsLevel(server));
    RemoteClients clients;
    for (int number = 0; number < 64; number++)
        clients.emplace_back(server.port, "player" + std::to_string(number));
    ASSERT_TRUE(PlayFrames(clients, 10)) << server.Output();
    EXPECT_EQ(RefusalOfNewcomer(server.port), "Server is full.\n");

    // The numbers run from 0 to 63, so the last client is player63.
    clients.back().SendCommand("say hello");
    for (const RemoteClient& client : clients)
        ASSERT_TRUE(Hears(clients, client, "player63: hello"));
    EXPECT_TRUE(Answers(server, "status", {"players: 64 active (64 max)"}));

    // It says goodbye to all of them, and none goes unanswered.
    server.Send("quit\n");
    // The clients must be served while the server shuts down, since it waits for their answers to
    // its goodbye.
    EXPECT_TRUE(PollUntil(clients, [&] { return server.WaitForExit(0.01).has_value(); }));
    // A server that still runs gives an empty optional, which is not equal to 0 and fails as well.
    EXPECT_EQ(server.WaitForExit(), 0);
    EXPECT_THAT(server.Output(), testing::Not(HasSubstr("NET_SendToAll failed")));
}

TEST(Network, AKilledClientFreesItsSlotAfterTheTimeOut) {
    // With two slots and two players, a newcomer's refusal tells whether the victim's slot is
    // still held.
    LoopbackServer server(2);
    ASSERT_TRUE(RunsLevel(server));
    RemoteClients clients;
    clients.emplace_back(server.port, "survivor");
    clients.emplace_back(server.port, "victim");
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();

    clients.pop_back(); // its socket closes without a word, as a killed process's does
    EXPECT_EQ(RefusalOfNewcomer(server.port), "Server is full.\n");
    ASSERT_TRUE(PlayFrames(clients, 2));
    // This comes after the refusal has been checked. Set earlier, three seconds of silence might
    // have freed the slot already, and the newcomer would have been let in.
    server.Send("net_messagetimeout 3\n");
    // The survivor is served all the while, or it would fall silent and run into the same
    // time-out.
    ASSERT_TRUE(PollUntil(clients, [&] { return server.WaitFor("Client victim removed", 0.01); })) << server.Output();

    clients.emplace_back(server.port, "heir");
    ASSERT_TRUE(PlayFrames(clients, 2));
    EXPECT_TRUE(Answers(server, "status", {"players: 2 active", "survivor", "heir"}));
}

// A client whose every answer is lost asks three times, 2.5 s apart, and gives up.
TEST(Network, ASlotIsLetGoOnceItsClientHasGivenUpWithoutAWord) {
    LoopbackServer server(2);
    ASSERT_TRUE(RunsLevel(server));
    RemoteClients clients;
    clients.emplace_back(server.port, "ann");
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
    {
        // It is never in `clients`, so no poll serves it, and the block ends its life before the
        // refusal below is asked for.
        const RemoteClient deaf(server.port, "deaf"); // it asks, and is gone before any answer
    }
    EXPECT_EQ(RefusalOfNewcomer(server.port), "Server is full.\n");
    // Three tries of 2.5 s make 7.5 s, so a limit of 12 s leaves 4.5 s to spare.
    ASSERT_TRUE(PollUntil(
        clients, [&] { return server.WaitFor("Client unconnected removed", 0.01); }, 12))
        << server.Output();

    clients.emplace_back(server.port, "bob");
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
    // Only what is printed from here on counts. The whole output holds "Client unconnected
    // removed" from above, and the check that nobody is unconnected would trip over it.
    const size_t start = server.Output().size();
    // The echo is carried out after the status, so once its text is there the whole list has been
    // printed.
    ASSERT_TRUE(Answers(server, "status; echo counted", {"counted"}));
    const std::string status = server.Output().substr(start);
    EXPECT_THAT(status, HasSubstr("players: 2 active (2 max)\n"));
    EXPECT_THAT(status, AllOf(HasSubstr(" ann "), HasSubstr(" bob "), Not(HasSubstr("unconnected"))));
}

TEST(Network, OneServerQueriesAnother) {
    LoopbackServer server(4), asker(4);
    ASSERT_TRUE(RunsLevel(server));
    ASSERT_TRUE(RunsLevel(asker));
    RemoteClients clients;
    RemoteClient& ann = clients.emplace_back(server.port, "ann");
    ASSERT_TRUE(PlayFrames(clients, 2));
    // The chat line follows the colours over the same connection, so when it comes back to her the
    // server has dealt with the colours too.
    ann.SendCommand("color 4 13");
    ann.SendCommand("say ready");
    ASSERT_TRUE(Hears(clients, ann, "ann: ready"));
    // The count depends on what ann has sent so far, so a change to her commands above may change
    // it. The odd frag limit is there for the second query below.
    ASSERT_TRUE(Answers(server, "fraglimit 17; net_stats", {"reliable messages received = 6\n"}));

    const std::string address = Com_Format("\"127.0.0.1:%i\"", server.port);
    // The text stops at the colon because the port of ann's socket differs from run to run.
    EXPECT_TRUE(Answers(asker, "test " + address, {"ann\n  frags:  0  colors:4 13  time:0\n  127.0.0.1:"}));
    // The limit of 17 was set on the other server alone, so it cannot come from the asker's own
    // variables.
    EXPECT_TRUE(Answers(asker, "test2 " + address, {"sv_gravity        800", "fraglimit         17"}));
}

TEST(Network, AnOperatorMovesAndResizesTheServer) {
    LoopbackServer server(4);
    ASSERT_TRUE(RunsLevel(server));
    const int port = FreePort();
    ASSERT_TRUE(Answers(server, "maxplayers 2", {"can not be changed while a server is running"}));
    // With nobody playing, the failed change leaves no level running, which is what lets the next
    // line change `maxplayers` after the refusal above.
    ASSERT_TRUE(Answers(server, "changelevel nowhere", {"Couldn't spawn server"}));
    // The map comes after the other changes, as a running level would refuse the new limit again.
    // The status then shows 2 where the server was started with 4.
    ASSERT_TRUE(Answers(server,
                        "maxplayers 2; listen 0; port " + std::to_string(port) + "; listen 1; map arena; status",
                        {"players: 0 active (2 max)"}));

    // Binding the old port here succeeds only if the server has let go of it. `server.port` still
    // holds that old number.
    const int old_port = Udp_Open({IP_LOOPBACK, static_cast<uint16_t>(server.port)});
    EXPECT_GE(old_port, 0);
    Udp_Close(old_port);
    RemoteClients clients;
    for (const char* name : {"ann", "bob"})
        clients.emplace_back(port, name);
    EXPECT_TRUE(PlayFrames(clients, 2));
    EXPECT_EQ(RefusalOfNewcomer(port), "Server is full.\n");
}

TEST(Network, PlayersWaitThroughALevelThatFailsToLoad) {
    LoopbackServer server(4);
    ASSERT_TRUE(RunsLevel(server));
    RemoteClients clients;
    const RemoteClient& ann = clients.emplace_back(server.port, "ann");
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
    // Unlike Answers, this serves the clients during the wait, because a level change waits for
    // the players to hear of it.
    const auto answered = [&](const std::string& line, std::string_view text) {
        server.Send(line + "\n");
        return PollUntil(clients, [&] { return server.WaitFor(text, 0.01); });
    };
    ASSERT_TRUE(answered("changelevel nowhere", "Couldn't spawn server nowhere.bsp\n")) << server.Output();
    ASSERT_TRUE(answered("status", "players: 1 active (4 max)\n")) << server.Output();
    server.Send("changelevel start\n");
    // New frames after the failed change show that ann was taken along into the next level.
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();

    // One who waits is told when the server stops.
    ASSERT_TRUE(answered("changelevel nowhere", "Couldn't spawn server")) << server.Output();
    server.Send("quit\n");
    EXPECT_TRUE(PollUntil(clients, [&] { return server.WaitForExit(0.01).has_value(); }));
    EXPECT_EQ(server.WaitForExit(), 0);
    EXPECT_THAT(ann.received, testing::EndsWith("\x02"));
    EXPECT_THAT(server.Output(), testing::Not(HasSubstr("NET_SendToAll failed")));
}

TEST(Network, ChatSaidJustBeforeALevelChangeIsHeardOnce) {
    LoopbackServer server(4);
    ASSERT_TRUE(RunsLevel(server));
    RemoteClients clients;
    RemoteClient& ann = clients.emplace_back(server.port, "ann");
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();

    // Her words are on their way when the server asks her to reconnect, and reach it while it waits for her answer.
    ann.stalled = true;
    ann.SendCommand("say just in time");
    // Developer messages are on just for the change, for the sake of the line awaited next.
    server.Send("developer 1; changelevel arena; developer 0\n");
    ASSERT_TRUE(server.WaitFor("SpawnServer: arena")) << server.Output();
    ann.stalled = false;

    constexpr std::string_view HEARD = "ann: just in time\n";
    ASSERT_TRUE(PollUntil(clients, [&] { return server.WaitFor(HEARD, 0.01); })) << server.Output();
    // Two more frames give a second copy of the line time to show up before it is looked for.
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
    const std::string output = server.Output();
    // The first and the last occurrence are the same only if there is one. Both would also be
    // equal if there were none, but the wait above has ruled that out.
    EXPECT_EQ(output.find(HEARD), output.rfind(HEARD));
}

TEST(Network, BetweenLevelsAKickActsAtOnceAndANewcomerWaitsWithTheOthers) {
    LoopbackServer server(4);
    ASSERT_TRUE(RunsLevel(server));
    RemoteClients clients;
    const RemoteClient& ann = clients.emplace_back(server.port, "ann");
    const RemoteClient& bob = clients.emplace_back(server.port, "bob");
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
    server.Send("changelevel nowhere\n");
    ASSERT_TRUE(PollUntil(clients, [&] { return server.WaitFor("Couldn't spawn server", 0.01); })) << server.Output();

    server.Send("kick bob\n");
    // The `sv` suffix keeps the bytes after the \0. A plain literal would be cut there, and the
    // text without its last two bytes is not what the data ends with.
    ASSERT_TRUE(PollUntil(clients, [&] { return bob.received.ends_with("Kicked by Console\n\0\x02"sv); }))
        << server.Output();
    // The references to ann and bob are used after this call, so RemoteClients must be a container
    // that keeps them valid as it grows.
    const RemoteClient& cat = clients.emplace_back(server.port, "cat");
    // No frames come while no level runs, so being accepted is all that can be waited for.
    ASSERT_TRUE(PollUntil(clients, [&] { return cat.Accepted(); })) << server.Output();
    ASSERT_TRUE(Answers(server, "status; echo waiting", {"players: 2 active (4 max)\n", "waiting"}));

    server.Send("changelevel start\n");
    // The goals are set for each player, since bob is still in `clients` but gets no more frames,
    // and PlayFrames would wait for him too. With ann at 12 frames and cat at 0 they would be 14
    // and 2.
    const int ann_goal = ann.frames + 2, cat_goal = cat.frames + 2;
    ASSERT_TRUE(PollUntil(clients, [&] { return ann.frames >= ann_goal && cat.frames >= cat_goal; }))
        << server.Output();
    const size_t start = server.Output().size();
    ASSERT_TRUE(Answers(server, "status; echo counted", {"counted"}));
    const std::string status = server.Output().substr(start);
    EXPECT_THAT(status, HasSubstr("players: 2 active (4 max)\n"));
    EXPECT_THAT(status, AllOf(HasSubstr(" ann "), HasSubstr(" cat "), Not(HasSubstr("unconnected"))));
}

TEST(Network, BetweenLevelsOneWhoQuitsFreesTheSlotAndTheOthersHearEachOther) {
    LoopbackServer server(2);
    ASSERT_TRUE(RunsLevel(server));
    RemoteClients clients;
    RemoteClient& ann = clients.emplace_back(server.port, "ann");
    RemoteClient& bob = clients.emplace_back(server.port, "bob");
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
    server.Send("changelevel nowhere\n");
    ASSERT_TRUE(PollUntil(clients, [&] { return server.WaitFor("Couldn't spawn server", 0.01); })) << server.Output();

    ann.SayGoodbye();
    ASSERT_TRUE(PollUntil(clients, [&] { return server.WaitFor("Client ann removed", 0.01); })) << server.Output();
    ASSERT_TRUE(Answers(server, "status; echo counted", {"players: 1 active (2 max)\n", "counted"}));
    const RemoteClient& cat = clients.emplace_back(server.port, "cat");
    // Either outcome ends the wait, so a refusal is reported at once with its text.
    ASSERT_TRUE(PollUntil(clients, [&] { return cat.Accepted() || !cat.refusal.empty(); }));
    ASSERT_TRUE(cat.Accepted()) << cat.refusal;

    for (const char* line : {"say one", "say two", "say three"})
        bob.SendCommand(line);
    ASSERT_TRUE(Hears(clients, cat, "bob: three")) << server.Output();
    // The three lines must follow each other directly, with none lost, repeated or swapped. The
    // literal is split because a hex escape takes in all hex digits after it: in one piece,
    // "\x01bob" would begin with the escape \x01b.
    EXPECT_THAT(cat.received, HasSubstr("bob: one\n\0\x08\x01"
                                        "bob: two\n\0\x08\x01"
                                        "bob: three\n"sv));
    EXPECT_EQ(RefusalOfNewcomer(server.port), "Server is full.\n");

    server.Send("changelevel start\n");
    // ann has left but is still in `clients`, so the frames of the other two are counted by
    // themselves.
    const int bob_goal = bob.frames + 2, cat_goal = cat.frames + 2;
    ASSERT_TRUE(PollUntil(clients, [&] { return bob.frames >= bob_goal && cat.frames >= cat_goal; }))
        << server.Output();
    EXPECT_TRUE(Answers(server, "status", {"players: 2 active (2 max)\n"}));
}

TEST(Network, WithNoLevelANewcomerIsRefusedAndHoldsNoSlotInTheNext) {
    // Started without one, and after a level that failed to load while nobody played.
    const std::vector<std::string> starts[] = {{}, {"+map", "arena", "+changelevel", "nowhere"}};
    // A copy, as the switches are added to below; the trace is made before that and shows only
    // what sets the two rounds apart.
    for (std::vector<std::string> switches : starts) {
        SCOPED_TRACE(testing::PrintToString(switches));
        switches.insert(switches.begin(), {"-dedicated", "4"});
        const int port = FreePort();
        ChildProcess server(EngineCommand(BuildPath("game"), LoopbackServer::OnPort(switches, port)));
        // RunsLevel would fail here for want of a level, so an echo shows that the console is
        // ready.
        ASSERT_TRUE(Answers(server, "echo waiting", {"waiting"}));
        EXPECT_EQ(RefusalOfNewcomer(port), "No level is running.\n");

        ASSERT_TRUE(Answers(server, "map start; status", {"map:     start"}));
        RemoteClients clients;
        clients.emplace_back(port, "ann");
        ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
        const size_t start = server.Output().size();
        ASSERT_TRUE(Answers(server, "status; echo counted", {"counted"}));
        const std::string status = server.Output().substr(start);
        // One player, not two: the newcomer who was refused before the level started must not be
        // counted.
        EXPECT_THAT(status, HasSubstr("players: 1 active (4 max)\n"));
        EXPECT_THAT(status, AllOf(HasSubstr(" ann "), Not(HasSubstr("unconnected"))));
    }
}

TEST(Network, AGameIsHostedAndJoinedOverIpxAlone) {
    LoopbackServer server(4, {"-ipx", "-noudp"});
    ASSERT_TRUE(RunsLevel(server));
    EXPECT_THAT(server.Output(), HasSubstr("ipx:     00000000:00007f000001\n"));
    EXPECT_THAT(server.Output(), testing::Not(HasSubstr("tcp/ip:")));
    RemoteClients clients;
    clients.emplace_back(server.port, "ann", Transport::Ipx);
    ASSERT_TRUE(PlayFrames(clients, 2)) << server.Output();
}

TEST(Network, ASearchFindsTheServerOnAnotherHost) {
    const std::unique_ptr<TestNetwork> network = TestNetwork::Create();
    if (!network)
        GTEST_SKIP() << "network namespaces cannot be made here";
    // No port is given, since each network namespace has ports of its own and both sides can use
    // the default one.
    ChildProcess server(network->On(0, ServerCommand(6, {"-ipx", "+hostname", "den"})));
    ASSERT_TRUE(RunsLevel(server));
    EXPECT_THAT(server.Output(), HasSubstr("tcp/ip:  10.99.0.1\n"));

    // The searcher is a server too, and must not list itself.
    for (const std::vector<std::string>& switches : {std::vector<std::string>{}, {"-ipx", "-noudp"}}) {
        ChildProcess searcher(network->On(1, ServerCommand(2, switches)));
        ASSERT_TRUE(RunsLevel(searcher));
        // The text runs from the rule above the list to its end, so any further entry, such as the
        // searcher itself, would break the match.
        EXPECT_TRUE(Answers(searcher, "slist", {"-----\nden             arena            0/ 6\n== end list ==\n"}));
        EXPECT_TRUE(Answers(searcher, "test2 den", {"sv_gravity        800"}));
    }

    // One that keeps to an interface is found through that interface, and through no other.
    ChildProcess outer(network->On(1, ServerCommand(3, {"-ip", "10.99.0.2", "+hostname", "outer"})));
    // Both servers on this host can use the same port because they bind different addresses. The
    // loopback address cannot be reached from the other host, so only "outer" may be listed there.
    ChildProcess inner(network->On(1, ServerCommand(3, {"-ip", "127.0.0.1", "+hostname", "inner"})));
    ASSERT_TRUE(RunsLevel(outer) && RunsLevel(inner));
    EXPECT_TRUE(Answers(server, "slist", {"-----\nouter           arena            0/ 3\n== end list ==\n"}));
}

} // namespace
