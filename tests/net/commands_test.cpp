// The commands and switches that say whether, where and for how many a server listens.
#include "core/host_state.h"
#include "support/net_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(NetCommands, ListenOpensAndClosesTheDoor) {
    NetFixture net(std::vector<std::string>{});
    EXPECT_EQ(net.Run("listen"), "\"listen\" is \"0\"\n");
    EXPECT_EQ(net.Admit(LanAddress(2)), nullptr);
    // Running 7 reads back as 1, so the command keeps only on or off, not the number it was given.
    EXPECT_EQ(net.Run("listen 1; listen 7; listen"), "\"listen\" is \"1\"\n");
    zsocket* inside = net.Admit(LanAddress(2));
    net.Run("listen 0");
    EXPECT_EQ(net.Admit(LanAddress(3)), nullptr);
    // Closing the door turns host 3 away, but the connection admitted before it stays usable.
    EXPECT_TRUE(NET_ReliableReady(inside));
}

TEST(NetCommands, PortMovesTheAcceptSocket) {
    NetFixture net({"-listen", "-ipxport", "1", "-udpport", "27000"});
    for (const char* command : {"port 0", "port 65535", "port none"})
        EXPECT_EQ(net.Run(command), "Bad value, must be between 1 and 65534\n");
    EXPECT_EQ(net.Run("port"), "\"port\" is \"27000\"\n");
    // Counted before the move, so that an accept socket left open on the old port would show as
    // one too many afterwards.
    const int open = net.OpenSockets();
    EXPECT_EQ(net.Run("port 65534; port"), "\"port\" is \"65534\"\n");
    EXPECT_EQ(net.OpenSockets(), open);
    EXPECT_NE(net.Admit(LanAddress(2)), nullptr);
}

TEST(NetCommands, MaxPlayersChoosesTheKindOfGame) {
    NetFixture net;
    EXPECT_EQ(net.Run("maxplayers 2; maxplayers"),
              "maxplayers can not be changed while a server is running.\n\"maxplayers\" is \"4\"\n");
    net.server.active = false;

    // Each step starts from what the last one left. Zero is raised to 1 silently, which ends
    // listening and clears coop even though it was just set. 99 is cut to 8 with a message and
    // turns listening and deathmatch on. With coop set first, 2 players keep coop and deathmatch
    // goes off.
    const struct {
        const char *commands, *output;
        int max_clients;
        bool listening, deathmatch, coop;
    } steps[] = {
        {"coop 1; maxplayers 0", "", 1, false, false, false},
        {"maxplayers 99", "\"maxplayers\" set to \"8\"\n", 8, true, true, false},
        {"coop 1; maxplayers 2", "", 2, true, false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.commands);
        EXPECT_EQ(net.Run(step.commands), step.output);
        EXPECT_EQ(net.server.max_clients, step.max_clients);
        EXPECT_EQ(net.Run("listen"), Com_Format("\"listen\" is \"%i\"\n", step.listening));
        EXPECT_EQ(deathmatch.IsOn(), step.deathmatch);
        EXPECT_EQ(coop.IsOn(), step.coop);
    }
}

} // namespace
