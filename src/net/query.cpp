// `test` and `test2`: asking a server for its players and its rules, while the frames go on.
#include "core/command.h"
#include "core/console.h"
#include "net/datagram.h"
#include "net/server_list.h"

namespace {

// Runs two console queries in the background, at most one of each kind at a time. A command finds
// the server, opens a socket, sends its request and schedules a poll; each poll reads the waiting
// replies and then either schedules itself again or closes the socket. Players are all asked for
// at once, while rules are asked for one by one, since each request carries the name from the
// previous reply.
constexpr int MAX_PLAYERS = 64;
// Twenty polls 0.1 seconds apart collect replies for about two seconds, however many come.
constexpr int PLAYER_POLLS = 20;
constexpr double PLAYER_POLL_DELAY = 0.1;
constexpr int RULE_POLLS = 100; // without an answer
constexpr double RULE_POLL_DELAY = 0.05;

struct Query {
    LanSocketDriver* driver;
    NetAddress server;
    int max_players = MAX_PLAYERS;
    int socket = NO_SOCKET;
    int polls_left = 0;
};

// Poll functions take no arguments, so the state lives here. A value means that a query is running
// and owns its socket.
std::optional<Query> player_query, rule_query;

// A listed server brings its own player limit; otherwise the first driver that can resolve the
// text wins, and MAX_PLAYERS stands.
std::optional<Query> FindServer(std::string_view host) {
    if (const ServerListEntry* entry = NET_FindListedServer(host); entry && entry->lan_driver)
        return Query{entry->lan_driver, entry->address, entry->max_users};
    for (LanSocketDriver* driver : lan_drivers)
        if (const std::optional<NetAddress> address = driver->lookup_host_address(host))
            return Query{driver, *address};
    return std::nullopt;
}

// Starts a query of the server that the command names, unless one is running.
bool Begin(std::optional<Query>& query) {
    if (query)
        return false;
    query = FindServer(NET_AddressArgument());
    // Without a socket the query is emptied again, or it would block every later one.
    if (query && (query->socket = query->driver->create_socket(0)) == NO_SOCKET)
        query.reset();
    return query.has_value();
}

// Counts down before testing, so a count already at 0 ends the query as well; the rule poll relies
// on that.
void ContinueOrEnd(std::optional<Query>& query, void (*poll)(), double delay) {
    if (--query->polls_left > 0)
        return NET_SchedulePoll(poll, delay);
    query->driver->destroy_socket(query->socket);
    query.reset();
}

// Calls `handle` with the command of each packet that the server has sent, until it returns false.
template <class Handler>
void ForEachReply(const Query& query, Handler handle) {
    Datagram_ForEachControl(*query.driver, query.socket, [&](const ControlMessage& message) {
        // A packet from another address, or from another port of the same host, is skipped and
        // reading goes on.
        return query.driver->compare_addresses(message.from, query.server) != AddressMatch::Equal ||
               handle(message.command);
    });
}

void PrintPlayer() {
    InMsg_Byte(); // the number asked for
    const std::string name = InMsg_String();
    // Separate declarators are evaluated left to right, which keeps the reads in packet order. One
    // overrun test after the last read covers every field.
    const int colors = InMsg_Long(), frags = InMsg_Long(), seconds = InMsg_Long();
    const std::string address = InMsg_String();
    if (!inmsg_overrun)
        Con_Write("%s\n  frags:%3i  colors:%i %i  time:%i\n  %s\n", name.c_str(), frags, colors >> 4, colors & 15,
                  seconds / 60, address.c_str());
}

void Datagram_PollPlayerInfo() {
    ForEachReply(*player_query, [](int command) {
        if (command == ctlrep_playerinfo)
            PrintPlayer();
        else if (command != NOT_A_CONTROL_PACKET)
            Con_Write("Unexpected repsonse to Player Info request\n");
        return true;
    });
    ContinueOrEnd(player_query, Datagram_PollPlayerInfo, PLAYER_POLL_DELAY);
}

void AskForRuleAfter(std::string_view name) {
    ControlPacket request(ctlreq_ruleinfo);
    SZ_PutString(request, name);
    request.Send(*rule_query->driver, rule_query->socket, rule_query->server);
    // A full count for each request makes the limit of about five seconds apply to each answer,
    // not to the whole list.
    rule_query->polls_left = RULE_POLLS;
}

void Datagram_PollRuleInfo() {
    ForEachReply(*rule_query, [](int command) {
        if (net_incoming.length < CONTROL_HEADER_SIZE)
            return true;
        // Ends the query unless AskForRuleAfter below sets the count back to 100, which
        // ContinueOrEnd then takes to 99.
        rule_query->polls_left = 0;
        if (command != ctlrep_ruleinfo) {
            Con_Write("Unexpected repsonse to Rule Info request\n");
        } else if (const std::string name = InMsg_String(); !name.empty()) {
            // The name was read in the condition above, so the next string is the value.
            Con_Write("%-16.16s  %-16.16s\n", name.c_str(), InMsg_String().c_str());
            AskForRuleAfter(name);
        }
        return false;
    });
    ContinueOrEnd(rule_query, Datagram_PollRuleInfo, RULE_POLL_DELAY);
}

} // namespace

void Datagram_PlayerInfoCommand() {
    if (!Begin(player_query))
        return;
    for (int number = 0; number < player_query->max_players; number++) {
        ControlPacket request(ctlreq_playerinfo);
        SZ_PutByte(request, number);
        request.Send(*player_query->driver, player_query->socket, player_query->server);
    }
    player_query->polls_left = PLAYER_POLLS;
    NET_SchedulePoll(Datagram_PollPlayerInfo, PLAYER_POLL_DELAY);
}

void Datagram_RuleInfoCommand() {
    if (!Begin(rule_query))
        return;
    AskForRuleAfter("");
    NET_SchedulePoll(Datagram_PollRuleInfo, RULE_POLL_DELAY);
}
