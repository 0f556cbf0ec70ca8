// The pieces of the datagram driver, which carries connections between machines over the LAN drivers.
#pragma once

#include "net/driver.h"
#include "net/packet.h"

// The LAN drivers that started.
inline std::vector<LanSocketDriver*> lan_drivers;

// A connection to a peer, with a socket of its own; null when there is no room for one.
zsocket* Datagram_NewConnection(LanSocketDriver& driver, const NetAddress& peer);

// delivery.cpp: a reliable message goes in fragments, one at a time, each sent again until it is acknowledged.
NetResult Datagram_Receive(zsocket& socket);
bool Datagram_SendReliable(zsocket& socket, ByteSpan message);
bool Datagram_SendUnreliable(zsocket& socket, ByteSpan message);
bool Datagram_ReliableReady(zsocket& socket);
void Datagram_StatsCommand();

// accept.cpp: the server's side of the control packets.
zsocket* Datagram_AcceptNew();
void Datagram_RefuseNew(std::string_view reason);

// connect.cpp: the client's side.
void Datagram_FindHosts(bool send);
zsocket* Datagram_Open(std::string_view host);

// query.cpp: `test` and `test2`, which ask a server for its players and its rules.
void Datagram_PlayerInfoCommand();
void Datagram_RuleInfoCommand();
