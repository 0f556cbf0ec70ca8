// IPX datagram sockets for a system that has none: they are carried in UDP. A node is the host's IPv4 address after two
// zero bytes, there is one network, and an IPX socket number lies IPX_PORT_OFFSET below its UDP port.
#pragma once

#include "platform/udp.h"

constexpr int IPX_PORT_OFFSET = 3000;

// The node, without its two leading bytes, and the socket number.
using IpxEndpoint = Endpoint;

inline Endpoint Ipx_ToUdp(IpxEndpoint endpoint) {
    return {endpoint.ip, static_cast<uint16_t>(endpoint.port + IPX_PORT_OFFSET)};
}

inline IpxEndpoint Ipx_FromUdp(Endpoint endpoint) {
    return {endpoint.ip, static_cast<uint16_t>(endpoint.port - IPX_PORT_OFFSET)};
}

// These behave as their UDP counterparts; Udp_Close closes the socket.
inline int Ipx_Open(IpxEndpoint local) {
    return Udp_Open(local.port == 0 ? local : Ipx_ToUdp(local));
}

inline IpxEndpoint Ipx_LocalEndpoint(int socket) {
    return Ipx_FromUdp(Udp_LocalEndpoint(socket));
}

inline Received<IpxEndpoint> Ipx_Receive(int socket, std::span<uint8_t> buffer) {
    Received<Endpoint> received = Udp_Receive(socket, buffer);
    received.from = Ipx_FromUdp(received.from);
    return received;
}

inline bool Ipx_Send(int socket, std::span<const uint8_t> packet, IpxEndpoint to) {
    return Udp_Send(socket, packet, Ipx_ToUdp(to));
}
