// The network as the rest of the engine sees it: connections that carry reliable and unreliable messages, whether the
// peer is in this process or on another machine. Everything is polled on the main thread.
#pragma once

#include "core/cvar.h"
#include "core/message.h"
#include "core/text.h"
#include "net/address.h"

#include <optional>
#include <span>
#include <vector>

constexpr int MAX_DATAGRAM = 1024; // the longest unreliable message, and a fragment of a reliable one

struct LanSocketDriver;
struct NetworkDriver;

// One connection. Outside this folder only the first three members are read.
struct zsocket {
    double connect_time = 0; // net_clock
    FixedString<63> address_text = "UNSET ADDRESS";
    bool disconnected = true;

    const NetworkDriver* net_driver = nullptr;
    double last_received_time = 0; // the last packet from the peer, an acknowledgement too; or its request to connect
    double last_sent_time = 0;
    bool canSend = true;
    MessageBuffer<NET_MAX_MESSAGE> receive_buffer; // fragments so far, or the loopback's queue

    zsocket* driver_data = nullptr; // the other end of a loopback connection

    // Of a datagram connection.
    LanSocketDriver* lan_driver = nullptr;
    int lan_socket = -1;
    NetAddress address;
    MessageBuffer<NET_MAX_MESSAGE> send_buffer; // the reliable message being sent
    int send_offset = 0;                        // how much of it has been acknowledged
    bool send_next = false;                     // its next fragment is due
    uint32_t sendSeq = 0, ack_sequence = 0, recvSeq = 0;
    uint32_t unreliable_send_sequence = 0, unreliable_receive_sequence = 0;
    bool awaiting_delivery = false; // read for acknowledgements and goodbyes only: a reliable message comes again
    bool heard_from_peer = false;   // a packet from the peer came to this connection's own socket
    bool made_on_request = false;   // the server's end, made when a client asked to connect
};

struct ServerSummary {
    bool active = false;
    const char* level_name = "";
    int max_clients = 1; // as `maxplayers` set it
    int player_room = 1; // how many the level takes now, as a search is told: fewer than max_clients in a saved game
    int slot_limit = 1;
};

struct PlayerSummary {
    const char* name;
    int colors, frags;
    const zsocket* socket;
};

// The network's calls into the layers above it. The host fills them in.
struct NetHooks {
    ServerSummary (*describe_server)() = [] { return ServerSummary{}; };
    // `number` counts the active slots only.
    std::optional<PlayerSummary> (*describe_player)(int number) = [](int) { return std::optional<PlayerSummary>(); };
    void (*set_max_clients)(int count) = [](int) {};
    void (*refresh_screen)() = [] {};
    void (*return_to_menu)() = [] {};
};

inline NetHooks net_hooks;

constexpr int NET_STANDARD_PORT = 26000;

inline double net_clock = 0;     // Sys_Seconds at the last call into the network
inline int net_active_count = 0; // the server's connections, the local one included; the server keeps the count
inline int net_default_port = NET_STANDARD_PORT, net_port_in_use = NET_STANDARD_PORT;

// This machine's address in each family; empty when that driver is not available.
inline std::string net_tcpip_address, net_ipx_address;

inline cvar hostname{"hostname", "UNNAMED"};

inline bool NET_IsUnnamed() {
    return hostname.text == std::string_view("UNNAMED");
}

// Why the last attempt to connect failed. A menu that starts one sets net_return_on_error to be returned to.
inline FixedString<31> net_return_reason;
inline bool net_return_on_error = false;

// The pool of connections is sized from net_hooks.describe_server.
void NET_Init();
void NET_Stop();

// Runs the timed work that is due; once a frame.
void NET_Service();

// The address that the current command names. A colon is a word of its own, so the pieces are joined again.
std::string NET_AddressArgument();

// `host` is "local", the name of a listed server, an address, or empty for the only server on the network. Holds the
// frame for the search and the handshake. Null when it fails.
zsocket* NET_OpenConnection(std::string_view host);

// The next client that asks to join, or null. Queries about the server are answered on the way.
zsocket* NET_AcceptNewConnection();

// In place of NET_AcceptNewConnection while the server has nothing to offer: each client that asks to join is told
// `reason` at once, and none is left waiting to be taken in later. Queries go unanswered, so searches do not list it.
void NET_RefuseNewConnections(std::string_view reason);

// Whether the other end is in this process, as the host's own client is. Such a connection never times out.
bool NET_IsLocal(const zsocket& socket);

// Null and closed connections are harmless here and below.
void NET_CloseSocket(zsocket* socket);

enum class NetResult { Failed, Nothing, Reliable, Unreliable };

// Puts the next message into net_incoming. A connection that has failed stays so; its owner still has to close it.
NetResult NET_GetMessage(zsocket* socket);

// Whether the previous reliable message has arrived, so that the next may be sent.
bool NET_ReliableReady(zsocket* socket);

// False when the connection is lost. A reliable message must wait for NET_ReliableReady; an unreliable one that is
// merely dropped counts as sent.
bool NET_SendMessage(zsocket* socket, const sizebuf& message);
bool NET_SendUnreliable(zsocket* socket, const sizebuf& message);

// How often a connection that may have nothing to carry for long, as between levels, is sent something: every second,
// and every tenth of net_messagetimeout where that is shorter, so that where both ends have the same time-out only
// some ten packets lost in a row end it.
double NET_KeepAliveSeconds();

struct SentToAll {
    int missed = 0;             // connections that failed, or did not take the message in time
    std::vector<zsocket*> gone; // connections whose peer said goodbye meanwhile; their owner closes them
};

// Sends reliably to each, and waits at most `seconds` for it to arrive. A reliable message that comes from one of them
// meanwhile is not taken, and arrives again after the wait. An unreliable one is put in net_incoming for
// `says_goodbye`, and dropped unless it says that the peer is leaving: that peer is waited for no more.
SentToAll NET_SendToAll(std::span<zsocket* const> sockets, const sizebuf& message, double seconds,
                        bool (*says_goodbye)());
