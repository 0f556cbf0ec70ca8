// The server's side of the control packets: it answers queries from anyone, and gives each client a socket of its own.
#include "core/numbers.h"
#include "net/datagram.h"

namespace {

// Within this time a second request from the same socket is a repeat, even when the client has been heard since.
constexpr double REPEAT_SECONDS = 2.0;

// So that every reply fits one packet of either LAN driver.
constexpr size_t MAX_REPLY_TEXT = 500;

// One request, and the way back to its sender.
struct Request {
    LanSocketDriver& driver;
    NetAddress from;

    void Reply(ControlPacket& packet) const { packet.Send(driver, driver.accept_socket, from); }
};

void PutText(ControlPacket& packet, std::string_view text) {
    SZ_PutString(packet, text.substr(0, MAX_REPLY_TEXT));
}

void AnswerServerInfo(const Request& request) {
    if (InMsg_String() != NET_GAME_NAME)
        return;
    const LanSocketDriver& driver = request.driver;
    const ServerSummary server = net_hooks.describe_server();
    ControlPacket reply(ctlrep_serverinfo);
    PutText(reply, driver.format_address(driver.query_socket_address(driver.accept_socket)));
    PutText(reply, hostname.text);
    PutText(reply, server.level_name);
    for (int value : {net_active_count, server.player_room, NET_PROTOCOL_VERSION})
        SZ_PutByte(reply, value);
    request.Reply(reply);
}

void AnswerPlayerInfo(const Request& request) {
    const int number = InMsg_Byte();
    const std::optional<PlayerSummary> player = inmsg_overrun ? std::nullopt : net_hooks.describe_player(number);
    if (!player)
        return;
    ControlPacket reply(ctlrep_playerinfo);
    SZ_PutByte(reply, number);
    PutText(reply, player->name);
    for (int value : {player->colors, player->frags, Com_TruncateToInt(net_clock - player->socket->connect_time)})
        SZ_PutLong(reply, value);
    PutText(reply, player->socket->address_text);
    request.Reply(reply);
}

// The rules are the server cvars, newest first; a request names the one that it has already.
void AnswerRuleInfo(const Request& request) {
    const std::vector<cvar*>& cvars = Cvar_List();
    auto rule = cvars.rbegin();
    if (const std::string previous = InMsg_String(); !previous.empty()) {
        rule = std::find(cvars.rbegin(), cvars.rend(), Cvar_Lookup(previous));
        if (rule == cvars.rend())
            return;
        ++rule;
    }
    rule = std::find_if(rule, cvars.rend(), [](const cvar* record) { return record->flags & CVAR_SERVER; });

    ControlPacket reply(ctlrep_ruleinfo);
    if (rule != cvars.rend()) {
        PutText(reply, (*rule)->name);
        PutText(reply, (*rule)->text);
    }
    request.Reply(reply);
}

void Reject(const Request& request, std::string_view reason) {
    ControlPacket reply(ctlrep_reject);
    PutText(reply, reason);
    request.Reply(reply);
}

void Accept(const Request& request, const zsocket& socket) {
    ControlPacket reply(ctlrep_accept);
    SZ_PutLong(reply, request.driver.query_socket_address(socket.lan_socket).port);
    request.Reply(reply);
}

// A client asks again when it missed the answer, and that may be long after: as long as its connection has heard
// nothing from it, the request is a repeat, so that the client keeps the one connection and holds one slot.
bool IsRepeatFor(const zsocket& socket, const Request& request) {
    return !socket.disconnected && socket.lan_driver == &request.driver &&
           (!socket.heard_from_peer || net_clock - socket.connect_time < REPEAT_SECONDS) &&
           request.driver.compare_addresses(socket.address, request.from) == AddressMatch::Equal;
}

zsocket* FindConnectionOfRepeat(const Request& request) {
    const auto found = std::find_if(net_active_sockets.begin(), net_active_sockets.end(),
                                    [&](const zsocket* socket) { return IsRepeatFor(*socket, request); });
    return found == net_active_sockets.end() ? nullptr : *found;
}

zsocket* AnswerConnect(const Request& request) {
    if (InMsg_String() != NET_GAME_NAME)
        return nullptr;
    zsocket* socket = nullptr;
    if (InMsg_Byte() != NET_PROTOCOL_VERSION) {
        Reject(request, "Incompatible version.\n");
    } else if (zsocket* existing = FindConnectionOfRepeat(request)) {
        // The client is still asking, so it gives up no sooner than this request's tries would end.
        existing->last_received_time = net_clock;
        Accept(request, *existing);
    } else if ((socket = Datagram_NewConnection(request.driver, request.from))) {
        socket->made_on_request = true;
        Accept(request, *socket);
    } else {
        Reject(request, "Server is full.\n");
    }
    return socket;
}

zsocket* Datagram_AcceptOnDriver(LanSocketDriver& driver) {
    zsocket* accepted = nullptr;
    Datagram_ForEachControl(driver, driver.accept_socket, [&](const ControlMessage& message) {
        const Request request{driver, message.from};
        switch (message.command) {
        case ctlreq_connect: accepted = AnswerConnect(request); break;
        case ctlreq_serverinfo: AnswerServerInfo(request); break;
        case ctlreq_playerinfo: AnswerPlayerInfo(request); break;
        case ctlreq_ruleinfo: AnswerRuleInfo(request); break;
        default: break;
        }
        return !accepted;
    });
    return accepted;
}

// Every packet is read, so that none waits to be answered when there is something to offer again.
void Datagram_RefuseOnDriver(LanSocketDriver& driver, std::string_view reason) {
    Datagram_ForEachControl(driver, driver.accept_socket, [&](const ControlMessage& message) {
        if (message.command == ctlreq_connect && InMsg_String() == NET_GAME_NAME)
            Reject({driver, message.from}, reason);
        return true;
    });
}

} // namespace

zsocket* Datagram_AcceptNew() {
    for (LanSocketDriver* driver : lan_drivers)
        if (driver->accept_socket != NO_SOCKET)
            if (zsocket* socket = Datagram_AcceptOnDriver(*driver))
                return socket;
    return nullptr;
}

void Datagram_RefuseNew(std::string_view reason) {
    for (LanSocketDriver* driver : lan_drivers)
        if (driver->accept_socket != NO_SOCKET)
            Datagram_RefuseOnDriver(*driver, reason);
}
