// A server's answers to control packets written by hand.
#include "net/driver.h"
#include "net/packet.h"
#include "platform/clock.h"
#include "support/net_fixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

constexpr NetAddress CLIENT = LanAddress(2, 5000);

class Accept : public testing::Test, public NetFixture {
protected:
    using NetFixture::Run;

    // For requests that must not lead to a connection. Earlier packets are thrown away first, so
    // the result holds only the answers to this request.
    std::vector<Bytes> Ask(const Bytes& request) {
        TakeSent();
        Deliver(CLIENT, NET_STANDARD_PORT, request);
        EXPECT_EQ(NET_AcceptNewConnection(), nullptr);
        return TakeSent();
    }
};

TEST_F(Accept, GivesEachClientAPortAndARepeatedRequestTheSame) {
    zsocket* first = Admit(CLIENT);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->address_text.view(), "10.0.0.2:5000");
    Wait(1.9);
    EXPECT_EQ(Admit(CLIENT), nullptr);
    EXPECT_NE(Admit(LanAddress(2, 5001)), nullptr);
    // As late as a client asks again: its connection has heard nothing from it.
    Wait(0.6);
    EXPECT_EQ(Admit(CLIENT), nullptr);
    // An answer is a control word with the length 9, the code 0x81 and a port, low byte first. The
    // repeated requests get 0x8001 again, while the client at port 5001 gets 0x8002.
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("80000009 81 01800000"), Wire("80000009 81 01800000"),
                                        Wire("80000009 81 02800000"), Wire("80000009 81 01800000")));

    // Once it has been heard on its port, a request from its address is a client that has started again.
    Deliver(CLIENT, first->lan_socket, Wire("00100009 00000000 01"));
    ASSERT_EQ(NET_GetMessage(first), NetResult::Unreliable);
    EXPECT_NE(Admit(CLIENT), nullptr);
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("80000009 81 03800000")));
}

TEST_F(Accept, AClientWhoseAnswerIsLostAsksAgainAndKeepsOneConnection) {
    std::vector<zsocket*> accepted;
    // Runs whenever the client sleeps in its wait for an answer, and so plays the server within
    // the same thread. The loss is on only while the server answers, so the client's own requests
    // get through.
    while_asleep = [&] {
        link.loss = accepted.empty() ? 1 : 0; // the first answer
        if (zsocket* socket = NET_AcceptNewConnection())
            accepted.push_back(socket);
        link.loss = 0;
    };
    zsocket* client = NET_OpenConnection("10.0.0.1");
    ASSERT_NE(client, nullptr) << TakeOutput();
    EXPECT_THAT(TakeOutput(), testing::HasSubstr("still trying...\nConnection accepted\n"));
    ASSERT_THAT(accepted, SizeIs(1));
    // The client must have learned the port of the one connection that was kept, or the message
    // below would not reach it.
    EXPECT_EQ(client->address.port, accepted[0]->lan_socket);

    while_asleep = nullptr;
    ASSERT_TRUE(NET_SendMessage(accepted[0], MessageOf(Wire("'level'"))));
    Wait(0.1);
    EXPECT_EQ(NET_GetMessage(client), NetResult::Reliable);
    EXPECT_EQ(IncomingText(), "level");
}

// A client asks three times, 2.5 s apart, before it gives up.
TEST_F(Accept, DropsAConnectionThatItsClientNeverReachedOnceTheClientHasGivenUp) {
    zsocket* unheard = Admit(CLIENT);
    zsocket* heard = Admit(LanAddress(3));
    ASSERT_TRUE(unheard && heard);
    Wait(1);
    // A header without contents is enough to count as being heard.
    Deliver(LanAddress(3), heard->lan_socket, Wire("00100008 00000000"));
    ASSERT_EQ(NET_GetMessage(heard), NetResult::Unreliable);
    // Three tries of 2.5 s last 7.5 s. At 1 + 6.4 = 7.4 s the connection is still kept, and 0.2 s
    // later it has failed, while the one that was heard goes on.
    Wait(6.4);
    EXPECT_EQ(NET_GetMessage(unheard), NetResult::Nothing);
    Wait(0.2);
    EXPECT_EQ(NET_GetMessage(unheard), NetResult::Failed);
    EXPECT_EQ(NET_GetMessage(heard), NetResult::Nothing);

    // Asking again, it is a new client.
    NET_CloseSocket(unheard);
    TakeSent();
    zsocket* again = Admit(CLIENT);
    ASSERT_NE(again, nullptr);
    // The new connection must not take over the failed state of the closed one, nor its time: it
    // has three full tries ahead of it again.
    EXPECT_FALSE(again->disconnected);
    EXPECT_EQ(net_active_sockets.size(), 2);
    EXPECT_EQ(NET_GetMessage(again), NetResult::Nothing);
}

// Its answer to a later request may be on the way for as long as that request's tries last.
TEST_F(Accept, CountsTheTriesOfAClientThatAsksAgainFromItsLastRequest) {
    zsocket* socket = Admit(CLIENT);
    ASSERT_NE(socket, nullptr);
    Wait(5);
    EXPECT_EQ(Admit(CLIENT), nullptr);
    // The count starts again at the second request, so the end comes at 5 + 7.5 = 12.5 s: nothing
    // at 12.4, failed at 12.6.
    Wait(7.4);
    EXPECT_EQ(NET_GetMessage(socket), NetResult::Nothing);
    Wait(0.2);
    EXPECT_EQ(NET_GetMessage(socket), NetResult::Failed);
}

TEST_F(Accept, KeepsAClientThatHadOnlyItsLastAnswer) {
    zsocket* accepted = nullptr;
    while_asleep = [&] {
        link.loss = Sys_Seconds() < 5 ? 1 : 0; // the first two answers, after the search that comes first
        if (zsocket* socket = NET_AcceptNewConnection())
            accepted = socket;
        link.loss = 0;
    };
    zsocket* client = NET_OpenConnection("10.0.0.1");
    ASSERT_NE(client, nullptr) << TakeOutput();
    EXPECT_THAT(TakeOutput(), testing::HasSubstr("still trying...\nstill trying...\nConnection accepted\n"));
    ASSERT_NE(accepted, nullptr);

    while_asleep = nullptr;
    Wait(3);
    // Once accepted, the client makes itself heard with empty messages. They are read until none
    // is left, and the connection must then still be able to send.
    while (NET_GetMessage(accepted) == NetResult::Unreliable)
        EXPECT_THAT(net_incoming.Contents(), IsEmpty());
    ASSERT_TRUE(NET_SendMessage(accepted, MessageOf(Wire("'level'"))));
    Wait(0.1);
    EXPECT_EQ(NET_GetMessage(client), NetResult::Reliable);
}

TEST_F(Accept, RefusesAnotherVersionAndAClientTooMany) {
    // The last byte is the protocol version, 2 where the server speaks 3. The refusal is the code
    // 0x82 and a text: 5 + 21 + 2 = 28 bytes, the 0x1c of the header.
    EXPECT_THAT(Ask(Wire("8000000c 01 'ZELVO' 00 02")), ElementsAre(Wire("8000001c 82 'Incompatible version.' 0a 00")));
    net_active_count = server.player_room;
    EXPECT_THAT(Ask(Wire("8000000c 01 'ZELVO' 00 03")), ElementsAre(Wire("80000016 82 'Server is full.' 0a 00")));
}

TEST_F(Accept, WithNothingToOfferRefusesAClientAtOnceAndKeepsNothingOfIt) {
    const int open_sockets = OpenSockets();
    Deliver(CLIENT, NET_STANDARD_PORT, Wire("8000000c 01 'ZELVO' 00 03"));
    Deliver(LanAddress(3), NET_STANDARD_PORT, Wire("8000000c 02 'ZELVO' 00 03")); // a search, left unanswered
    // Reads all that is waiting, so the call below finds nothing left to accept. Only the request
    // to connect is answered.
    NET_RefuseNewConnections("No level.\n");
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("80000010 82 'No level.' 0a 00")));
    EXPECT_EQ(NET_AcceptNewConnection(), nullptr);
    EXPECT_THAT(TakeSent(), IsEmpty());
    EXPECT_EQ(OpenSockets(), open_sockets);

    zsocket* socket = Admit(CLIENT);
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->address_text.view(), "10.0.0.2:5000");
    // The first port is still there to give, so the refused request used none up.
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("80000009 81 01800000")));
}

TEST_F(Accept, DescribesTheServer) {
    Run("hostname den");
    net_active_count = 2;
    const Bytes request = Wire("8000000c 02 'ZELVO' 00 03");
    // Address, host name and level, each closed by a zero, then 2 players, room for 4 and the
    // protocol version 3.
    EXPECT_THAT(Ask(request), ElementsAre(Wire("80000021 83 '10.0.0.1:26000' 00 'den' 00 'start' 00 02 04 03")));

    Cvar_Set("hostname", std::string(5000, 'n'));
    // A host name longer than a packet must not make the answer longer than one.
    EXPECT_THAT(Ask(request), ElementsAre(SizeIs(testing::Le(MAX_PACKET_SIZE))));
}

TEST_F(Accept, DescribesAPlayer) {
    players = {{"ann", 0x4d, -2, Admit(CLIENT)}};
    Wait(61.5);
    // Asks for player 0. The numbers are four bytes each, low byte first: -2 frags are feffffff,
    // and 61.5 s are cut to 61, or 3d.
    EXPECT_THAT(Ask(Wire("80000006 03 00")),
                ElementsAre(Wire("80000024 84 00 'ann' 00 4d000000 feffffff 3d000000 '10.0.0.2:5000' 00")));
    // There is no player 1, and the next request lacks the number altogether. Both go without an
    // answer.
    EXPECT_THAT(Ask(Wire("80000006 03 01")), IsEmpty());
    EXPECT_THAT(Ask(Wire("80000005 03")), IsEmpty());
}

TEST_F(Accept, WalksThroughTheServerCvarsOnly) {
    // Static because they are registered by address and may be looked up after this test has
    // ended.
    static cvar older{"older", "1", CVAR_SERVER}, secret{"secret", "2"}, newer{"newer", "3", CVAR_SERVER};
    Cvar_RegisterVariables({&older, &secret, &newer});
    // An empty name starts the walk, and each name received asks for the next. It runs from the
    // latest registered to the earliest and passes over "secret", which lacks the server flag.
    EXPECT_THAT(Ask(Wire("80000006 04 00")), ElementsAre(Wire("8000000d 85 'newer' 00 '3' 00")));
    EXPECT_THAT(Ask(ControlWire("04 'newer' 00")), ElementsAre(Wire("8000000d 85 'older' 00 '1' 00")));
    EXPECT_THAT(Ask(ControlWire("04 'unknown' 00")), IsEmpty());
    // The front of the list is where the walk ends, so the answer after it has no contents: 5
    // bytes, just the header and the code.
    EXPECT_THAT(Ask(ControlWire("04 '" + std::string(Cvar_List().front()->name) + "' 00")),
                ElementsAre(Wire("80000005 85")));
}

TEST_F(Accept, ServesARequestBehindRubbishInTheSameCall) {
    // Most of these are a good request with one thing wrong. The two with lengths 0x0b and 0x0d,
    // for example, claim one byte less and one more than the 12 that are sent.
    const Bytes rubbish[] = {
        {},
        Wire("8000"),
        Wire("80000004"),
        Wire("ffffffff 01 'ZELVO' 00 03"),
        Wire("8001000c 01 'ZELVO' 00 03"),
        Wire("8000000b 01 'ZELVO' 00 03"),
        Wire("8000000d 01 'ZELVO' 00 03"),
        Wire("8000000c 01 'OTHER' 00 03"),
        Wire("8000000c 02 'OTHER' 00 03"),
        Wire("8000000c 63 'ZELVO' 00 03"),
        Wire("80000005 01"), // the bytes of the packet before it are still in the buffer
        ControlWire("01 'ZELVO' 00 03 '" + std::string(NET_MAX_MESSAGE, 'x') + "'"),
    };
    for (const Bytes& packet : rubbish)
        Deliver(LanAddress(9), NET_STANDARD_PORT, packet);
    const zsocket* socket = Admit(CLIENT);
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->address_text.view(), "10.0.0.2:5000");
    // A single answer shows that none of the rubbish was replied to.
    EXPECT_THAT(TakeSent(), SizeIs(1));
}

TEST_F(Accept, AFloodDoesNotHoldTheFrame) {
    // Even empty packets count towards the limit of one call. They use it up here, so the request
    // behind them is left waiting and is accepted only by the next call.
    for (int count = 0; count < MAX_PACKETS_AT_ONCE; count++)
        Deliver(LanAddress(9), NET_STANDARD_PORT, {});
    EXPECT_EQ(Admit(CLIENT), nullptr);
    EXPECT_NE(NET_AcceptNewConnection(), nullptr);
}

} // namespace
