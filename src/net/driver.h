// What the front end and its two drivers, the loopback and the datagram driver, know of each other.
#pragma once

#include "net/net.h"

struct NetworkDriver {
    // False when the driver is not available.
    bool (*start)();
    void (*stop)();
    void (*set_listening)(bool on);

    // Adds the servers that have answered to the list, after asking when `send` is set.
    void (*find_hosts)(bool send);

    zsocket* (*connect)(std::string_view host);
    zsocket* (*accept_new)();
    void (*refuse_new)(std::string_view reason);
    void (*close_socket)(zsocket& socket);

    NetResult (*receive)(zsocket& socket);
    bool (*send_reliable)(zsocket& socket, ByteSpan message);
    bool (*send_unreliable)(zsocket& socket, ByteSpan message);
    bool (*reliable_ready)(zsocket& socket);
};

extern const NetworkDriver loopback_driver, datagram_driver;

// The drivers that started, the loopback first.
inline std::vector<const NetworkDriver*> net_driver_table;

// The pool of connections. The last of each list is the one that joined it last.
inline std::vector<zsocket*> net_active_sockets, net_free_sockets;

// A fresh connection of that driver; null when the pool or the server is full.
zsocket* NET_AllocSocket(const NetworkDriver& driver);
void NET_FreeZSocket(zsocket& socket);

// Refreshes net_clock and returns it.
double NET_UpdateTime();

// Has NET_Service call the procedure once, after a delay.
void NET_SchedulePoll(void (*procedure)(), double delay_seconds);

// The messages of remote connections, for `net_stats`.
inline unsigned reliable_sent_count = 0, reliable_received_count = 0;
inline unsigned unreliable_sent_count = 0, unreliable_received_count = 0;
