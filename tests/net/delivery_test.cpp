// Messages over a datagram connection, against packets written by hand and over a link that mistreats them.
#include "platform/clock.h"
#include "support/net_fixture.h"

#include <gmock/gmock.h>

#include <random>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr NetAddress PEER = LanAddress(2, 5000);

// For NET_SendToAll, which asks its callback about each unreliable message that comes in while it
// waits. False means that the peer stays.
bool NeverGoodbye() {
    return false;
}

// The quotes are part of the result, since Wire reads quoted text as literal bytes and the rest as
// hex digits.
std::string Filler(size_t count) {
    return "'" + std::string(count, 'x') + "'";
}

class Delivery : public testing::Test, public NetFixture {
protected:
    using NetFixture::Run;

    // The base class is built before the socket member, so Admit can be used here. What the
    // admission sent is thrown away, which leaves TakeSent with the traffic of the test alone.
    Delivery() : socket(Admit(PEER)) {
        TakeSent();
        Run("developer 1");
    }

    // Packets that a test delivered earlier are still queued ahead of this one, so the single read
    // may pass over several of them before it returns.
    NetResult Receive(const std::string& packet) {
        Deliver(PEER, socket->lan_socket, Wire(packet));
        return NET_GetMessage(socket);
    }

    bool Send(const std::string& message) { return NET_SendMessage(socket, MessageOf(Wire(message))); }

    // Sixteen fragments, none of them the last.
    void FillReassemblyBuffer() {
        // Sixteen times 1024 is 16384 bytes, the longest message allowed. The length 0408 is 1032,
        // since it includes the 8 bytes of the header.
        for (int sequence = 0; sequence < 16; sequence++)
            ASSERT_EQ(Receive(Com_Format("00010408 %08x", sequence) + Filler(1024)), NetResult::Nothing);
    }

    zsocket* socket;
};

TEST_F(Delivery, SendsOneFragmentForEachAcknowledgement) {
    ASSERT_TRUE(Send(Filler(1024)));
    // In the first half of the header 0001 marks reliable data and 0008 the end of a message, so a
    // message that fits one fragment goes out as 0009. A full fragment alone does not call for an
    // empty one after it.
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("00090408 00000000" + Filler(1024))));
    EXPECT_FALSE(NET_ReliableReady(socket));
    EXPECT_FALSE(Send("'too early'"));
    Receive("00020008 00000000");
    ASSERT_TRUE(NET_ReliableReady(socket));
    EXPECT_THAT(TakeSent(), IsEmpty());

    // One byte more than a fragment holds makes two. The second waits for the acknowledgement of
    // the first, and sequence numbers run on from the message before instead of starting again.
    ASSERT_TRUE(Send(Filler(1024) + "'y'"));
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("00010408 00000001" + Filler(1024))));
    Receive("00020008 00000001");
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("00090009 00000002 'y'")));

    // Fragment 2 is now outstanding, so a repeated acknowledgement of 1 must not count for it.
    // Once 2 is acknowledged, a second copy of that changes nothing either.
    Receive("00020008 00000001");
    EXPECT_EQ(TakeOutput(), "Stale ACK received\n");
    EXPECT_FALSE(NET_ReliableReady(socket));
    Receive("00020008 00000002");
    Receive("00020008 00000002");
    EXPECT_EQ(TakeOutput(), "Duplicate ACK received\n");
    EXPECT_TRUE(NET_ReliableReady(socket));
}

TEST_F(Delivery, ResendsAfterEachSecondOfSilence) {
    Send("'hi'");
    TakeSent();
    for (int round = 0; round < 2; round++) {
        // 0.9 and then 1.1 seconds lie on either side of the one-second limit. Resending happens
        // inside NET_GetMessage, so a connection that nobody reads does not resend, and the second
        // round shows that the limit is counted anew from each resend.
        Wait(0.9);
        NET_GetMessage(socket);
        EXPECT_THAT(TakeSent(), IsEmpty());
        Wait(0.2);
        NET_GetMessage(socket);
        EXPECT_THAT(TakeSent(), ElementsAre(Wire("0009000a 00000000 'hi'")));
    }
    EXPECT_THAT(Run("net_stats"), HasSubstr("packetsSent                = 1\npacketsReSent              = 2\n"));
}

TEST_F(Delivery, JoinsFragmentsAndAcknowledgesDuplicatesWithoutDeliveringThem) {
    EXPECT_EQ(Receive("0001000a 00000000 'ab'"), NetResult::Nothing);
    // A repeated fragment means that its acknowledgement may have been lost, so it is acknowledged
    // again but not joined on, or the message would read "ababc".
    EXPECT_EQ(Receive("0001000a 00000000 'ab'"), NetResult::Nothing);
    // The length of 9 covers the header and one byte, so only 'c' belongs to the message and the
    // rest of the packet is ignored.
    EXPECT_EQ(Receive("00090009 00000001 'c' 'beyond the length'"), NetResult::Reliable);
    EXPECT_EQ(IncomingText(), "abc");
    EXPECT_EQ(Receive("00090009 00000001 'c'"), NetResult::Nothing);

    const Bytes first = Wire("00020008 00000000"), second = Wire("00020008 00000001");
    EXPECT_THAT(TakeSent(), ElementsAre(first, first, second, second));
    EXPECT_EQ(Run("net_stats \"10.0.0.2:5000\""), "canSend =    1   \nsendSeq =    0   recvSeq =    2   \n\n");
    EXPECT_EQ(Run("net_stats \"10.0.0.9:5000\""), "");
}

TEST_F(Delivery, NumbersUnreliableMessagesAndReadsPastStaleOnes) {
    for (const char* text : {"a", "bc"})
        EXPECT_TRUE(NET_SendUnreliable(socket, MessageOf(AsBytes(text))));
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("00100009 00000000 'a'"), Wire("0010000a 00000001 'bc'")));

    EXPECT_EQ(Receive("00100009 00000000 'p'"), NetResult::Unreliable);
    // Number 3 straight after 0 is accepted and counts 1 and 2 as dropped, since unreliable
    // messages are not asked for again.
    EXPECT_EQ(Receive("00100009 00000003 'q'"), NetResult::Unreliable);
    EXPECT_EQ(IncomingText(), "q");
    // Number 2 is older than the 3 already read. It waits in front of 's', and one call must skip
    // it and go on to the newer message.
    Deliver(PEER, socket->lan_socket, Wire("00100009 00000002 'r'"));
    EXPECT_EQ(Receive("00100009 00000004 's'"), NetResult::Unreliable);
    EXPECT_EQ(IncomingText(), "s");
    EXPECT_EQ(Receive("001000"), NetResult::Nothing);
    EXPECT_EQ(TakeOutput(), "Dropped 2 datagram(s)\nGot a stale datagram\n");
    // The stale packet is among the 4 received but not among the 3 messages, and the one of three
    // bytes is counted only as short.
    EXPECT_EQ(Run("net_stats"), "unreliable messages sent   = 2\n"
                                "unreliable messages recv   = 3\n"
                                "reliable messages sent     = 0\n"
                                "reliable messages received = 0\n"
                                "packetsSent                = 2\n"
                                "packetsReSent              = 0\n"
                                "packetsReceived            = 4\n"
                                "receivedDuplicateCount     = 0\n"
                                "shortPacketCount           = 1\n"
                                "droppedDatagrams           = 2\n");
}

TEST_F(Delivery, ReadsPastMalformedPacketsAndThoseOfStrangers) {
    const std::string malformed[] = {
        "",
        "00090008 000000",                  // less than a header
        "00090007 00000000 'x'",            // a length below the header's
        "0009000a 00000000 'x'",            // a length above what arrived
        "0010ffff 00000000 'x'",            // the same, unreliable
        "00090409 00000000" + Filler(1025), // oversized
        "80090009 00000000 'x'",            // a control packet
        "00000009 00000000 'x'",            // of no kind
    };
    for (const std::string& packet : malformed)
        Deliver(PEER, socket->lan_socket, Wire(packet));
    // A packet must match the peer in both node and port, so each of these strangers differs in
    // just one of them.
    for (const NetAddress& stranger : {LanAddress(3, PEER.port), LanAddress(2, PEER.port + 1)})
        Deliver(stranger, socket->lan_socket, Wire("00090009 00000000 'x'"));

    // One call gets past all ten packets before it. That number 0 is still expected, and that
    // there is a single acknowledgement, shows that none of them was taken for part of the
    // connection.
    EXPECT_EQ(Receive("0009000a 00000000 'ok'"), NetResult::Reliable);
    EXPECT_EQ(IncomingText(), "ok");
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("00020008 00000000")));
}

TEST_F(Delivery, AnOversizedMessageEndsThatConnectionOnly) {
    const NetAddress other_peer = LanAddress(3);
    zsocket* other = Admit(other_peer);
    FillReassemblyBuffer();
    // The buffer is full to the last byte, so a single byte more is too much and the connection
    // fails instead of delivering a cut message.
    EXPECT_EQ(Receive("00010009 00000010 'x'"), NetResult::Failed);

    // What is left of the message must not reach a caller that reads on.
    EXPECT_EQ(Receive("00090008 00000011"), NetResult::Failed);

    Deliver(other_peer, other->lan_socket, Wire("00090009 00000000 'y'"));
    EXPECT_EQ(NET_GetMessage(other), NetResult::Reliable);
    // The same address can connect again at once, and the new connection does not inherit the
    // failed state.
    const zsocket* again = Admit(PEER);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->disconnected);
}

TEST_F(Delivery, AReadErrorEndsTheConnection) {
    reads_fail = true;
    EXPECT_EQ(NET_GetMessage(socket), NetResult::Failed);
    EXPECT_EQ(TakeOutput(), "Read error\n");
}

TEST_F(Delivery, ASilentPeerTimesOutAndItsRecordWaitsForItsOwner) {
    Run("net_messagetimeout 10");
    Wait(9);
    // An empty message is still a sign of life and starts the ten seconds again. The next read
    // comes 9 seconds after it and finds nothing, the one after that 11 seconds after it and
    // fails.
    EXPECT_EQ(Receive("00100008 00000000"), NetResult::Unreliable);
    Wait(9);
    EXPECT_EQ(NET_GetMessage(socket), NetResult::Nothing);
    Wait(2);
    const int open = OpenSockets();
    EXPECT_EQ(NET_GetMessage(socket), NetResult::Failed);
    EXPECT_EQ(OpenSockets(), open - 1);

    // The owner of the failed connection still holds its pointer, so the record must not be given
    // to the newcomer yet. Otherwise the calls below would act on someone else's connection.
    zsocket* newcomer = Admit(LanAddress(3));
    TakeOutput();
    EXPECT_EQ(NET_GetMessage(socket), NetResult::Failed);
    EXPECT_FALSE(Send("00"));
    EXPECT_FALSE(NET_ReliableReady(socket));
    EXPECT_EQ(TakeOutput(), "NET_GetMessage: disconnected socket\nNET_SendMessage: disconnected socket\n");
    NET_CloseSocket(socket);
    // Closing twice must not disturb the newcomer. After the close the record is free, and the
    // next host admitted gets the same pointer.
    NET_CloseSocket(socket);
    EXPECT_TRUE(NET_ReliableReady(newcomer));
    EXPECT_EQ(Admit(LanAddress(4)), socket);
}

TEST_F(Delivery, SendingToAllWaitsForBusyPeersButNotForEver) {
    // The null entry stands for a slot without a connection and is skipped. The third peer does
    // not answer, so it is the one missed, and the call lasts the full five seconds.
    zsocket* const sockets[] = {socket, nullptr, Admit(LanAddress(3))};
    Send("'first'");
    std::vector<Bytes> heard;
    other_hosts = [&](const LanPacket& packet) {
        if (packet.to.node == PEER.node) {
            heard.push_back(packet.bytes);
            // Byte 7 is the low byte of the sequence number, which is enough while numbers stay
            // below 256.
            Reply(packet, Wire(Com_Format("00020008 000000%02x", packet.bytes[7])));
        }
    };
    const SentToAll sent = NET_SendToAll(sockets, MessageOf(AsBytes("bye")), 5, NeverGoodbye);
    EXPECT_EQ(sent.missed, 1);
    EXPECT_THAT(sent.gone, IsEmpty());
    EXPECT_NEAR(Sys_Seconds(), 5, 0.1);
    // The first copy of 'first' went out before this handler was set. What is heard is its resend,
    // and 'bye' can follow only once that has been acknowledged.
    EXPECT_THAT(heard, ElementsAre(Wire("0009000d 00000000 'first'"), Wire("0009000b 00000001 'bye'")));
}

TEST_F(Delivery, AMessageThatArrivesWhileSendingToAllComesAgainAfterwards) {
    ASSERT_EQ(Receive("0009000a 00000000 'ok'"), NetResult::Reliable);
    TakeSent();
    std::vector<Bytes> heard;
    other_hosts = [&](const LanPacket& packet) {
        heard.push_back(packet.bytes);
        if (packet.bytes == Wire("0009000b 00000000 'bye'")) {
            Reply(packet, Wire("0009000a 00000000 'ok'")); // as if its acknowledgement had been lost
            // This message is new, but the sender's caller is not reading now. It is left
            // unacknowledged, so that the peer sends it again, whereas the old 'ok' is
            // acknowledged at once to stop its resends.
            Reply(packet, Wire("0009000b 00000001 'new'"));
            Reply(packet, Wire("00020008 00000000"));
        }
    };
    zsocket* const sockets[] = {socket};
    EXPECT_EQ(NET_SendToAll(sockets, MessageOf(AsBytes("bye")), 5, NeverGoodbye).missed, 0);
    EXPECT_THAT(heard, ElementsAre(Wire("0009000b 00000000 'bye'"), Wire("00020008 00000000")));

    EXPECT_EQ(Receive("0009000b 00000001 'new'"), NetResult::Reliable);
    EXPECT_EQ(IncomingText(), "new");
    EXPECT_THAT(heard, testing::Contains(Wire("00020008 00000001")));
}

// A peer that leaves while it is waited for is let go at once; what else it sends unreliably meanwhile is dropped, and
// the others are still waited for.
TEST_F(Delivery, APeerThatSaysGoodbyeWhileSendingToAllIsWaitedForNoMore) {
    zsocket* const other = Admit(LanAddress(3));
    TakeSent();
    // The callback is a plain function pointer, as a lambda without captures can become, so what
    // it saw has to be kept in a static. It is cleared because a repeated run of the tests would
    // find the old contents.
    static std::vector<std::string> shown;
    shown.clear();
    int copies = 0;
    const double start = Sys_Seconds();
    other_hosts = [&](const LanPacket& packet) {
        if (packet.to.node == PEER.node) {
            // This peer does not acknowledge anything. The callback lets 'm' pass and takes 'q' as
            // the goodbye, after which the peer counts as gone and not as missed.
            Reply(packet, Wire("00100009 00000000 'm'"));
            Reply(packet, Wire("00100009 00000001 'q'"));
        } else if (++copies == 3) {
            Reply(packet, Wire(Com_Format("00020008 000000%02x", packet.bytes[7])));
        }
    };
    zsocket* const sockets[] = {socket, other};
    const SentToAll sent = NET_SendToAll(sockets, MessageOf(AsBytes("news")), 5, [] {
        shown.emplace_back(IncomingText());
        return IncomingText() == "q";
    });
    EXPECT_EQ(sent.missed, 0);
    EXPECT_THAT(sent.gone, ElementsAre(socket));
    EXPECT_THAT(shown, ElementsAre("m", "q"));
    EXPECT_NEAR(Sys_Seconds() - start, 2, 0.1); // the other acknowledged the third copy, sent two seconds on
}

// An acknowledgement is as good a sign of the peer as a message, so one that only ever answers does not time out.
TEST_F(Delivery, APeerThatOnlyAcknowledgesIsHeardFrom) {
    Run("net_messagetimeout 10");
    other_hosts = [&](const LanPacket& packet) { Reply(packet, Wire(Com_Format("00020008 %08x", packet.bytes[7]))); };
    // Ten rounds of 4 seconds go well past the ten-second limit, and acknowledgements are all that
    // arrives. With nothing more sent, 11 seconds of silence then end the connection.
    for (int message = 0; message < 10; message++) {
        ASSERT_TRUE(Send("'tick'"));
        Wait(4);
        ASSERT_EQ(NET_GetMessage(socket), NetResult::Nothing) << "after " << Sys_Seconds() << " s";
    }
    Wait(11);
    EXPECT_EQ(NET_GetMessage(socket), NetResult::Failed);
}

// One direction of a connection, which carries a message of every second length.
struct Stream {
    // Each length also starts at its own offset, so the contents differ from message to message
    // and not just the size. The range ends at twice the length, which the buffer holds up to the
    // longest message. The engine has its default seed, so each run sends the same bytes.
    static ByteSpan Message(size_t length) {
        static const Bytes noise = [] {
            Bytes bytes(2 * NET_MAX_MESSAGE);
            std::generate(bytes.begin(), bytes.end(), [engine = std::mt19937()]() mutable { return engine() & 0xFF; });
            return bytes;
        }();
        return ByteSpan(noise).subspan(length, length);
    }

    // A failed ASSERT leaves only this function, so whoever calls it in a loop has to check for
    // failures as well.
    void Step() {
        if (next_sent <= NET_MAX_MESSAGE && NET_ReliableReady(from)) {
            ASSERT_TRUE(NET_SendMessage(from, MessageOf(Message(next_sent))));
            next_sent += 2;
        }
        // Reading goes on until nothing is left. A failed connection does not return Nothing, but
        // the assertion on the result ends the loop then.
        for (NetResult result; (result = NET_GetMessage(to)) != NetResult::Nothing;) {
            if (result == NetResult::Unreliable && net_incoming.length == 0)
                continue; // the client's word that it has its answer
            ASSERT_EQ(result, NetResult::Reliable);
            ASSERT_LT(next_expected, next_sent);
            // The comparison is made inside ASSERT_TRUE, so a failure prints the length and not
            // the thousands of bytes on both sides.
            ASSERT_TRUE(IncomingText() == AsText(Message(next_expected))) << "length " << next_expected;
            next_expected += 2;
        }
    }

    bool Done() const { return next_expected > NET_MAX_MESSAGE; }

    zsocket *from, *to;
    // next_expected takes its start from next_sent and must stay declared after it, because
    // members are initialized in that order.
    size_t next_sent, next_expected = next_sent;
};

// A client and the server's connection to it, which never time out.
std::pair<zsocket*, zsocket*> ConnectForGood(NetFixture& net) {
    zsocket* server = nullptr;
    // NET_OpenConnection blocks until it is answered, so the server's side has to accept during
    // its sleeps. Once a connection is accepted, it is kept and no further one is taken.
    net.while_asleep = [&] { server = server ? server : NET_AcceptNewConnection(); };
    zsocket* client = NET_OpenConnection("10.0.0.1");
    // The handler refers to a local variable of this function, so it must be gone before the
    // return. Either pointer may be null, which the callers check.
    net.while_asleep = nullptr;
    net.Run("net_messagetimeout 1000000");
    return {client, server};
}

TEST(BadLink, EveryReliableMessageArrivesOnceAndInOrder) {
    constexpr double STEP_SECONDS = 0.4, TIME_LIMIT = 1e6;
    NetFixture net;
    const auto [client, server] = ConnectForGood(net);
    ASSERT_TRUE(client && server) << net.TakeOutput();

    // A packet may take longer than the wait for its acknowledgement, so old copies arrive among later fragments.
    net.link = {.loss = 0.25, .repeat = 0.25, .max_delay = 1.5};
    // One stream carries the odd lengths and the other the even ones. Between them each length
    // from 1 to 16384 is sent once, which is the number of messages expected in the statistics
    // below.
    Stream up{client, server, 1}, down{server, client, 2};
    const auto step = [&] {
        Sys_Sleep(STEP_SECONDS);
        up.Step();
        down.Step();
    };
    while (!(up.Done() && down.Done()) && Sys_Seconds() < TIME_LIMIT && !testing::Test::HasFailure())
        step();
    EXPECT_TRUE(up.Done() && down.Done());

    // A hundred steps are 40 seconds, far longer than any packet is delayed. Copies still under
    // way arrive in that time, and Step fails if one of them is delivered as a message.
    for (int stragglers = 0; stragglers < 100; stragglers++)
        step();
    const std::string stats = net.Run("net_stats");
    EXPECT_THAT(stats, HasSubstr("reliable messages received = 16384\n"));
    // Five digits mean at least ten thousand resends and as many duplicates, which shows that the
    // link did mistreat the packets and the test was not passed on a quiet one.
    EXPECT_THAT(stats, testing::ContainsRegex("packetsReSent += [0-9]{5}"));
    EXPECT_THAT(stats, testing::ContainsRegex("receivedDuplicateCount += [0-9]{5}"));
}

TEST(BadLink, WhatArrivesWhileTheServerWaitsForAllIsReadOnceAndInOrder) {
    constexpr int MESSAGES = 50;
    constexpr double PAUSE_SECONDS = 0.5, TIME_LIMIT = 1000;
    NetFixture net;
    const auto [client, server] = ConnectForGood(net);
    ASSERT_TRUE(client && server) << net.TakeOutput();
    net.link = {.loss = 0.25, .repeat = 0.25, .max_delay = 0.2};

    // The client talks whenever it may and answers what it hears, also while the server waits for it.
    int said = 0;
    // Set after ConnectForGood, which clears this handler when it is done. It runs during the
    // waits of NET_SendToAll and during the pause below, so the client stays alive in both.
    net.while_asleep = [&] {
        if (said < MESSAGES && NET_ReliableReady(client))
            NET_SendMessage(client, MessageOf(AsBytes(std::to_string(said++))));
        // Reading is also what acknowledges the server's messages and resends the client's own, so
        // the client has to read even though it ignores the contents.
        while (NET_GetMessage(client) != NetResult::Nothing)
            continue;
    };
    zsocket* const everyone[] = {server};
    std::vector<std::string> heard, expected;
    while (heard.size() < MESSAGES && Sys_Seconds() < TIME_LIMIT) {
        NET_SendToAll(everyone, MessageOf(AsBytes("reconnect")), 5, NeverGoodbye);
        Sys_Sleep(PAUSE_SECONDS);
        for (NetResult result; (result = NET_GetMessage(server)) != NetResult::Nothing;) {
            if (result == NetResult::Reliable)
                heard.emplace_back(IncomingText());
        }
    }
    for (int number = 0; number < MESSAGES; number++)
        expected.push_back(std::to_string(number));
    // Comparing the whole lists catches a number that is lost, repeated or out of order.
    EXPECT_EQ(heard, expected);
}

// The longest that a line took to be read, of those that a client says once a second while it sends a move each
// frame, as a player does, to a server that reads once a frame.
double SlowestLine(const LinkQuality& quality) {
    constexpr double CLIENT_FRAME = 1.0 / 72, SERVER_FRAME = 0.05, SECONDS = 30;
    NetFixture net;
    const auto [client, server] = ConnectForGood(net);
    if (!client || !server) {
        ADD_FAILURE() << net.TakeOutput();
        return 0;
    }
    net.link = quality;
    std::vector<double> said; // when each line was said
    size_t heard = 0;
    double slowest = 0, next_server_frame = 0;
    for (double now = Sys_Seconds(), end = now + SECONDS; now < end; net.Wait(CLIENT_FRAME), now = Sys_Seconds()) {
        if (now - said.size() > end - SECONDS + 1 && NET_ReliableReady(client)) {
            NET_SendMessage(client, MessageOf(AsBytes(std::to_string(said.size()))));
            said.push_back(now);
        }
        NET_SendUnreliable(client, MessageOf(AsBytes("move")));
        while (NET_GetMessage(client) != NetResult::Nothing)
            continue;
        // The client has taken its turn by now, and only the server skips this frame. It reads
        // about every fourth time, since 0.05 seconds are 3.6 client frames.
        if (now < next_server_frame)
            continue;
        next_server_frame = now + SERVER_FRAME;
        for (NetResult result; (result = NET_GetMessage(server)) != NetResult::Nothing;) {
            // A line counts only if it is the next one expected. After a lost or misplaced line,
            // heard stops growing and the check below fails.
            if (result == NetResult::Reliable && IncomingText() == std::to_string(heard))
                slowest = std::max(slowest, now - said.at(heard++));
        }
    }
    // The last line said may still be on its way when the time is up, so one may be missing.
    EXPECT_GE(heard + 1, said.size()) << "lines said " << said.size();
    return slowest;
}

// A line waits for the link and for the server's next frame, however the link orders the packets that it carries.
void ExpectEveryLineSoon(const LinkQuality& link) {
    const double slowest = SlowestLine(link);
    // The limit is 0.225 seconds for the fixed delay and 0.3 for the one that varies. Both are far
    // below the second that passes before a resend, so a line that gets through only on its second
    // copy fails the test.
    EXPECT_LT(slowest, link.max_delay + 0.15);
    testing::Test::RecordProperty("slowest_line_ms", std::to_string(std::lround(slowest * 1000)));
}

TEST(BadLink, ALineOverAFixedDelayIsReadInTheFrameAfterItArrives) {
    ExpectEveryLineSoon({.min_delay = 0.075, .max_delay = 0.075});
}

TEST(BadLink, ALineOverADelayThatVariesIsReadAsSoonThoughThePacketsOvertakeEachOther) {
    // Moves leave about 0.014 seconds apart and may take anything up to 0.15, so some that were
    // sent after a line arrive before it. The line must still be accepted when it comes, not put
    // off until a resend.
    ExpectEveryLineSoon({.min_delay = 0, .max_delay = 0.15});
}

} // namespace
