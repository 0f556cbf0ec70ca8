// A client and a server in one process.
#include "core/error.h"
#include "support/net_fixture.h"

#include <gmock/gmock.h>

namespace {

// Joins two ends inside one process: the client's near_end and the server's far_end. What is sent
// on one is read from the other, and tests may call SetUp again to replace a closed pair.
class Loopback : public testing::Test, public NetFixture {
protected:
    void SetUp() override {
        near_end = NET_OpenConnection("LOCAL");
        // Must follow the open, which leaves the connection waiting here; with none waiting the
        // result is null.
        far_end = NET_AcceptNewConnection();
        ASSERT_TRUE(near_end && far_end);
    }

    zsocket *near_end = nullptr, *far_end = nullptr;
};

// All three messages are queued before the first read, so order and kind must survive together.
// The sender stays unready until its reliable message is read: false after "a", true after
// "bcdef".
TEST_F(Loopback, KeepsMessagesApartAndInOrder) {
    EXPECT_EQ(near_end->address_text.view(), "localhost");
    EXPECT_EQ(far_end->address_text.view(), "LOCAL");
    EXPECT_EQ(NET_AcceptNewConnection(), nullptr);

    NET_SendUnreliable(near_end, MessageOf(AsBytes("a")));
    NET_SendMessage(near_end, MessageOf(AsBytes("bcdef")));
    NET_SendUnreliable(near_end, MessageOf(AsBytes("ghij")));
    const std::tuple<NetResult, const char*, bool> expected[] = {{NetResult::Unreliable, "a", false},
                                                                 {NetResult::Reliable, "bcdef", true},
                                                                 {NetResult::Unreliable, "ghij", true}};
    for (const auto& [kind, text, sender_ready] : expected) {
        EXPECT_EQ(NET_GetMessage(far_end), kind);
        EXPECT_EQ(IncomingText(), text);
        EXPECT_EQ(NET_ReliableReady(near_end), sender_ready);
    }

    Wait(400); // no time-out applies
    EXPECT_EQ(NET_GetMessage(far_end), NetResult::Nothing);
    EXPECT_THAT(TakeSent(), testing::IsEmpty());
}

// An empty queue takes 16380 bytes but not 16381, and the refused message leaves nothing behind.
TEST_F(Loopback, AFullQueueDropsUnreliableMessagesAndIsFatalToReliableOnes) {
    EXPECT_EQ(ErrorText<FatalError>([&] { NET_SendMessage(far_end, MessageOf(Bytes(16381))); }),
              "Loop_SendMessage: overflow\n");
    EXPECT_TRUE(NET_SendMessage(far_end, MessageOf(Bytes(16380))));
    // Reports success though the message is dropped, as the empty read at the end shows.
    EXPECT_TRUE(NET_SendUnreliable(far_end, MessageOf(Bytes(1))));
    EXPECT_EQ(NET_GetMessage(near_end), NetResult::Reliable);
    EXPECT_EQ(net_incoming.length, 16380);
    EXPECT_EQ(NET_GetMessage(near_end), NetResult::Nothing);
}

// Closing one end keeps what it already sent, but the end left open can no longer send.
TEST_F(Loopback, TheLastWordsOfAClosedEndStillArrive) {
    NET_SendMessage(far_end, MessageOf(AsBytes("bye")));
    NET_CloseSocket(far_end);
    EXPECT_EQ(NET_GetMessage(near_end), NetResult::Reliable);
    EXPECT_FALSE(NET_ReliableReady(near_end));
    EXPECT_FALSE(NET_SendMessage(near_end, MessageOf(Bytes(1))));
    EXPECT_FALSE(NET_SendUnreliable(near_end, MessageOf(Bytes(1))));
}

// Closes the far end in even rounds and the near end in odd ones. The byte left unread each time
// must neither reach the new pair nor keep its sender unready.
TEST_F(Loopback, ConnectingAgainUsesUpNoRecordsAndStartsEmpty) {
    for (int round = 0; round < 50; round++) {
        NET_SendMessage(near_end, MessageOf(Bytes(1)));
        NET_CloseSocket(round % 2 ? near_end : far_end);
        // SetUp's own assertion only leaves SetUp, so the failure has to be passed on here to stop
        // the loop.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        EXPECT_EQ(NET_GetMessage(far_end), NetResult::Nothing);
        EXPECT_TRUE(NET_ReliableReady(near_end));
    }
}

TEST(NoLoopback, OnADedicatedServer) {
    const NetFixture net({"-dedicated"});
    EXPECT_EQ(NET_OpenConnection("local"), nullptr);
}

TEST(NoLoopback, OnAFullServer) {
    NetFixture net;
    // Raising the count is enough to make the server full without opening connections. The refusal
    // is a null result and a console message, not a fatal error.
    net_active_count = net.server.player_room;
    EXPECT_EQ(NET_OpenConnection("local"), nullptr);
    EXPECT_THAT(net.TakeOutput(), testing::HasSubstr("Loop_Connect: no zsocket available\n"));
}

} // namespace
