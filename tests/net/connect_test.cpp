// Searching for servers, connecting to one and querying it, with the servers played by hand.
#include "net/server_list.h"
#include "platform/clock.h"
#include "support/net_fixture.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;
using testing::StartsWith;

namespace {

// The low half of the first word is the length of the whole packet: 0c is 12, made of 4 header
// bytes, the kind, 'ZELVO' with its zero, and the closing 03. The top bit marks a control packet,
// as opposed to one of a connection.
const Bytes SEARCH_REQUEST = Wire("8000000c 02 'ZELVO' 00 03"), CONNECT_REQUEST = Wire("8000000c 01 'ZELVO' 00 03");
const std::string LIST_HEADER = "Server          Map             Users\n--------------- --------------- -----\n";

class Client : public testing::Test, public NetFixture {
protected:
    using NetFixture::Run;

    // Servers of these names are hosts 2, 3 and so on.
    Client() : NetFixture(std::vector<std::string>{}) {
        // With the fixture's own server inactive, a search lists only the hosts played here. A
        // test that wants the "local" line sets it active again.
        server.active = false;
        other_hosts = [this](const LanPacket& packet) {
            if (packet.bytes != SEARCH_REQUEST)
                return answer(packet);
            // Every search request is answered by all names, so a search that asks twice hears
            // each server twice. In the body, 01 and 02 are what the list shows as users " 1/ 2",
            // and 03 equals the last byte of the client's own requests.
            for (int host = 2; const std::string& name : names) {
                Announce(host, Com_Format("'10.0.0.%i:26000' 00 '%s' 00 'start' 00 01 02 03", host, name.c_str()));
                host++;
            }
        };
    }

    void Announce(int host, const std::string& body) {
        Deliver(LanAddress(host), FIRST_FREE_PORT, ControlWire("83" + body));
    }

    void AnswerWith(const std::vector<Bytes>& replies) {
        // The replies are copied into the handler because it outlives this call. Each request that
        // is not a search gets all of them, in order.
        answer = [this, replies](const LanPacket& request) {
            for (const Bytes& reply : replies)
                Reply(request, reply);
        };
    }

    // What a command prints within a time.
    std::string RunFor(std::string_view command, double seconds) {
        // The output at once has to be taken before the wait, so that what is printed later
        // follows it in the result.
        const std::string at_once = Run(command);
        Wait(seconds);
        return at_once + TakeOutput();
    }

    std::vector<std::string> Listed(const std::vector<std::string>& server_names) {
        names = server_names;
        // Two seconds outlast a search, which takes about 1.5. The server list stays filled
        // afterwards, so a test can go on to use the names in it.
        RunFor("slist", 2);
        std::vector<std::string> listed;
        for (const ServerListEntry& entry : server_list)
            listed.emplace_back(entry.name.view());
        return listed;
    }

    std::vector<std::string> names;
    // A handler that does nothing stands in until a test sets one, since calling an empty
    // std::function throws.
    std::function<void(const LanPacket&)> answer = [](const LanPacket&) {};
};

TEST_F(Client, ASearchAsksTwiceAndListsEachServerOnce) {
    // The second command joins the search already under way: there is one heading and one pair of
    // requests, not two.
    EXPECT_EQ(RunFor("slist; slist", 2),
              "Looking for Zelvo servers...\n" + LIST_HEADER + "No Zelvo servers found.\n\n");
    EXPECT_THAT(TakeSent(), ElementsAre(SEARCH_REQUEST, SEARCH_REQUEST));

    names = {"den"};
    server.active = true;
    EXPECT_THAT(RunFor("slist", 2), EndsWith(LIST_HEADER + "local           start            0/ 4\n"
                                                           "den             start            1/ 2\n"
                                                           "== end list ==\n\n"));
    // The fixture's server is still active here, so it is the cleared local flag that leaves one
    // entry, and the silent flag that keeps the console empty.
    NET_ServerListCommand({.silent = true, .local = false});
    Wait(2);
    EXPECT_THAT(server_list, SizeIs(1));
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(Client, ASearchGoesToThePortInUseOnceTheLocalAddressIsKnown) {
    std::vector<std::pair<int, bool>> broadcasts; // the port, and whether the local address had been looked up
    // The lookup count is read as each broadcast goes out, so a lookup made only after the first
    // one would show as false.
    other_hosts = [&](const LanPacket& packet) { broadcasts.emplace_back(packet.to.port, local_lookups > 0); };
    EXPECT_EQ(local_lookups, 0);
    RunFor("port 27000; slist", 2);
    EXPECT_THAT(broadcasts, ElementsAre(Pair(27000, true), Pair(27000, true)));
}

TEST_F(Client, ServersOfOneNameAreToldApart) {
    // Names are compared without regard to case. A repeated name gets its last digit raised, map1
    // to map2, but after a 9, a letter or nothing at all a 0 is appended instead, which gives
    // map90, ARENA0 and "0".
    EXPECT_THAT(Listed({"arena", "ARENA", "map1", "map1", "map9", "map9", "", ""}),
                ElementsAre("arena", "ARENA0", "map1", "map2", "map9", "map90", "", "0"));
    // Fifteen characters fill the name field, so nothing can be appended and the last character
    // itself has to change, also from the ends of the character range. The set merges equal names,
    // so its size shows that the list is full and free of duplicates.
    for (const char last : {'9', 'Z', '~', '\x7f', '\xff'}) {
        const std::vector<std::string> listed = Listed(std::vector(10, std::string(15, last)));
        EXPECT_THAT(std::set(listed.begin(), listed.end()), SizeIs(MAX_LISTED_SERVERS));
    }
}

TEST_F(Client, SearchRepliesAreCutAndCheckedAndNeverLookedUp) {
    const std::string endless(3000, 'n');
    // Of these five only the last two are listed. The client's own address, a host name in place
    // of an address, and a body that ends before its last two bytes are each passed over.
    Announce(OWN_HOST, "'10.0.0.1:26000' 00 'own' 00 'start' 00 01 02 03");
    Announce(2, "'host.invalid' 00 'named' 00 'start' 00 01 02 03");
    Announce(3, "'10.0.0.3:26000' 00 'truncated' 00 'start' 00 01");
    Announce(4, "'10.0.0.4:26000' 00 '" + endless + "' 00 '" + endless + "' 00 00 00 03");
    Announce(5, "'10.0.0.5:26000' 00 'abcdefghijklmnop' 00 'start' 00 01 02 02");
    // Both columns are cut to 15 characters. The star for a last byte other than 03 takes one of
    // them, which leaves 14 letters of the name, and a server with a maximum of 0 gets no users
    // column.
    EXPECT_THAT(RunFor("slist", 2), EndsWith(LIST_HEADER + "nnnnnnnnnnnnnnn nnnnnnnnnnnnnnn\n"
                                                           "*abcdefghijklmn start            1/ 2\n"
                                                           "== end list ==\n\n"));
    EXPECT_EQ(name_lookups, 0);
}

// And says at once that it is there, so that the server does not take it for one that has given up.
TEST_F(Client, MovesToThePortThatTheServerGives) {
    std::vector<std::pair<int, Bytes>> after_answer;
    answer = [&](const LanPacket& request) {
        // The comma with void() drops the reference that emplace_back returns, so the lambda
        // returns nothing on either path.
        if (request.to.port != 27000)
            return after_answer.emplace_back(request.to.port, request.bytes), void();
        EXPECT_EQ(request.bytes, CONNECT_REQUEST);
        // This refusal comes from host 9, which was not asked, so it must not end the attempt. Nor
        // may the empty packet and the data packet that precede the real acceptance.
        Deliver(LanAddress(9), request.from.port, ControlWire("82 'not the server' 00"));
        // The acceptance carries the new port with its low byte first: 39 30 00 00 is 0x3039, or
        // 12345.
        for (const char* packet : {"", "0009000a 00000000 'hi'", "80000009 81 39300000"})
            Reply(request, Wire(packet));
    };
    net_return_on_error = true;
    zsocket* socket = NET_OpenConnection("10.0.0.2:27000");
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(TakeOutput(), "trying...\nConnection accepted\n");
    EXPECT_FALSE(net_return_on_error);
    EXPECT_EQ(menu_returns, 0);

    // Three empty unreliable messages have already gone out under numbers 0 to 2, so the first
    // message of the caller's own is number 3.
    NET_SendUnreliable(socket, MessageOf(Wire("01")));
    EXPECT_THAT(after_answer,
                ElementsAre(std::pair(12345, Wire("00100008 00000000")), std::pair(12345, Wire("00100008 00000001")),
                            std::pair(12345, Wire("00100008 00000002")),
                            std::pair(12345, Wire("00100009 00000003 01"))));
}

TEST_F(Client, FindsAServerByItsNameOrBecauseItIsTheOnlyOne) {
    AnswerWith({Wire("80000009 81 39300000")});
    names = {"den", "lair"};
    // An empty name stands for the only server found, so with two of them there is nothing to
    // choose and the call fails.
    EXPECT_EQ(NET_OpenConnection(""), nullptr);
    const zsocket* named = NET_OpenConnection("LAIR");
    ASSERT_NE(named, nullptr);
    // LAIR matches "lair" whatever the case, and as the second name that is host 3.
    EXPECT_EQ(named->address_text.view(), "10.0.0.3:26000");

    names = {"den"};
    EXPECT_NE(NET_OpenConnection(""), nullptr);
    EXPECT_THAT(TakeOutput(), HasSubstr("Connecting to...\nden @ 10.0.0.2:26000\n\n"));
}

TEST_F(Client, GivesUpAfterThreeTries) {
    EXPECT_EQ(NET_OpenConnection("10.0.0.2"), nullptr);
    EXPECT_EQ(TakeOutput(), "trying...\nstill trying...\nstill trying...\nstill trying...\nNo Response\n\n" +
                                LIST_HEADER + "No Zelvo servers found.\n\n");
    EXPECT_THAT(TakeSent(),
                ElementsAre(SEARCH_REQUEST, SEARCH_REQUEST, CONNECT_REQUEST, CONNECT_REQUEST, CONNECT_REQUEST));
    // The search that comes first takes 1.5 seconds even though an address was given, and the
    // three requests then wait 2.5 seconds each.
    EXPECT_NEAR(Sys_Seconds(), 1.5 + 7.5, 0.2);
    EXPECT_EQ(menu_returns, 0);
}

TEST_F(Client, AFailedAttemptLeavesItsReasonAndReturnsToTheMenu) {
    const auto attempt = [&](std::string_view host) {
        // Both are set afresh for each attempt, because a failure is expected to return to the
        // menu exactly once. The one socket left open shows that the attempt closed its own.
        net_return_on_error = true;
        menu_returns = 0;
        EXPECT_EQ(NET_OpenConnection(host), nullptr);
        EXPECT_EQ(menu_returns, 1);
        EXPECT_EQ(OpenSockets(), 1);
        return std::string(net_return_reason.view());
    };
    // A refusal's text is cut to 31 characters for the menu but printed whole on the console, and
    // its percent signs come through as plain text. The last case is an acceptance with only two
    // of the four port bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"82 '%s%n is no format, and is too long for the menu' 00", "%s%n is no format, and is too l"},
        {"83 00000000", "Bad Response"},
        {"81 3930", "Bad Response"},
    };
    for (const auto& [reply, reason] : cases) {
        AnswerWith({ControlWire(reply)});
        EXPECT_EQ(attempt("10.0.0.2"), reason);
    }
    EXPECT_THAT(TakeOutput(), StartsWith("trying...\n%s%n is no format, and is too long for the menu\n"));
    // The case before left "Bad Response", so an empty reason here shows that each attempt clears
    // the old one.
    EXPECT_EQ(attempt("1234"), "");
    reads_fail = true;
    EXPECT_EQ(attempt("10.0.0.2"), "Network Error");
}

TEST_F(Client, TestListsPlayersAndSurvivesUnexpectedReplies) {
    // The search puts den in the server list, which is where the test command finds its address
    // and the two players to ask about.
    Listed({"den"});
    TakeSent();
    answer = [&](const LanPacket& request) {
        // The last byte of a request is the player's number. Player 0 goes unanswered, which must
        // not hold up the answer about player 1.
        if (request.bytes.back() != 1)
            return;
        Deliver(LanAddress(9), request.from.port, ControlWire("85"));
        // Only the third body is a whole answer. The numbers have their low byte first: feffffff
        // is -2 frags, 4d is 4 * 16 + 13 and so colors 4 and 13, and 79 is 121 seconds, shown as 2
        // minutes.
        for (const char* body : {"85", "84 00 'cut' 00 4d", "84 01 'ann' 00 4d000000 feffffff 79000000 'there' 00"})
            Reply(request, ControlWire(body));
    };
    EXPECT_EQ(RunFor("test den; test den", 3),
              "Unexpected repsonse to Player Info request\nann\n  frags: -2  colors:4 13  time:2\n  there\n");
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("80000006 03 00"), Wire("80000006 03 01")));
    EXPECT_EQ(OpenSockets(), 1);

    // Given by address, the server is asked about 64 players instead of the two that den
    // announced.
    Run("test 10.0.0.2");
    EXPECT_THAT(TakeSent(), SizeIs(64));
}

TEST_F(Client, Test2AsksForOneRuleAfterAnother) {
    answer = [&](const LanPacket& request) {
        Reply(request, {});
        // The first request is 6 bytes long because the rule name in it is empty. The next one
        // carries the name just received, and a bare 85 then says that there are no more rules.
        Reply(request, ControlWire(request.bytes.size() == 6 ? "85 'a_name_of_more_than_16' 00 '800' 00" : "85"));
    };
    EXPECT_EQ(RunFor("test2 10.0.0.2", 0.5), "a_name_of_more_t  800             \n");
    // The name is cut to 16 characters only for printing. It goes back whole, or the server could
    // not find its place: 0x1c is 28, made of 5 bytes, 22 letters and a zero.
    EXPECT_THAT(TakeSent(), ElementsAre(Wire("80000006 04 00"), Wire("8000001c 04 'a_name_of_more_than_16' 00")));
    EXPECT_EQ(OpenSockets(), 1);
}

TEST_F(Client, Test2EndsOnSilenceAndOnAnUnexpectedReply) {
    EXPECT_EQ(RunFor("test2 10.0.0.2", 7), "");
    EXPECT_EQ(OpenSockets(), 1);
    // These are a header that is no control header, a length of 9 on a packet of 5 bytes, and a
    // kind that does not answer a rule request. Each ends the query and closes its socket.
    for (const char* reply : {"ffffffff 85", "80000009 85", "80000005 84"}) {
        AnswerWith({Wire(reply)});
        EXPECT_EQ(RunFor("test2 10.0.0.2", 0.5), "Unexpected repsonse to Rule Info request\n");
        EXPECT_EQ(OpenSockets(), 1);
    }
    TakeSent();
    Run("test2");
    EXPECT_THAT(TakeSent(), IsEmpty());
}

} // namespace
